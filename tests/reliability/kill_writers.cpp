// A batch writer killed at a random moment leaves a sound database of whole units of work and
// export folders holding whole sets of files.
//
// Each trial starts a real writer as a child process, the writers in turn: `veltron-cli demo` on
// a newly created database; a batch of employee additions and a batch of salary-card postings
// (this program started again as the child, running the demo's own writers: the enterprise's
// workers through the employee store, then every month's card through the card store);
// `veltron-cli piecework-recalc` on a demo whose article rates were raised; `recalc-esn` on a month
// whose contributions were spoiled; `export-pfr`, `export-ndfl`, `export-accounting`,
// `export-accounts` and `export-staj` (its set in two folders) into a folder holding an earlier set
// of their files; `kladr-import` into a
// classifier holding an earlier, smaller import. It kills the writer with SIGKILL after a random delay and checks: `gfix -v -full`
// reports no error (its warnings, orphan pages a killed process leaves, are counted apart); every
// unit of work is whole (a salary card with its log row and its social-tax row; an employee with the
// year's PERS_EXT and TABEL_RAB rows, the address and the passport; no income-register row without
// the month's social-tax row; a month repriced or recalculated all or not at all; the classifier's
// tables all of the earlier import or all of the new one); an export folder holds the earlier set
// or the new set, every file whole, never a mixture, once a reader has settled it (a move its
// journal shows half done is finished first, as every reader of an export folder does; the bank
// register's by the database's file counter, as the bank page does); hidden files a killed export
// leaves are counted apart. The writer is then started again; it must finish, or refuse with its
// message, and the checks must still hold, now with the writer's work done, and with no hidden file
// left in the folder: taking the folder recovers what the killed writer left.
//
//   kill_writers --cli PATH [--trials N] [--seed S] [--employees N]
//
// The moments of killing come from the seed, as shares of a whole run's time, so a run is
// reproduced by its seed. Prints trials / broken units / validation errors / temporaries left and
// exits 1 when any unit is broken or gfix finds any error.
#include "data/TDM.h"
#include "support/test_env.h"

#include "data/schema.h"
#include "demo/enterprise.h"
#include "demo/enterprise_writer.h"
#include "demo/monthly_cards.h"
#include "exports/export_error.h"
#include "exports/folder_lock.h"
#include "payroll/bank/bank_register_export.h"
#include "payroll/bank/bank_store.h"
#include "reports/template_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

struct Options {
    QString cli;
    int trials = 10;
    quint32 seed = 1;
    int employees = 30;
};

// A unit of work is whole when none of these finds a row.
struct UnitCheck {
    const char* name;
    const char* sql; // counts the rows whose unit is cut
};
const UnitCheck kUnitChecks[] = {
    {"salary card without its log row",
     "select count(*) from zp_karta k where not exists (select 1 from zp_karta_log l where l.idn=k.idn"
     " and l.god=k.god and l.mes=k.mes and l.rabotodat=k.rabotodat)"},
    {"salary card without its social-tax row",
     "select count(*) from zp_karta k where not exists (select 1 from esn e where e.idn=k.idn"
     " and e.god=k.god and e.mes=k.mes and e.rabotodat=k.rabotodat)"},
    {"employee without PERS_EXT",
     "select count(*) from personal p where not exists (select 1 from pers_ext x where x.idn=p.idn)"},
    {"employee without TABEL_RAB",
     "select count(*) from personal p where not exists (select 1 from tabel_rab x where x.idn=p.idn)"},
    {"employee without ADRESSES",
     "select count(*) from personal p where not exists (select 1 from adresses x where x.idn=p.idn)"},
    {"employee without PASP", "select count(*) from personal p where not exists (select 1 from pasp x where x.idn=p.idn)"},
    {"income-register row without its month",
     "select count(*) from nd_doxn d where not exists (select 1 from esn e where e.idn=d.idn"
     " and e.god=d.god and e.mes=d.mes and e.rabotodat=d.rabotodat)"},
};

// The cut units found, each said; -1 when the database could not be read at all.
int brokenUnits(const QString& db, const QString& when) {
    try {
        TDM dm;
        dm.openMain(db, testCredentials());
        int broken = 0;
        for (const UnitCheck& c : kUnitChecks) {
            const int n = int(dm.Temp.scalar(QString::fromLatin1(c.sql)).toInt());
            if (n > 0)
                out() << "  " << when << ": " << n << " x " << c.name << "\n";
            broken += n;
        }
        return broken;
    } catch (const std::exception& e) {
        out() << "  " << when << ": the database cannot be read: " << e.what() << "\n";
        return 1;
    }
}

// The Firebird engine keeps its shared state (lock tables, the trace storage) in the folder
// FIREBIRD_LOCK names, /tmp/firebird by default, under process-shared mutexes that are not
// robust: a process killed while it holds one leaves every later process of that folder waiting
// for ever. So every process started here gets a lock folder of its own, as does this program;
// they never open a database at the same time, so none needs another's lock table.
QString g_lockFolders;

