#include "cli/demo_command.h"

#include "cli/cli_args.h"

#include "demo/enterprise.h"
#include "demo/enterprise_writer.h"
#include "demo/month_tables.h"
#include "demo/monthly_cards.h"
#include "demo/social_tax_rates.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/upgrade.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

void printSummary(QTextStream& out, const DemoOptions& options, const synth::WriteCounts& c, int cards,
                  qint64 ms) {
    out << "demo: wrote a synthetic enterprise for " << options.year << " into " << options.mainPath << "\n";
    out << "  employers:         3 (" << c.employersAdded << " added)\n";
    out << "  employees:         " << c.employees[0] + c.employees[1] + c.employees[2]
        << " (employer 1: " << c.employees[0] << ", employer 2: " << c.employees[1]
        << ", employer 3: " << c.employees[2] << ")\n";
    out << "  brigades:          " << c.brigades << "\n";
    out << "  articles:          " << c.articles << "\n";
    out << "  timesheet entries: " << c.timesheetRows << "\n";
    out << "  production rows:   " << c.productionRows << "\n";
    out << "  salary cards:      " << cards << "\n";
    out << "  seed " << options.seed << ", " << QString::number(double(ms) / 1000, 'f', 1) << " s\n";
}

// The program opens on the working year of the settings; a demo in the database the program
// opens is only seen if that year is the demo's.
void useDemoYear(const DemoOptions& options, QTextStream& out, QTextStream& err) {
    if (QFileInfo(options.mainPath) != QFileInfo(configuredMainPath()))
        return;
    try {
        Registry().write(reg::Common, QStringLiteral("CurrentYear"), QString::number(options.year));
        out << "  working year:      " << options.year << " (the program opens on it)\n";
    } catch (const std::exception& e) {
        // The data is written; only the convenience is lost.
        err << "veltron-cli: demo: the working year stays as it was: " << e.what() << "\n";
    }
}

} // namespace

int runDemo(const DemoOptions& options, QTextStream& out, QTextStream& err) {
    // A plain path is a file of the embedded engine, which would otherwise report a missing file
    // in its own words.
    if (!isServerPath(options.mainPath) && !QFileInfo::exists(options.mainPath)) {
        err << "veltron-cli: demo: database " << options.mainPath
            << " does not exist; create it first with: veltron-cli create-db --main " << options.mainPath
            << "\n";
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        TDM dm;
        dm.openMain(options.mainPath, dbCredentials());
        // Keys continue the database's own, but a second enterprise on top of the first would
        // only make a muddle of brigades and articles.
        if (dm.Temp.scalar(QStringLiteral("select count(*) from personal")).toInt() > 0) {
            err << "veltron-cli: demo: database " << options.mainPath
                << " already holds employees; the demo fills a newly created database\n";
            return 1;
        }
        // Every card of the year needs the year's contribution rates. A new database holds those of
        // 2010 to 2014; the upgrade a connection runs adds the later years', and the demo itself
        // those of the social tax. A year still without rates is refused before anything is written.
        const auto hasRates = [&] {
            return dm.Temp.scalar(QStringLiteral("select count(*) from type_strah where god=?"), {options.year})
                       .toInt() > 0;
        };
        if (!hasRates() && synth::socialTaxRates(options.year).empty())
            runSchemaUpgrade(dm);
        if (!hasRates() && synth::socialTaxRates(options.year).empty()) {
            err << "veltron-cli: demo: database " << options.mainPath << " holds no contribution rates for "
                << options.year << " (TYPE_STRAH); nothing was written (veltron-cli upgrade adds those of 2015 "
                << "to 2017)\n";
            return 1;
        }
        const synth::Enterprise enterprise =
            synth::makeEnterprise(options.seed, options.employees, options.year);
        const synth::WriteCounts counts = synth::writeEnterprise(dm, enterprise);
        const int cards = synth::postMonthlyCards(dm, options.year);
        const int monthTables = synth::writeMonthTables(dm, options.year);
        printSummary(out, options, counts, cards, timer.elapsed());
        if (monthTables > 0)
            out << "  monthly tables:    " << monthTables << " (ESN" << options.year
                << "_<month>_<employer>, read for the years up to " << synth::kLastYearOfMonthTables << ")\n";
        useDemoYear(options, out, err);
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: demo failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: demo failed: " << e.what() << "\n";
    }
    return 1;
}

int demoCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    DemoOptions options;
    options.mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    if (!args.has(QStringLiteral("--employees")))
        throw UsageError(QStringLiteral("demo needs --employees N"));
    options.employees =
        args.number(QStringLiteral("--employees"), 1, 100000, QStringLiteral("--employees takes a number from 1 to 100000"));
    options.year = args.number(QStringLiteral("--year"), kFirstDemoYear, kLastDemoYear, options.year,
                               QStringLiteral("--year takes a year from %1 to %2").arg(kFirstDemoYear).arg(kLastDemoYear));
    if (args.has(QStringLiteral("--seed"))) {
        bool ok = false;
        options.seed = args.text(QStringLiteral("--seed")).toUInt(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--seed takes a whole number"));
    }
    return runDemo(options, out, err);
}
