#pragma once

#include "audit/audit.h"

class TDM;

namespace audit {

// Which months of which employer's year the audit reads.
struct AuditRequest {
    int year = 0;
    int firstMonth = 1, lastMonth = 12;
    int employer = 1;
};

// The first year the audit checks: the one rule of a month's pay covers the years from it.
inline constexpr int kFirstAuditedYear = monthpay::kFirstYearOfInsuranceContributions;

// Reads the year set-based: one query per table for the whole selection (the ESN rows from January,
// for the cumulative tax), plus one per closed month for its logs. The year's person view is made
// for the run when it is missing and dropped after. Throws fb::DbError.
YearData readYear(TDM& dm, const AuditRequest& request);

// The request read and checked: the engine the window and the batch command share.
AuditResult runAudit(TDM& dm, const AuditRequest& request);

} // namespace audit