void useOwnLockFolder(QProcess& p) {
    static int n = 0;
    const QString folder = QStringLiteral("%1/%2").arg(g_lockFolders).arg(++n);
    QDir().mkpath(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), folder);
    p.setProcessEnvironment(env);
}

// What `gfix -v -full` reported of one database.
struct Validation {
    int errors = 0;
    int warnings = 0;
};

// Runs `gfix -v -full` on the file. Its summary counts errors and warnings by kind ("Number of
// record level errors : 1"); a warning (an orphan page a killed process had allocated, which the
// next sweep frees) is counted apart, and any other word from gfix is an error.
Validation validate(const QString& gfix, const QString& db, const QString& when) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    useOwnLockFolder(p);
    p.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), db});
    Validation v;
    if (!p.waitForFinished(120000)) {
        out() << "  " << when << ": gfix did not finish\n";
        v.errors = 1;
        return v;
    }
    const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
    for (const QString& raw : said.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("Summary of validation errors"))
            continue;
        const qsizetype colon = line.lastIndexOf(u':');
        bool number = false;
        const int n = colon > 0 ? line.mid(colon + 1).trimmed().toInt(&number) : 0;
        if (number && line.startsWith(QLatin1String("Number of")) && line.contains(QLatin1String("warnings")))
            v.warnings += n;
        else if (number && line.startsWith(QLatin1String("Number of")) && line.contains(QLatin1String("errors")))
            v.errors += n;
        else
            v.errors += 1;
    }
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && v.errors == 0))
        v.errors += 1;
    if (v.errors > 0 || v.warnings > 0)
        out() << "  " << when << ": gfix: " << said.simplified() << "\n";
    return v;
}

// The piece-work repricing of month 3 of employer 1 is one unit: after it the month's output rows
// all carry the articles' current rates and each card holds their sum, or none of them carries
// those rates. The rates were raised before the writer started, so no row had them.
constexpr int kRecalcMonth = 3;

// With `done`, the repricing must have run: the month has output rows and all carry the new rates.
int brokenRepricing(const QString& db, const QString& when, bool done = false) {
    try {
        TDM dm;
        dm.openMain(db, testCredentials());
        const fb::Params period{2012, kRecalcMonth, 1};
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select count(*), sum(case when s.art_rasc = a.rasc then 1 else 0 end) from sdelno s"
                           " join spr_artikul a on a.idn=s.art where s.god=? and s.mes=? and s.rab=?"),
            period);
        const qint64 rows = t.rows.at(0)[0].toInt(), repriced = t.rows.at(0)[1].toInt();
        if (done && (rows == 0 || repriced != rows)) {
            out() << "  " << when << ": the repricing did not run: " << repriced << " of " << rows << " output rows\n";
            return 1;
        }
        if (repriced != 0 && repriced != rows) {
            out() << "  " << when << ": " << repriced << " of " << rows << " output rows repriced\n";
            return 1;
        }
        if (repriced == 0)
            return 0;
        const int cards = int(dm.Temp
                                  .scalar(QStringLiteral(
                                              "select count(*) from zp_karta k where k.god=? and k.mes=? and k.rabotodat=?"
                                              " and abs(coalesce(k.sdelno,0) - (select sum(s.zp) from sdelno s where"
                                              " s.idn=k.idn and s.god=k.god and s.mes=k.mes and s.rab=k.rabotodat)) > 0.005"),
                                          period)
                                  .toInt());
        if (cards > 0)
            out() << "  " << when << ": " << cards << " x salary card without the sum of its repriced output\n";
        return cards;
    } catch (const std::exception& e) {
        out() << "  " << when << ": the database cannot be read: " << e.what() << "\n";
        return 1;
    }
}

// Raises every article's rate, so that the repricing changes every output row of the month.
void raiseRates(const QString& db) {
    TDM dm;
    dm.openMain(db, testCredentials());
    dm.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("update spr_artikul set rasc = rasc + 1.2345")); });
}

constexpr int kYear = 2012;
constexpr int kEmployer = 1;

QStringList yearEmployer() {
    return {QStringLiteral("--year"), QString::number(kYear), QStringLiteral("--employer"), QString::number(kEmployer)};
}

QStringList recalcArgs(const QString& db) {
    return QStringList{QStringLiteral("piecework-recalc"), QStringLiteral("--month"), QString::number(kRecalcMonth),
                       QStringLiteral("--what"), QStringLiteral("pay"), QStringLiteral("--later-months"),
                       QStringLiteral("--main"), db} +
           yearEmployer();
}

QStringList demoArgs(const Options& o, const QString& db) {
    return {QStringLiteral("demo"), QStringLiteral("--main"), db, QStringLiteral("--employees"),
            QString::number(o.employees), QStringLiteral("--year"), QString::number(kYear), QStringLiteral("--seed"),
            QString::number(o.seed)};
}

// The social-tax recalculation of month 3 is one unit: the contributions of the month's rows are
// spoiled beforehand (a value no calculation gives), and afterwards either every row still holds it
// or none does. With `done`, none does and the month has rows.
constexpr double kSpoiled = -7;

