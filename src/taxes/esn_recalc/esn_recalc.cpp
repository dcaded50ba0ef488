/*
 * Recalculates the social-tax contributions of every employee row of one month for one employer.
 * recalculateMonth reads the employer's regime and every person's rates before opening a unit of
 * work. Inside that one unit it checks that the month is not closed, reads the month's rows, and
 * computes all contributions before writing any. Progress is reported after each written row.
 * Database errors and other exceptions become a Failed result carrying their message.
 */
#include "taxes/esn_recalc/esn_recalc.h"

#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/helpers/month_checks.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_recalc/esn_recalc_store.h"

#include <unordered_map>

namespace esnrecalc {

namespace {

const char* const kMonthNames[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                   "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// The message names the person, IDN, year, sex ("Ж" reads as female, anything else as male) and
// regime.
QString missingRates(const StoredRow& row, int year, int taxRegime) {
    return QStringLiteral("Нет ставок страховых взносов (TYPE_STRAH) для работника %1 (IDN %2): год %3, пол %4, "
                          "режим налогообложения %5. ЕСН не пересчитан.")
        .arg(row.fio)
        .arg(row.idn)
        .arg(year)
        .arg(row.pol == u"Ж" ? QStringLiteral("женский") : QStringLiteral("мужской"))
        .arg(taxRegime);
}

Result failed(const QString& why) {
    Result r;
    r.status = Result::Status::Failed;
    r.message = why;
    return r;
}

} // namespace

QString confirmationText(int year, int month) {
    // A month outside 1..12 leaves the name empty, giving "за  2007 год" with two spaces.
    const QString name = month >= 1 && month <= 12 ? QString::fromUtf8(kMonthNames[month - 1]) : QString();
    return QStringLiteral("Пересчитать ЕСН по всем за ") + name + u' ' + QString::number(year) +
           QStringLiteral(" год?");
}

QString summary(const Request& request, const Result& result) {
    // For example, 15 rows of March 2007 for employer 2 give "15 rows of 03.2007 recalculated for
    // employer 2".
    return QStringLiteral("%1 rows of %2.%3 recalculated for employer %4")
        .arg(result.rows)
        .arg(request.month, 2, 10, QChar(u'0'))
        .arg(request.year)
        .arg(request.employer);
}

Result recalculateMonth(TDM& dm, const Request& request, const Progress& progress) {
    const int year = request.year;
    const int month = request.month;
    const int employer = request.employer;
    Result result;
    try {
        const EmployerTaxes taxes = readEmployerTaxes(dm, employer);
        if (!taxes.found)
            return failed(QStringLiteral("Работодатель %1 не найден.").arg(employer));
        // Every person's rate row and month flags at once, with the employer's regime.
        std::unordered_map<int, ContributionRates> rates;
        // emplace keeps the first entry for a repeated IDN; the rates are moved out of the read
        // list.
        for (EmployeeRates& e : readRatesOfYearView(dm, year, employer, taxes.taxRegime))
            rates.emplace(e.idn, std::move(e.rates));
        // Temp is closed before the unit of work starts.
        dm.Temp.close();

        dm.runUnitOrThrow([&](UnitOfWork& u) {
            // A closed month ends the unit with nothing read or written.
            if (IsMonthClosed(u, QStringLiteral("esn"), year, month, employer)) {
                result.status = Result::Status::MonthClosed;
                return;
            }
            const std::vector<StoredRow> rows = readMonthRows(u, year, month, employer);
            // Everything is computed before anything is written: a row without rates stops the
            // month with nothing changed.
            std::vector<Contributions> computed;
            computed.reserve(rows.size());
            for (const StoredRow& row : rows) {
                const auto found = rates.find(row.idn);
                // A person with no rates entry, or one whose rates were not found, stops the month
                // before any write.
                if (found == rates.end() || !found->second.found) {
                    result.status = Result::Status::MissingRates;
                    result.message = missingRates(row, year, taxes.taxRegime);
                    return;
                }
                computed.push_back(esn::cardContributions(row.amounts, found->second, year, month, taxes.esnType));
            }
            const int total = int(rows.size());
            // Rows and computed share an index, so each row's contributions go to its own IDN.
            // Progress gets (written, total), e.g. (1, 40) … (40, 40), and is skipped when empty.
            for (int i = 0; i < total; ++i) {
                writeContributions(u, rows[size_t(i)].idn, year, month, employer, computed[size_t(i)]);
                if (progress)
                    progress(i + 1, total);
            }
            result.rows = total;
        });
    } catch (const fb::DbError& e) {
        return failed(e.message());
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    }
    // Every status other than Done reports zero rows.
    if (result.status != Result::Status::Done)
        result.rows = 0;
    return result;
}

} // namespace esnrecalc
