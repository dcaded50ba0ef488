#pragma once

#include "audit/audit_store.h"
#include "reports/report_result.h"

// The audit's findings as a form: the template "самопроверка.ods" of the forms folder filled with
// the period, the summary and one row per finding, saved as "Самопроверка_<year>[_<month>].ods" in
// the forms folder; and the same form as PDF beside it.
namespace audit {

inline const QString kAuditTemplate = QStringLiteral("самопроверка.ods");

// "2012 год, месяцы 1 … 12, работодатель 1" / "2012 год, месяц 3, работодатель 1".
QString periodText(const AuditRequest& request);
// "Проверено работнико-месяцев: N, расхождений: K".
QString summaryText(const AuditResult& result);
// The employee as the grid and the form show them: "IDN  surname first-name patronymic".
QString employeeText(const Finding& finding);
// The month of a finding: its number, empty for a finding about the whole year.
QString monthText(const Finding& finding);

QString formPath(const QString& formsDir, const AuditRequest& request);

ReportResult writeAuditForm(const AuditResult& result, const AuditRequest& request, const QString& formsDir);
// The form, then its PDF beside it (LibreOffice); the path of the PDF.
ReportResult writeAuditPdf(const AuditResult& result, const AuditRequest& request, const QString& formsDir);

} // namespace audit