void spoilContributions(const QString& db) {
    TDM dm;
    dm.openMain(db, testCredentials());
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update esn set fcc=? where god=? and mes=? and rabotodat=?"),
               {kSpoiled, kYear, kRecalcMonth, kEmployer});
    });
}

int brokenEsnRecalc(const QString& db, const QString& when, bool done) {
    try {
        TDM dm;
        dm.openMain(db, testCredentials());
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select count(*), sum(case when fcc=? then 1 else 0 end) from esn where god=? and mes=?"
                           " and rabotodat=?"),
            {kSpoiled, kYear, kRecalcMonth, kEmployer});
        const qint64 rows = t.rows.at(0)[0].toInt(), spoiled = t.rows.at(0)[1].toInt();
        if (rows == 0 || (spoiled != 0 && spoiled != rows) || (done && spoiled != 0)) {
            out() << "  " << when << ": " << spoiled << " of " << rows << " social-tax rows of the month still spoiled\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        out() << "  " << when << ": the database cannot be read: " << e.what() << "\n";
        return 1;
    }
}

int countOf(const QString& db, const QString& sql) {
    TDM dm;
    dm.openMain(db, testCredentials());
    return int(dm.Temp.scalar(sql).toInt());
}

// The files of an output folder, by path relative to it. Hidden files (the temporaries an export
// writes under ".~<name>" before moving them into place) are listed apart.
struct Folder {
    std::map<QString, QByteArray> files;
    QStringList hidden;
};

Folder readFolder(const QString& dir) {
    Folder f;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(dir).relativeFilePath(path);
        if (QFileInfo(path).fileName().startsWith(u'.')) {
            f.hidden.append(relative);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        f.files[relative] = file.readAll();
    }
    return f;
}

void writeFolder(const QString& dir, const std::map<QString, QByteArray>& files) {
    for (const auto& [relative, bytes] : files) {
        const QString path = dir + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Hidden files in an export folder: the temporaries, the move journal and the lock of a writer.
// Right after a kill they are the killed writer's, counted apart (`leftovers`), and a reader then
// settles the folder (`settle`: a move the journal shows half done is finished first, as every
// reader of the folder does); after the writer was started again, whose taking the folder
// recovers it, any hidden file is a fault (`leftAfterRestart`, and one broken unit).
struct Hidden {
    int leftovers = 0;        // after a kill, before any recovery
    int leftAfterRestart = 0; // after the restarted writer
};

int settledFolder(const QString& dir, const QString& when, bool restarted, Hidden& hidden,
                  const std::function<void()>& settle) {
    const QStringList before = readFolder(dir).hidden;
    if (!before.isEmpty())
        out() << "  " << when << ": left behind: " << before.join(QStringLiteral(", ")) << "\n";
    if (restarted) {
        hidden.leftAfterRestart += int(before.size());
        return before.isEmpty() ? 0 : 1;
    }
    hidden.leftovers += int(before.size());
    try {
        settle();
    } catch (const std::exception& e) {
        out() << "  " << when << ": the folder cannot be settled: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// An export's folder holds the earlier set or the new set of files: the same names, every file
// byte for byte one of the two, all of the same set. With `done`, the new set.
int brokenOutput(const QString& dir, const std::map<QString, QByteArray>& earlier,
                 const std::map<QString, QByteArray>& fresh, const QString& when, bool done, bool restarted,
                 Hidden& hidden) {
    int broken = settledFolder(dir, when, restarted, hidden, [&] { exports::settleBeforeReading(dir); });
    const Folder now = readFolder(dir);
    int ofEarlier = 0, ofFresh = 0;
    for (const auto& [relative, bytes] : fresh) {
        const auto found = now.files.find(relative);
        if (found == now.files.end()) {
            out() << "  " << when << ": " << relative << " is missing\n";
            ++broken;
        } else if (found->second == bytes) {
            ++ofFresh;
        } else if (found->second == earlier.at(relative)) {
            ++ofEarlier;
        } else {
            out() << "  " << when << ": " << relative << " is neither the earlier file nor the new one ("
                  << found->second.size() << " bytes)\n";
            ++broken;
        }
    }
    for (const auto& [relative, bytes] : now.files)
        if (fresh.count(relative) == 0) {
            out() << "  " << when << ": " << relative << " is no file of the set\n";
            ++broken;
        }
    if (ofEarlier > 0 && ofFresh > 0) {
        out() << "  " << when << ": a mixture: " << ofEarlier << " earlier and " << ofFresh << " new files\n";
        ++broken;
    }
    if (done && ofFresh != int(fresh.size())) {
        out() << "  " << when << ": the export did not run to its end: " << ofFresh << " of " << fresh.size()
              << " files new\n";
        ++broken;
    }
    return broken;
}

// The classifier's tables after an import: all of one import's counts.
using KladrCounts = std::vector<qint64>;

KladrCounts kladrCounts(const QString& path) {
    TDM dm;
    dm.openKladr(path, testCredentials());
    fb::Query q;
    q.bindTo(dm.Kladr, dm.Tr_Kladr);
    KladrCounts counts;
    for (const char* table : {"kladr_full", "street", "region", "raion", "gorod", "nasp"})
        counts.push_back(q.scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))).toInt());
    q.close();
    return counts;
}

QString said(const KladrCounts& c) {
    QStringList parts;
    for (qint64 n : c)
        parts.append(QString::number(n));
    return parts.join(u'/');
}

// The bank register of one payment document: the employer's bank details, an account for each
// employee of the whole demo and a transfer to each in the document.
const QString kBankDocument = QStringLiteral("Зарплата за март");
constexpr int kBankOrder = 17;

void preparePayments(const QString& db) {
    TDM dm;
    dm.openMain(db, testCredentials());
    bank::Requisites r = bank::readRequisites(dm, kEmployer);
    r.bankNumber = 8640;
    r.employerName = QStringLiteral("Предприятие");
    r.bankOffice = QStringLiteral("Отделение 8640");
    if (!bank::saveRequisites(dm, kEmployer, r))
        throw std::runtime_error("cannot save the bank details");
    const fb::Table people = dm.Temp.fetchAll(QStringLiteral("select idn from personal order by idn"));
    dm.Temp.close();
    for (const fb::Row& row : people.rows) {
        const int idn = int(row[0].toInt());
        if (!bank::setAccount(dm, idn, QStringLiteral("408178103000%1").arg(idn, 8, 10, QChar(u'0'))) ||
            !bank::savePayment(dm, kEmployer, idn, QDate(kYear, 4, 5), kBankDocument, Money::fromDouble(1000 + idn)))
            throw std::runtime_error("cannot enter the bank payments");
    }
}

// The register export is one act: the payments marked with the order and the file counter
// advanced, and the register's file in the folder, all or none of the three.
struct BankState {
    int counter = 0;
    qint64 payments = 0, marked = 0;
};

BankState bankState(const QString& db) {
    TDM dm;
    dm.openMain(db, testCredentials());
    BankState b;
    b.counter = bank::readRequisites(dm, kEmployer).fileCounter;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select count(*), sum(case when plat_nom=? then 1 else 0 end) from sberbank where opisanie=?"
                       " and rabotodat=?"),
        {kBankOrder, kBankDocument, kEmployer});
    dm.Temp.close();
    b.payments = t.rows.at(0)[0].toInt();
    b.marked = t.rows.at(0)[1].toInt();
    return b;
}

