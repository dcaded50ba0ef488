// bench_add_employees: adding people through the employee store against the same rows written by
// one isql-fb script, each on a fresh database. See README.md.
#include "bench_options.h"
#include "demo/people.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "personnel/employee_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

// The employer number used for every database, store call and script row here; the script also
// builds the GNI table name and the RAB column of TABEL_RAB from it.
constexpr int kEmployer = 1;

// The command-line settings. ok is false after a parse failure or an out-of-range value, and main
// then prints the usage and exits with 2.
struct Options {
    int employees = 2000;
    int year = 2012;
    bool ok = true;
};

Options parse(const QStringList& args) {
    Options o;
    o.ok = parseIntOptions(args, {{QStringLiteral("--employees"), &o.employees}, {QStringLiteral("--year"), &o.year}});
    // The range checks run only after a successful parse, so a bad option is never hidden. For
    // example, --year 2001 or --employees 0 leaves ok false.
    o.ok = o.ok && o.employees > 0 && o.year >= 2002 && o.year <= 2017;
    return o;
}

fb::Credentials credentials() {
    return fb::Credentials{};
} // the embedded engine checks no password

// Creates the main database at dir/name and prepares the employee tables for the year and
// employer, before any timing starts. main calls this three times, so each way of adding writes
// into an identical, empty database.
QString freshDatabase(const QTemporaryDir& dir, const QString& name, int year) {
    const QString path = dir.filePath(name);
    schema::createMainDatabase(path, credentials());
    TDM dm;
    dm.openMain(path, credentials());
    prepareEmployeeTables(dm, year, kEmployer);
    return path;
}

// Seconds taken by `work`.
template <class Work> double timed(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    // Divides nanoseconds by 1e9 to get seconds, keeping sub-millisecond resolution; for example,
    // 1 500 000 000 ns gives 1.5.
    return double(timer.nsecsElapsed()) / 1e9;
}

// Only the adding is timed; opening the database is not. With unitPerPerson, each person gets a
// separate runUnitOrThrow call; otherwise all people go through one unit. Any failing unit throws
// and ends the benchmark.
double throughStore(const QString& path, const std::vector<NewEmployee>& people, int year,
                    bool unitPerPerson) {
    TDM dm;
    dm.openMain(path, credentials());
    return timed([&] {
        if (unitPerPerson) {
            for (const NewEmployee& p : people)
                dm.runUnitOrThrow([&](UnitOfWork& u) { addEmployee(u, p, year, kEmployer); });
        } else {
            dm.runUnitOrThrow([&](UnitOfWork& u) {
                for (const NewEmployee& p : people)
                    addEmployee(u, p, year, kEmployer);
            });
        }
    });
}

// A dialect-1 string literal.
QString literal(const QString& text) {
    // Doubles each embedded double quote and wraps the whole text in double quotes; for example,
    // a"b becomes "a""b".
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// d.month() is 1-based, so it is reduced by one to index the table. For example, 5 March 1980
// becomes "05-MAR-1980".
QString dateLiteral(const QDate& d) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return QStringLiteral("\"%1-%2-%3\"")
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year());
}

