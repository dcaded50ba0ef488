/*
 * Gives the page host the full list of attach functions, one per subsystem, from timesheets and
 * personnel to taxes, bank pages and statements. The list is handed over whole in a single call to
 * PageHost::setAttachments, which the main window relies on when it builds its pages.
 */
#include "program/subsystems.h"

#include "admin/administration.h"
#include "admin/backup/backup_menu.h"
#include "app/page_host.h"
#include "audit/audit_button.h"
#include "filing/ndfl/ndfl2003_window.h"
#include "filing/dismissal/dismissal_hooks.h"
#include "filing/ndfl/ndfl_tab.h"
#include "filing/pfr/pfr_tab.h"
#include "payroll/bank/bank_page.h"
#include "payroll/card/piecework_card_rules.h"
#include "payroll/card/salary_card_opener.h"
#include "payroll/payroll_page/payroll_page.h"
#include "payroll/sick_leave/sick_leave_hooks.h"
#include "payroll/statements/statement_hooks.h"
#include "payroll/timesheet/timesheet_hooks.h"
#include "personnel/kladr/kladr_hooks.h"
#include "personnel/passport/passport_hooks.h"
#include "personnel/personnel_pages.h"
#include "personnel/staj/work_history_pages.h"
#include "piecework/piecework_pages.h"
#include "taxes/esn_forms/esn_forms_hooks.h"
#include "taxes/pension_shares/TF_PFR_vznos.h"
#include "taxes/esn_recalc/social_tax_pages.h"
#include "taxes/redefine_age_groups.h"
#include "warehouse/stock_page.h"

namespace {

// The piece-work pages also need the salary card's rules, so this wrapper binds them and gives the
// function the same PageHost-only signature as the other entries in the list.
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
        attachPensionShares,
        attachEsnForms,
        attachWarehousePage,
        ndfl::attachNdfl2003,
        attachSickLeave,
        attachDismissalCertificates,
        attachAdministration,
        attachSocialTax,
        attachBankPages,
        attachStatements,
    });
}