int brokenBankExport(const QString& folder, const BankState& before, const std::map<QString, QByteArray>& fresh,
                     const QString& when, bool done, bool restarted, Hidden& hidden) {
    try {
        const QString dir = folder + QStringLiteral("/out");
        // The bank page's settling on opening: the register of a committed unit goes into place.
        const int unsettled = settledFolder(dir, when, restarted, hidden, [&] {
            TDM dm;
            dm.openMain(folder + QStringLiteral("/main.fdb"), testCredentials());
            if (const QString problem = bank::settleRegisterFolder(dm, dir); !problem.isEmpty())
                throw std::runtime_error(problem.toStdString());
        });
        const BankState now = bankState(folder + QStringLiteral("/main.fdb"));
        const Folder files = readFolder(dir);
        if (unsettled != 0)
            return unsettled;
        // Each step of the counter has its register in the folder. An export started again after
        // one that went through writes the document's register once more, under the next number.
        const int steps = now.counter - before.counter;
        const auto& [name, bytes] = *fresh.begin();
        const bool none = files.files.empty();
        const bool written = files.files.count(name) == 1 && files.files.at(name) == bytes &&
                             int(files.files.size()) == steps;
        const bool marked = now.marked == now.payments && steps >= 1 && steps <= (done ? 2 : 1);
        const bool unmarked = now.marked == 0 && steps == 0;
        if ((marked && written) || (!done && unmarked && none))
            return 0;
        out() << "  " << when << ": " << now.marked << " of " << now.payments << " payments marked, file counter "
              << before.counter << " -> " << now.counter << ", " << files.files.size() << " files in the folder"
              << (none || written ? "" : " (not the registers of the counter's steps)") << "\n";
    } catch (const std::exception& e) {
        out() << "  " << when << ": the database cannot be read: " << e.what() << "\n";
    }
    return 1;
}

// One writer of the trials. A trial has a folder of its own: the main database "main.fdb", the
// classifier "kladr.fdb" and the output folder "out".
struct Writer {
    QString name;
    std::function<void(const QString& folder)> prepare;
    std::function<QStringList(const QString& folder)> args;
    // The cut units found in the trial's folder; with `done` the writer's work must be complete.
    std::function<int(const QString& folder, const QString& when, bool done)> check;
    QString validated = QStringLiteral("main.fdb"); // the database gfix validates
    QString refusal;                                // the restart may refuse with this message
    bool child = false;                             // this program runs the writer
    qint64 span = 1;                                // ms of a whole run
};