// The rows addEmployee writes, as one script: each person's own values as literals, the rows that
// are the same for everyone derived from PERSONAL by INSERT ... SELECT. The year columns of
// PERSONAL are those of a year after 2009 or, for earlier years, the year's own.
QString script(const QString& path, const std::vector<NewEmployee>& people, int year) {
    QString s;
    QTextStream out(&s);
    out << "SET SQL DIALECT 1;\nSET NAMES UTF8;\nSET BAIL ON;\n";
    out << "CONNECT '" << path << "' USER 'SYSDBA';\n";
    // The year-specific columns of PERSONAL are written only for years up to 2009; later years
    // leave them out of both the column list and the values.
    const bool yearColumns = year <= 2009;
    // IDN numbers the people 1, 2, … in the order of the people vector. The INSERT ... SELECT
    // statements after the loop copy these IDNs from PERSONAL.
    int idn = 0;
    for (const NewEmployee& p : people) {
        ++idn;
        // INN is kept only if its trimmed text has more than one character, and STR_NOMER only if
        // it has more than nine; shorter values become N. For example, an INN of "7" is written as
        // N.
        const QString inn = p.inn.trimmed().size() > 1 ? p.inn.trimmed() : QStringLiteral("N");
        const QString number = p.strNomer.trimmed().size() > 9 ? p.strNomer.trimmed() : QStringLiteral("N");
        // Two flag characters. The first is 1 when the trimmed INN is empty, and the second is 1
        // when the trimmed STR_NOMER is empty; an empty INN with a filled number gives "10".
        const QString zaiav = QString(p.inn.trimmed().isEmpty() ? u'1' : u'0') +
                              QChar(p.strNomer.trimmed().isEmpty() ? u'1' : u'0');
        out << "INSERT INTO PERSONAL (IDN, INN, STR_NOMER, FAM, IMA, OTCH, POL, DATE_ROJ, TYPE_NALOG, "
               "DOG_NOM, DOG_DATE, "
               "DOG_VIP, PRINT_ZAIAV";
        // For 2002, only IS_INVALID is added. For 2003 … 2009 the column names carry the year;
        // 2005, for example, adds IS_INVALID2005, UPR_NALOG2005 and Y2005.
        if (yearColumns)
            out << (year == 2002 ? QStringLiteral(", IS_INVALID")
                                 : QStringLiteral(", IS_INVALID%1, UPR_NALOG%1").arg(year))
                << ", Y" << year;
        out << ") VALUES (" << idn << ", " << literal(inn) << ", " << literal(number) << ", "
            << literal(p.fam.trimmed()) << ", " << literal(p.ima.trimmed()) << ", "
            << literal(p.otch.trimmed()) << ", " << literal(p.pol) << ", " << dateLiteral(p.dateRoj) << ", "
            << literal(p.typeNalog) << ", " << literal(p.dogNom.trimmed()) << ", "
            << literal(p.dogDate.isValid() ? p.dogDate.toString(QStringLiteral("dd.MM.yyyy")) : QString())
            << ", " << literal(p.dogVip) << ", " << literal(zaiav);
        if (yearColumns) {
            out << ", " << literal(p.isInvalid);
            if (year != 2002)
                out << ", " << literal(year == 2003 ? p.uprNalog : QStringLiteral("000000000000"));
            out << ", \"Y\"";
        }
        out << ");\n";
        out << "INSERT INTO PERS_EXT (IDN, GOD, IS_INVALID, UPR_NALOG, IJDIV) VALUES (" << idn << ", " << year
            << ", " << literal(p.isInvalid) << ", " << literal(p.uprNalog) << ", " << literal(p.ijdiv)
            << ");\n";
    }
    // These rows are the same for everyone, so each table gets one INSERT ... SELECT over all
    // PERSONAL rows instead of one statement per person. They must come after every PERSONAL
    // insert.
    out << "INSERT INTO ADRESSES (IDN) SELECT IDN FROM PERSONAL;\n";
    out << "INSERT INTO PASP (IDN) SELECT IDN FROM PERSONAL;\n";
    out << "INSERT INTO TABEL_RAB (IDN, GOD, RAB" << kEmployer << ") SELECT IDN, \"" << year
        << "\", \"111111111111\" FROM PERSONAL;\n";
    // The GNI table is written only for years before 2006, the same rule contents() uses to add it
    // to the tables it compares.
    if (year < 2006)
        out << "INSERT INTO GNI" << year << "_" << kEmployer
            << " (IDN, NREF, FAMFL) SELECT IDN, IDN, FAM || \",\" || IMA || \",\" || OTCH FROM PERSONAL;\n";
    // The single COMMIT at the end makes the whole script one transaction. The earlier SET BAIL ON
    // stops isql-fb at the first failing statement.
    out << "COMMIT;\n";
    out.flush();
    return s;
}

// Only the isql-fb run is timed; waitForFinished(-1) waits with no limit. If the process cannot
// run, this throws; a nonzero exit code or any text on standard error also throws, so a failed
// script never yields a time.
double throughScript(const QString& database, const QString& scriptPath) {
    QProcess isql;
    const double seconds = timed([&] {
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
        if (!isql.waitForFinished(-1))
            throw std::runtime_error("isql-fb did not run: " + isql.errorString().toStdString());
    });
    if (isql.exitCode() != 0 || !isql.readAllStandardError().trimmed().isEmpty())
        throw std::runtime_error("isql-fb failed on " + scriptPath.toStdString());
    return seconds;
}

