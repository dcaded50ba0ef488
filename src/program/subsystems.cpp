#include "program/subsystems.h"

#include "admin/backup/backup_menu.h"
#include "app/page_host.h"
#include "audit/audit_button.h"
#include "filing/ndfl/ndfl_tab.h"
#include "filing/pfr/pfr_tab.h"
#include "payroll/card/piecework_card_rules.h"
#include "payroll/card/salary_card_opener.h"
#include "payroll/payroll_page/payroll_page.h"
#include "payroll/statements/statement_hooks.h"
#include "payroll/timesheet/timesheet_hooks.h"
#include "personnel/kladr/kladr_hooks.h"
#include "personnel/passport/passport_hooks.h"
#include "personnel/personnel_pages.h"
#include "personnel/staj/work_history_pages.h"
#include "piecework/piecework_pages.h"
#include "taxes/redefine_age_groups.h"

namespace {

void attachPiecework(PageHost& host) { attachPieceworkPages(host, salaryCardRules()); }

} // namespace

void installSubsystems() {
    // A fixed order, so that the buttons of a page always stand in the same places.
    PageHost::setAttachments({
        attachTimesheetButton,
        attachPersonnelPages,
        attachPassport,
        attachWorkHistory,
        attachClassifier,
        attachPiecework,
        attachPayrollPage,
        attachSalaryCardOpener,
        attachAgeGroupCommand,
        attachPfrExport,
        attachBackupCommands,
        attachAuditButton,
        attachNdflReports,
        attachStatements,
    });
}
