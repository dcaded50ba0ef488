#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli esn-card --idn I --year Y [--month M] [--employer N] [--pdf] [--forms DIR] [--out DIR]
// [--main PATH]`: the individual social-tax card of one employee through the same engine as the
// payroll page's button, months 1 to --month (12 unless given), saved in "Индивидуальные карты
// ЕСН" of --out (else the setting "FormsLocal"); --pdf also converts it to PDF beside it. Prints
// the paths; exit 0 saved, 1 refused or the conversion failed, 2 usage or database error.
int esnCardCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli esn-advance --year Y --quarter Q --employer N [--pdf] [--forms DIR] [--out DIR]
// [--main PATH]`: the quarterly calculation of advance payments of the pension contributions
// (as the button of the page "Суммы ЕСН"), saved as "ЕСН-<Q>кв. <Y> работодатель <N>.ods" in --out
// (else the setting "Forms"). A quarter other than 1 to 4 is refused with "Неправильный номер квартала!" (exit 1).
int esnAdvanceCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli pfr-shares --year Y --employer N [--autumn] [--accrued] [--pdf] [--forms DIR]
// [--out DIR] [--main PATH]`: the report of the pension-contribution shares window from the
// transferred sums stored for the year: each month's transfer spread over the year's list in
// proportion to the accrued contributions, the accrued amounts themselves (--accrued), or those of
// the employees paid in September to November (--autumn, " Начислено = уплачено"). Saved as
// "расчет взносов в пфр_<Y>_<N>.ods" in --out (else the setting "FormsLocal"); --accrued and --autumn
// add "(только начислено)" and "(начислено = уплачено)" to the name.
int pfrSharesCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