// Everything the tables written hold, so that the two ways are seen to write the same rows.
struct Contents {
    QString counts;   // "PERSONAL=2000 ADRESSES=2000 ..."
    QStringList rows; // every row of every table, as text
};

Contents contents(const QString& path, int year) {
    TDM dm;
    dm.openMain(path, credentials());
    QStringList tables{QStringLiteral("PERSONAL"), QStringLiteral("ADRESSES"), QStringLiteral("PASP"),
                       QStringLiteral("TABEL_RAB"), QStringLiteral("PERS_EXT")};
    if (year < 2006)
        tables << QStringLiteral("GNI%1_%2").arg(year).arg(kEmployer);
    Contents c;
    QStringList counts;
    for (const QString& t : tables) {
        // Each table is read ordered by IDN, so the row lists can be compared across databases.
        // NULL is written as <null>, which keeps it apart from text values.
        const fb::Table rows = dm.Temp.fetchAll(QStringLiteral("select * from %1 order by idn").arg(t));
        counts << t + u'=' + QString::number(rows.rows.size());
        for (const fb::Row& row : rows.rows) {
            QString text = t;
            for (const fb::Value& v : row)
                text += u'|' + (v.isNull() ? QStringLiteral("<null>") : v.toString());
            c.rows << text;
        }
    }
    c.counts = counts.join(u' ');
    return c;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // mid(1) drops the program name, leaving only the options.
    const Options o = parse(app.arguments().mid(1));
    if (!o.ok) {
        QTextStream(stderr) << "Usage: bench_add_employees [--employees N] [--year 2002..2017]\n";
        return 2;
    }
    try {
        QTemporaryDir dir;
        // The temporary directory, with all three databases and the script in it, is removed when
        // dir goes out of scope at the end of the try block.
        qputenv("VELTRON_HOME", dir.path().toUtf8()); // error logs go with the databases
        // One list of people is made once and fed to all three ways, so their rows can match.
        const std::vector<NewEmployee> people = synth::makePeople(1, o.employees, o.year);
        const QString perPerson = freshDatabase(dir, QStringLiteral("per_person.fdb"), o.year);
        const QString oneUnit = freshDatabase(dir, QStringLiteral("one_unit.fdb"), o.year);
        // The script's CONNECT names this path, so this database must exist before the script is
        // generated.
        const QString scripted = freshDatabase(dir, QStringLiteral("script.fdb"), o.year);
        const QString scriptPath = dir.filePath(QStringLiteral("add.sql"));
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(script(scripted, people, o.year).toUtf8()) < 0)
            throw std::runtime_error("cannot write the script");
        file.close();

        const double unitPerPerson = throughStore(perPerson, people, o.year, true);
        const double unitForAll = throughStore(oneUnit, people, o.year, false);
        const double lowerBound = throughScript(scripted, scriptPath);

        // Only the row texts are compared. The counts come from the script's database and are
        // printed as valid for all three, because the rows matched.
        const Contents written = contents(scripted, o.year);
        for (const QString& path : {perPerson, oneUnit})
            if (contents(path, o.year).rows != written.rows)
                throw std::runtime_error("the store and the script wrote different rows into " +
                                         path.toStdString());

        // The label is left-justified in 40 columns. For example, 6.0 s for 2 000 employees prints
        // 3.000 ms per employee, and against a 2.0 s script it prints 3.0 x.
        const auto line = [&](const char* what, double seconds) {
            out << QStringLiteral("  %1 %2 s  (%3 ms per employee, %4 x the script)\n")
                       .arg(QLatin1String(what), -40)
                       .arg(seconds, 7, 'f', 2)
                       .arg(seconds * 1000 / o.employees, 0, 'f', 3)
                       .arg(seconds / lowerBound, 0, 'f', 1);
        };
        out << "bench_add_employees: " << o.employees << " employees added for " << o.year << "\n";
        out << "  rows: " << written.counts << " (the same in all three databases)\n";
        line("employee store, one unit per employee:", unitPerPerson);
        line("employee store, one unit for all:", unitForAll);
        line("isql-fb script (lower bound):", lowerBound);
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_add_employees: " << e.what() << "\n";
        return 1;
    }
}