bool parse(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return false;
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--cli"))
            o.cli = v;
        else if (a == QLatin1String("--trials"))
            o.trials = v.toInt(&ok);
        else if (a == QLatin1String("--seed"))
            o.seed = v.toUInt(&ok);
        else if (a == QLatin1String("--employees"))
            o.employees = v.toInt(&ok);
        else
            return false;
        if (!ok)
            return false;
    }
    return !o.cli.isEmpty() && o.trials > 0 && o.employees > 0;
}

// The child: `--child add-employees|post-cards DB EMPLOYEES SEED` runs one of the demo's batch
// writers on DB, as the demo does, but alone.
int runChild(const QStringList& a) {
    if (a.size() != 6)
        return 2;
    try {
        TDM dm;
        dm.openMain(a[3], testCredentials());
        if (a[2] == QLatin1String("add-employees"))
            synth::writeEnterprise(dm, synth::makeEnterprise(a[5].toUInt(), a[4].toInt(), kYear));
        else if (a[2] == QLatin1String("post-cards"))
            synth::postMonthlyCards(dm, kYear);
        else
            return 2;
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "kill_writers: " << a[2] << " failed: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--child"))
        return runChild(app.arguments());
    Options o;
    if (!parse(app.arguments(), o)) {
        QTextStream(stderr) << "usage: kill_writers --cli PATH [--trials N] [--seed S] [--employees N]\n";
        return 2;
    }
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"),
                                                        {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                                                         QStringLiteral("/opt/firebird/bin")});
    if (gfix.isEmpty()) {
        QTextStream(stderr) << "kill_writers: gfix is not installed\n";
        return 2;
    }
    try {
        TempHome home; // settings and logs of the children go here too
        g_lockFolders = home.file(QStringLiteral("firebird-lock"));
        QDir().mkpath(g_lockFolders + QStringLiteral("/self"));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(g_lockFolders + QStringLiteral("/self")));
        const QString self = QCoreApplication::applicationFilePath();
        const auto run = [&](const QString& program, const QStringList& args) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            useOwnLockFolder(p);
            p.start(program, args);
            if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                throw std::runtime_error(QFileInfo(program).fileName().toStdString() + " " + args.first().toStdString() +
                                         " does not run to its end: " + p.readAllStandardError().toStdString());
            return std::max<qint64>(t.elapsed(), 1);
        };
        const auto folderOf = [&](const QString& name) {
            const QString dir = home.file(name);
            QDir(dir).removeRecursively();
            QDir().mkpath(dir + QStringLiteral("/out"));
            return dir;
        };

        // The starting points the trials copy: a whole demo, and the demo's enterprise without cards.
        const QString whole = freshMainDatabase(home.file(QStringLiteral("whole.fdb")));
        run(o.cli, demoArgs(o, whole));
        const int wholeCards = countOf(whole, QStringLiteral("select count(*) from zp_karta"));
        const QString people = freshMainDatabase(home.file(QStringLiteral("people.fdb")));
        run(self, {QStringLiteral("--child"), QStringLiteral("add-employees"), people, QString::number(o.employees),
                   QString::number(o.seed)});
        const int wholePeople = countOf(people, QStringLiteral("select count(*) from personal"));
        // A classifier holding an earlier import, and the files of a larger one.
        const QString smallDir = home.file(QStringLiteral("kladr-small")), largeDir = home.file(QStringLiteral("kladr-large"));
        run(o.cli, {QStringLiteral("kladr-generate"), QStringLiteral("--out"), smallDir, QStringLiteral("--places"),
                    QStringLiteral("300"), QStringLiteral("--streets"), QStringLiteral("900")});
        run(o.cli, {QStringLiteral("kladr-generate"), QStringLiteral("--out"), largeDir, QStringLiteral("--places"),
                    QString::number(o.employees * 400), QStringLiteral("--streets"), QString::number(o.employees * 1500)});
        const QString earlierKladr = home.file(QStringLiteral("kladr-earlier.fdb"));
        schema::createKladrDatabase(earlierKladr, testCredentials());
        run(o.cli, {QStringLiteral("kladr-import"), QStringLiteral("--dir"), smallDir, QStringLiteral("--kladr"), earlierKladr});
        const KladrCounts earlierCounts = kladrCounts(earlierKladr);

        const auto copyOf = [](const QString& from) {
            return [from](const QString& folder) {
                if (!QFile::copy(from, folder + QStringLiteral("/main.fdb")))
                    throw std::runtime_error("cannot copy " + from.toStdString());
            };
        };
        // The units of the database, and each card holding the sum of its month's output.
        const auto cardsWhole = [](const QString& folder, const QString& when, bool) {
            const QString db = folder + QStringLiteral("/main.fdb");
            return brokenUnits(db, when) + brokenRepricing(db, when);
        };
        std::vector<Writer> writers;
        writers.push_back({QStringLiteral("demo"),
                           [](const QString& folder) { freshMainDatabase(folder + QStringLiteral("/main.fdb")); },
                           [&](const QString& folder) { return demoArgs(o, folder + QStringLiteral("/main.fdb")); },
                           cardsWhole, QStringLiteral("main.fdb"), QStringLiteral("already holds employees"), false, 1});
        writers.push_back({QStringLiteral("employee additions"),
                           [](const QString& folder) { freshMainDatabase(folder + QStringLiteral("/main.fdb")); },
                           [&](const QString& folder) {
                               return QStringList{QStringLiteral("--child"), QStringLiteral("add-employees"),
                                                  folder + QStringLiteral("/main.fdb"), QString::number(o.employees),
                                                  QString::number(o.seed)};
                           },
                           [&](const QString& folder, const QString& when, bool done) {
                               const QString db = folder + QStringLiteral("/main.fdb");
                               int broken = brokenUnits(db, when);
                               if (done && countOf(db, QStringLiteral("select count(*) from personal")) < wholePeople) {
                                   out() << "  " << when << ": fewer employees than a whole run adds\n";
                                   ++broken;
                               }
                               return broken;
                           },
                           QStringLiteral("main.fdb"), QString(), true, 1});
        writers.push_back({QStringLiteral("salary-card postings"), copyOf(people),
                           [&](const QString& folder) {
                               return QStringList{QStringLiteral("--child"), QStringLiteral("post-cards"),
                                                  folder + QStringLiteral("/main.fdb"), QString::number(o.employees),
                                                  QString::number(o.seed)};
                           },
                           [&](const QString& folder, const QString& when, bool done) {
                               const QString db = folder + QStringLiteral("/main.fdb");
                               int broken = cardsWhole(folder, when, done);
                               const int cards = countOf(db, QStringLiteral("select count(*) from zp_karta"));
                               if (done && cards != wholeCards) {
                                   out() << "  " << when << ": " << cards << " salary cards, a whole run posts "
                                         << wholeCards << "\n";
                                   ++broken;
                               }
                               return broken;
                           },
                           QStringLiteral("main.fdb"), QString(), true, 1});
        writers.push_back({QStringLiteral("piecework-recalc"),
                           [&](const QString& folder) {
                               copyOf(whole)(folder);
                               raiseRates(folder + QStringLiteral("/main.fdb"));
                           },
                           [](const QString& folder) { return recalcArgs(folder + QStringLiteral("/main.fdb")); },
                           [](const QString& folder, const QString& when, bool done) {
                               const QString db = folder + QStringLiteral("/main.fdb");
                               return brokenUnits(db, when) + brokenRepricing(db, when, done);
                           },
                           QStringLiteral("main.fdb"), QString(), false, 1});
        writers.push_back({QStringLiteral("recalc-esn"),
                           [&](const QString& folder) {
                               copyOf(whole)(folder);
                               spoilContributions(folder + QStringLiteral("/main.fdb"));
                           },
                           [](const QString& folder) {
                               return QStringList{QStringLiteral("recalc-esn"), QStringLiteral("--month"),
                                                  QString::number(kRecalcMonth), QStringLiteral("--main"),
                                                  folder + QStringLiteral("/main.fdb")} +
                                      yearEmployer();
                           },
                           [](const QString& folder, const QString& when, bool done) {
                               const QString db = folder + QStringLiteral("/main.fdb");
                               return brokenUnits(db, when) + brokenEsnRecalc(db, when, done);
                           },
                           QStringLiteral("main.fdb"), QString(), false, 1});
        writers.push_back({QStringLiteral("kladr-import"),
                           [&](const QString& folder) {
                               if (!QFile::copy(earlierKladr, folder + QStringLiteral("/kladr.fdb")))
                                   throw std::runtime_error("cannot copy the classifier");
                           },
                           [&](const QString& folder) {
                               return QStringList{QStringLiteral("kladr-import"), QStringLiteral("--dir"), largeDir,
                                                  QStringLiteral("--kladr"), folder + QStringLiteral("/kladr.fdb")};
                           },
                           {}, QStringLiteral("kladr.fdb"), QString(), false, 1});
        // The classifier's counts of a whole import, learnt from the whole run below.
        auto largeCounts = std::make_shared<KladrCounts>();
        writers.back().check = [&, largeCounts](const QString& folder, const QString& when, bool done) {
            try {
                const KladrCounts now = kladrCounts(folder + QStringLiteral("/kladr.fdb"));
                if (largeCounts->empty() && done)
                    *largeCounts = now;
                if (now == *largeCounts || (!done && now == earlierCounts))
                    return 0;
                out() << "  " << when << ": the classifier holds " << said(now) << " rows, the earlier import "
                      << said(earlierCounts) << ", the new one " << said(*largeCounts) << "\n";
            } catch (const std::exception& e) {
                out() << "  " << when << ": the classifier cannot be read: " << e.what() << "\n";
            }
            return 1;
        };

        // The exports: the new set is learnt from a whole run into an empty folder; the earlier set
        // is the same files, each with a line added, so that every file tells which set it is of.
        struct ExportSets {
            std::map<QString, QByteArray> fresh, earlier;
        };
        Hidden hidden;
        bool restarted = false; // the checks now follow the writer started again
        // `more` may name a second output folder as "OUT/…", a folder inside the trial's export
        // folder, so that a set spanning two folders is checked as one.
        const auto addExport = [&](const QString& verb, const QStringList& more, const QString& source) {
            auto sets = std::make_shared<ExportSets>();
            const auto args = [verb, more](const QString& folder) {
                QStringList placed = more;
                placed.replaceInStrings(QStringLiteral("OUT/"), folder + QStringLiteral("/out/"));
                return QStringList{verb, QStringLiteral("--out"), folder + QStringLiteral("/out"), QStringLiteral("--main"),
                                   folder + QStringLiteral("/main.fdb")} +
                       placed;
            };
            const QString first = folderOf(QStringLiteral("first-") + verb);
            copyOf(source)(first);
            run(o.cli, args(first));
            const Folder made = readFolder(first + QStringLiteral("/out"));
            if (made.files.empty() || !made.hidden.isEmpty())
                throw std::runtime_error(verb.toStdString() + " of a whole demo writes no files, or leaves temporaries");
            sets->fresh = made.files;
            for (const auto& [relative, bytes] : made.files)
                sets->earlier[relative] = bytes + QByteArrayLiteral("\r\nthe earlier export\r\n");
            writers.push_back({verb,
                               [copy = copyOf(source), sets](const QString& folder) {
                                   copy(folder);
                                   writeFolder(folder + QStringLiteral("/out"), sets->earlier);
                               },
                               args,
                               [&, sets](const QString& folder, const QString& when, bool done) {
                                   return brokenUnits(folder + QStringLiteral("/main.fdb"), when) +
                                          brokenOutput(folder + QStringLiteral("/out"), sets->earlier, sets->fresh, when,
                                                       done, restarted, hidden);
                               },
                               QStringLiteral("main.fdb"), QString(), false, 1});
        };
        addExport(QStringLiteral("export-pfr"), QStringList{QStringLiteral("--period"), QStringLiteral("h1"),
                                                            QStringLiteral("--format"), QStringLiteral("5")} +
                                                    yearEmployer(),
                  whole);
        addExport(QStringLiteral("export-ndfl"), QStringList{QStringLiteral("--layout"), QStringLiteral("2012")} + yearEmployer(),
                  whole);
        {
            // The accounting exchange's header template, without the moment of writing, so that
            // two runs write the same bytes.
            const QString exchangeTemplate =
                QDir(configuredFormsDir()).filePath(kTemplatesFolder + QStringLiteral("/XML/сшо шапка.xml"));
            QDir().mkpath(QFileInfo(exchangeTemplate).absolutePath());
            QFile f(exchangeTemplate);
            if (!f.open(QIODevice::WriteOnly) ||
                f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ФайлОбмена НачалоПериодаВыгрузки="
                                       "\"%DATA_START%\" ОкончаниеПериодаВыгрузки=\"%DATA_END%\">\n<Организация "
                                       "ИНН=\"%INN_ORG%\" КПП=\"%KPP_ORG%\"/>\n</ФайлОбмена>\n")
                            .toUtf8()) < 0)
                throw std::runtime_error("cannot write the exchange template");
        }
        addExport(QStringLiteral("export-accounting"),
                  QStringList{QStringLiteral("--month"), QString::number(kRecalcMonth)} + yearEmployer(), whole);
        addExport(QStringLiteral("export-accounts"), yearEmployer(), whole);
        {
            // The work-history conversion: UPI.DBF in the conversion program's folder, the other
            // two tables in the export folder, one set. The demo's full employer name is wider
            // than the files' NAORG, which the export would replace by the short one; and the
            // demo marks nobody's work history as ready for the conversion, which would leave the
            // export nobody to write.
            const QString shortName = home.file(QStringLiteral("short-name.fdb"));
            QFile::copy(whole, shortName);
            {
                TDM dm; // closed before the file is copied
                dm.openMain(shortName, testCredentials());
                dm.runUnitOrThrow([](UnitOfWork& u) {
                    u.exec(QStringLiteral("update rabotodat set naim_full=? where idn=?"),
                           {QStringLiteral("ООО ТПМ \"Орлеста\""), kEmployer});
                    u.exec(QStringLiteral("update personal set korr_staj=?"), {QStringLiteral("*")});
                });
            }
            addExport(QStringLiteral("export-staj"), QStringList{QStringLiteral("--base"), QStringLiteral("OUT/base")} + yearEmployer(),
                      shortName);
        }

        {
            const QString paid = home.file(QStringLiteral("paid.fdb"));
            QFile::copy(whole, paid);
            preparePayments(paid);
            const BankState before = bankState(paid);
            const auto args = [](const QString& folder) {
                return QStringList{QStringLiteral("export-bank"), QStringLiteral("--employer"), QString::number(kEmployer),
                                   QStringLiteral("--document"), kBankDocument, QStringLiteral("--order"),
                                   QString::number(kBankOrder), QStringLiteral("--date"), QStringLiteral("06.04.2012"),
                                   QStringLiteral("--out"), folder + QStringLiteral("/out"), QStringLiteral("--main"),
                                   folder + QStringLiteral("/main.fdb")};
            };
            const QString first = folderOf(QStringLiteral("first-export-bank"));
            copyOf(paid)(first);
            run(o.cli, args(first));
            auto fresh = std::make_shared<std::map<QString, QByteArray>>(readFolder(first + QStringLiteral("/out")).files);
            if (fresh->size() != 1)
                throw std::runtime_error("export-bank of the demo's payments writes no register");
            writers.push_back({QStringLiteral("export-bank"), copyOf(paid), args,
                               [&, fresh, before](const QString& folder, const QString& when, bool done) {
                                   return brokenUnits(folder + QStringLiteral("/main.fdb"), when) +
                                          brokenBankExport(folder, before, *fresh, when, done, restarted, hidden);
                               },
                               QStringLiteral("main.fdb"), QString(), false, 1});
        }

        // A whole run of each writer: it passes the checks, and its time sets the trials' delays.
        for (Writer& w : writers) {
            const QString folder = folderOf(QStringLiteral("whole-run"));
            w.prepare(folder);
            w.span = run(w.child ? self : o.cli, w.args(folder));
            const QString when = w.name + QStringLiteral(", whole run");
            const Validation v = validate(gfix, folder + u'/' + w.validated, when);
            if (w.check(folder, when, true) != 0 || v.errors != 0 || v.warnings != 0)
                throw std::runtime_error("a whole run of " + w.name.toStdString() + " already fails the checks");
            out() << w.name << ": a whole run takes " << w.span << " ms\n";
        }
        out() << "demo of " << o.employees << " employees, seed " << o.seed << "\n";
        out().flush();

        std::mt19937 random(o.seed);
        int trials = 0, broken = 0, invalid = 0, warned = 0, killedRunning = 0, restartsRefused = 0;
        std::map<QString, std::array<int, 3>> byWriter; // trials, broken units, validation errors
        // One trial of a writer: killed at the seed's moment, checked, started again, checked.
        const auto trial = [&](const Writer& w) {
            ++trials;
            const QString folder = folderOf(QStringLiteral("trial"));
            w.prepare(folder);
            const QString program = w.child ? self : o.cli;
            // The seed fixes the moment as a share of a whole run, the same share on any machine.
            const int permille = int(random() % 1000);
            const int delay = int(w.span * permille / 1000);
            QProcess writer;
            useOwnLockFolder(writer);
            writer.start(program, w.args(folder));
            if (!writer.waitForStarted())
                throw std::runtime_error("the writer does not start");
            QThread::msleep(delay);
            if (writer.state() == QProcess::Running) {
                ++killedRunning;
                writer.kill(); // SIGKILL
            }
            writer.waitForFinished();

            const QString when = QStringLiteral("%1 trial %2 (killed after %3 ms, %4‰ of a whole run)")
                                     .arg(w.name)
                                     .arg(trials)
                                     .arg(delay)
                                     .arg(permille);
            auto& counts = byWriter[w.name];
            ++counts[0];
            const auto check = [&](const QString& moment, bool done) {
                const int cut = w.check(folder, moment, done);
                const Validation v = validate(gfix, folder + u'/' + w.validated, moment);
                broken += cut;
                invalid += v.errors;
                warned += v.warnings;
                counts[1] += cut;
                counts[2] += v.errors;
            };
            restarted = false;
            check(when, false);

            // Started again: it finishes, or refuses with its message (the demo refuses a
            // database that already holds employees).
            QProcess again;
            useOwnLockFolder(again);
            again.start(program, w.args(folder));
            if (!again.waitForFinished(600000))
                throw std::runtime_error("the writer started again does not finish");
            const QString message = QString::fromLocal8Bit(again.readAllStandardError());
            bool refused = false;
            if (again.exitStatus() != QProcess::NormalExit || again.exitCode() != 0) {
                refused = true;
                ++restartsRefused;
                if (w.refusal.isEmpty() || !message.contains(w.refusal)) {
                    out() << "  " << when << ": started again, it failed without a clear refusal: " << message << "\n";
                    ++broken;
                    ++counts[1];
                }
            }
            restarted = true;
            check(when + QStringLiteral(", started again"), !refused);
            restarted = false;
            out().flush();
        };
        for (int i = 0; i < o.trials; ++i)
            trial(writers[std::size_t(i) % writers.size()]);
        out() << "trials: " << trials << " (the writers in turn; killed while running: " << killedRunning
              << ", started again and refused: " << restartsRefused << ")\n";
        for (const auto& [name, c] : byWriter)
            out() << "  " << name << ": " << c[0] << " trials, " << c[1] << " broken units, " << c[2]
                  << " validation errors\n";
        out() << "broken units: " << broken << "\n";
        out() << "validation errors: " << invalid << " (warnings: " << warned << ")\n";
        out() << "hidden files (temporaries, journals, locks) left in export folders: " << hidden.leftovers
              << " after a kill, before recovery; " << hidden.leftAfterRestart << " after the restarted writer\n";
        return broken == 0 && invalid == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "kill_writers: " << e.what() << "\n";
        return 2;
    }
}
