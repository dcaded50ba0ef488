#pragma once

#include "reports/report_result.h"

#include <QString>

#include <optional>
#include <vector>

class TDM;

// The payroll statements, pay sheets, printed timesheet and grouping by accounting group, filled
// from their templates and saved; no dialog. The payroll and piece-work pages and
// `veltron-cli statement` fill the request and show or print the result.
namespace statements {

enum class StatementKind { Full, PaySheets, Timesheet, Grouping, Health, Second, Third, Summary };

inline const QString kFullTemplate = QStringLiteral("расчетная ведомость.ods");
inline const QString kHealthTemplate = QStringLiteral("расчетная ведомость здравоохранение.ods");
inline const QString kPaySheetTemplate = QStringLiteral("расчетный листок.ods");
inline const QString kTimesheetTemplate = QStringLiteral("tabel_shablon.ods");
inline const QString kSecondTemplate = QStringLiteral("расч. ведомость 2.ods");
inline const QString kThirdTemplate = QStringLiteral("расч. ведомость 3.ods");
inline const QString kGroupingTemplate = QStringLiteral("группировка по бух.статьям.ods");

// What statement no. 2 says when the brigade has no card of the month.
inline const QString kNoCards =
    QStringLiteral("Нет записей (карт зарплаты) для формирования Ведомости.\r\nВыход из процедуры.");

// What every statement of a month says when the employer has no card in it.
inline const QString kNoCardsInMonth = QStringLiteral("Нет карт зарплаты за этот месяц.");

// The brigade whose name heads the statement of all brigades.
constexpr int kAllBrigadesHeading = 100;

struct StatementRequest {
    StatementKind kind = StatementKind::Full;
    int year = 0;
    int month = 0;
    int employer = 0;
    // The brigade's key (SPR_BRIG.IDN, what PERSONAL's brigade column of the employer keeps), of
    // this employer; none: every card of the month (the full form only; the other forms need one,
    // the grouping takes none). What the clerk types is the brigade's "№": brigadeByNumber.
    std::optional<int> brigade;
    QString formsDir;   // where the templates are ("Шаблоны" or "Shablons" under it)
    QString outDir;     // the folder of finished forms ("FormsLocal")
    QString periodText; // the working month as the main window's first panel shows it
    QString today;      // the pay sheets' date in their file name (dd.mm.yyyy); today when empty
};

// What the window shows after saving, before the path ("Расчетная ведомость успешно
// сформирована:\r\n"); empty for the forms saved without a message.
QString successMessage(StatementKind kind);

// Saves the form. A form that would list no one (a brigade without cards of the month, a brigade
// without persons for the timesheet, a month without cards) is not saved: the result says why.
ReportResult writeStatement(TDM& dm, const StatementRequest& request);

// Whether a failed result is a refusal the window says as it is (nothing to put in the form, an
// unknown brigade, a missing template), not a failure while filling ("Ошибка!" there).
bool isRefusal(const QString& error);
// Said when the typed brigade "№" is not one of the employer's brigades.
QString noBrigadeNumbered(int number);

// The full statement's filling and saving alone, from cards already read (what writeStatement
// does after its reads; the benchmark measures the reads against it).
struct StatementCard;
struct StatementHeading {
    QString firm;    // the employer's short name
    QString brigade; // the brigade's name
    bool sickLeaveBonus = false;
    QString fileKey; // what the file name says of the brigade ("бригада №7 Швейная"); the name when empty
};
ReportResult saveFullStatement(const std::vector<StatementCard>& cards, const StatementHeading& heading,
                               const StatementRequest& request);

} // namespace statements
