// Two workstations posting salary cards and social-tax cards for the same employees and months at
// the same time, through a Firebird server.
//
// The program starts itself twice as a child, workstations A and B, each with its own connection
// and its own settings folder (so its own error log). Step by step it tells both what to open (an
// employee's month of the demo enterprise: the salary card as its window saves it, through the
// salary card store: read the card, type a figure, recompute, post; or the social-tax card as its
// window saves it, through the social-tax card store) and waits until both have read their card.
// In half of the steps both workstations are on the same employee and month (a conflict), half of
// those posted at once and half one after the other; in the other half they post at once on
// different employees.
//
// Afterwards it checks what must hold: in a conflict exactly one posting commits, and the other
// reached its user: posted at once, as the failure text its unit of work shows on a lock conflict
// (the unit's error log holds the conflict); posted after the other, stopped before writing since
// the card's rows were saved after it opened (the window then asks). A posting without a conflict
// commits. No ZP_KARTA or ESN row of an employee's
// month is lost or doubled; each ESN row holds what the last committed posting wrote and agrees
// with the card it came from (the figures that card computes from its stored amounts now); the
// salary card holds its last committed figure; ZP_KARTA_LOG and ESN_LOG grew by one row per
// committed salary-card posting. No posting waits longer than the lock timeout (a hang).
//
//   two_workstations [--postings N] [--seed S]
//
// VELTRON_TEST_SERVER names the server ("localhost/3050"), ISC_USER/ISC_PASSWORD its account.
// Without a server the program skips (exit 77); under CI (CI=true) it fails instead. Prints the
// figures and exits 1 on any fault.
#include "data/TDM.h"
#include "payroll/card/salary_card_store.h"
#include "support/cli_run.h"
#include "support/scripted_dialogs.h"
#include "support/esn_amounts.h"
#include "support/test_env.h"
#include "taxes/esn_card/esn_card_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr int kYear = 2012;
constexpr int kEmployer = 1;
constexpr int kEmployees = 12;     // of the demo enterprise; those of the employer share the postings
const int kMonths[] = {2, 3, 4};   // their months
constexpr int kSkipped = 77;       // CTest's SKIP_RETURN_CODE

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

enum class Kind { Card, Esn };

// How a step's two postings meet: on different employees at once, or on the same employee's month
// (both cards read first), posted at once or one after the other.
enum class Step { Apart, AtOnce, OneAfterTheOther };

QString amount(Money m) { return Money::fromDouble(esn::storedAmount(m)).toString(2); }

// The figures a posting writes into the month's ESN row, as the row stores them (two decimals):
// VSEGO S14 S12 N2 S11 N3 FED_B FFOMC TFOMC FCC FCC_NP, blank-separated. The parent compares the
// row with those of the last committed posting.
QString figuresOf(Money vsego, const Contributions& c) {
    QStringList v{amount(vsego)};
    for (Money x : {c.S14, c.S12, c.N2, c.S11, c.N3, c.FED_B, c.FFOMC, c.TFOMC, c.FCC, c.FCC_NP})
        v << amount(x);
    return v.join(u' ');
}

const QString kEsnFigureColumns =
    QStringLiteral("vsego, s14, s12, n2, s11, n3, fed_b, ffomc, tfomc, fcc, fcc_np");

// ------------------------------------------------------------------------------------------------
// The child: one workstation. Reads commands from standard input, one a line, and answers each:
//   open card|esn IDN MONTH MARKER  -> "opened"   (the card read and typed into, ready to post)
//   post                            -> "OUTCOME MS FIGURES... MESSAGES"
//   quit
// OUTCOME is written, failed, changed (the card's own row was saved since it opened), esnchanged
// (the month's social-tax row was) or closed; MS the milliseconds the posting took, lock waits
// included; MESSAGES the texts shown, each base64 of UTF-8, comma-separated ("-" for none).

class Workstation {
public:
    explicit Workstation(const QString& db) : m_previous(Dialogs::install(&m_dialogs)) {
        m_dm.openMain(db, testCredentials());
    }
    ~Workstation() { Dialogs::install(m_previous); }

    // The card opened and typed into, as the clerk leaves the window ready to save.
    void open(Kind kind, int idn, int month, int marker) {
        m_kind = kind;
        m_key = {idn, kYear, month, kEmployer};
        if (kind == Kind::Card) {
            m_card = openSalaryCard(m_dm, m_key);
            // The overtime typed is the posting's own figure: the card keeps the last one saved.
            m_card.card.SverhUr = Money::fromRoubles(100 + marker);
            m_preview = card::recompute(m_card.card, m_card.sources);
            m_figures = figuresOf(card::esnGross(m_card.card), m_preview.contributions);
            return;
        }
        const esn::CardOpening o = esn::openCard(m_dm, idn, kYear, month, kEmployer);
        const EsnMonthAmounts stored = o.stored.value_or(EsnMonthAmounts{});
        esn::CardRow& r = m_esnRow;
        r = esn::CardRow{};
        r.idn = idn;
        r.year = kYear;
        r.month = month;
        r.employer = kEmployer;
        r.amounts = cardAmountsOf(stored, o.deductions);
        r.amounts.Vsego = Money::fromRoubles(20000 + marker); // the gross typed on the card
        const auto [rates, esnType] = ratesOf(idn);
        const esn::CardFigures f =
            esn::computeCard(r.amounts, o.earlier, o.earlierTax, rates, kYear, month, esnType);
        r.contributions = f.contributions;
        r.computedTax = f.computedTax;
        r.daysBoln = stored.DaysBoln;
        r.daysNoZp = stored.DaysNoZp;
        r.sickDays = stored.D_B;
        r.sickPay = stored.S_B;
        r.vacationDays = stored.D_O;
        r.vacationPay = stored.S_O;
        r.udReal = o.udReal;
        m_esnOpened = o.storedRow;
        m_figures = figuresOf(r.amounts.Vsego, f.contributions);
    }

    // The window's save; the answer line.
    QString post() {
        m_dialogs.messages.clear();
        QElapsedTimer took;
        took.start();
        QString outcome;
        if (m_kind == Kind::Card) {
            const CardPosting p = postOpenedSalaryCard(m_dm, m_key, m_card.card, m_preview, m_card.storedRow);
            outcome = p.changedElsewhere ? QStringLiteral("changed")
                      : p.esnChangedElsewhere ? QStringLiteral("esnchanged")
                                              : outcomeName(p.outcome);
        } else {
            bool changed = false;
            const MonthWrite w = esn::saveOpenedCard(m_dm, m_esnRow, m_esnOpened, changed);
            outcome = changed ? QStringLiteral("esnchanged") : outcomeName(w);
        }
        const qint64 ms = took.elapsed();
        QStringList shown;
        for (const QString& text : m_dialogs.messages)
            shown << QString::fromLatin1(text.toUtf8().toBase64());
        return outcome + u' ' + QString::number(ms) + u' ' + m_figures + u' ' +
               (shown.isEmpty() ? QStringLiteral("-") : shown.join(u','));
    }

private:
    TDM m_dm;
    ScriptedDialogs m_dialogs;
    Dialogs* m_previous;
    Kind m_kind = Kind::Card;
    CardKey m_key;
    OpenedCard m_card;
    CardPreview m_preview;
    esn::CardRow m_esnRow;
    StoredRow m_esnOpened;
    QString m_figures;
    std::map<int, std::pair<ContributionRates, int>> m_rates;

    static QString outcomeName(MonthWrite w) {
        switch (w) {
        case MonthWrite::Written:
            return QStringLiteral("written");
        case MonthWrite::MonthClosed:
            return QStringLiteral("closed");
        case MonthWrite::Failed:
            break;
        }
        return QStringLiteral("failed");
    }

    // The employee's contribution rates and the employer's "тип ЕСН", as the card looks them up
    // (the same lookup the social-tax window makes when it opens).
    std::pair<ContributionRates, int> ratesOf(int idn) {
        auto it = m_rates.find(idn);
        if (it == m_rates.end()) {
            const OpenedCard c = openSalaryCard(m_dm, {idn, kYear, kMonths[0], kEmployer});
            it = m_rates.emplace(idn, std::pair{c.sources.rates, c.sources.esnType}).first;
        }
        return it->second;
    }
};

int runChild(const QString& db) {
    try {
        Workstation ws(db);
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
            if (words.value(0) == u"open" && words.size() == 5) {
                ws.open(words[1] == u"card" ? Kind::Card : Kind::Esn, words[2].toInt(), words[3].toInt(),
                        words[4].toInt());
                std::cout << "opened" << std::endl;
            } else if (words.value(0) == u"post") {
                std::cout << ws.post().toStdString() << std::endl;
            } else if (words.value(0) == u"quit") {
                return 0;
            } else {
                std::cerr << "two_workstations: unknown command: " << line << std::endl;
                return 2;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "two_workstations: workstation failed: " << e.what() << std::endl;
        return 1;
    }
}

// ------------------------------------------------------------------------------------------------
// The parent.

struct Key {
    int idn = 0, month = 0;
    auto operator<=>(const Key&) const = default;
};

struct Job {
    Kind kind;
    Key key;
    int marker; // the posting's number
};

struct Answer {
    QString outcome;
    qint64 ms = 0;
    QString figures;
    QStringList shown;
};

// A child workstation and the lines it answers.
class Child {
public:
    Child(const QString& self, const QString& db, const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELTRON_HOME"), home);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(self, {QStringLiteral("--child"), db});
        if (!m_process.waitForStarted())
            throw std::runtime_error("a workstation does not start");
    }
    ~Child() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void send(const QString& line) {
        m_process.write((line + u'\n').toUtf8());
        m_process.waitForBytesWritten(5000);
    }
    // The next line; nothing when none came within `ms` (the workstation hangs or died).
    std::optional<QString> line(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (!m_process.canReadLine()) {
            const qint64 left = ms - waited.elapsed();
            if (left <= 0 || m_process.state() == QProcess::NotRunning)
                return std::nullopt;
            m_process.waitForReadyRead(int(left));
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    int finish() {
        send(QStringLiteral("quit"));
        if (!m_process.waitForFinished(30000))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

Answer parseAnswer(const QString& line) {
    const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
    Answer a;
    a.outcome = w.value(0);
    a.ms = w.value(1).toLongLong();
    a.figures = w.mid(2, 11).join(u' ');
    const QString shown = w.value(13);
    if (shown != u"-")
        for (const QString& text : shown.split(u','))
            a.shown << QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
    return a;
}

struct Options {
    int postings = 100;
    quint32 seed = 2812;
};

bool parse(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return false;
        bool ok = false;
        if (args[i] == u"--postings")
            o.postings = args[i + 1].toInt(&ok);
        else if (args[i] == u"--seed")
            o.seed = args[i + 1].toUInt(&ok);
        if (!ok)
            return false;
    }
    return o.postings >= 4;
}

// The last committed posting of an employee's month, and how many salary cards committed on it.
struct KeyState {
    std::optional<Job> last;
    QString lastFigures;
    std::optional<int> lastCardMarker;
    int cardsCommitted = 0;
    qint64 cardLogBefore = 0, esnLogBefore = 0;
};

// What the run found. A sound run has no fault counted: no conflict with both or none committed, no
// refusal without a conflict or with a wrong text, no lost, doubled or wrong row, no hang.
struct Findings {
    int postings = 0, conflicting = 0, committed = 0;
    // Refused postings of conflicts posted at once: the unit's failure text on a lock conflict, or
    // stopped before writing as the other's posting committed before this unit began.
    int refusedByLock = 0, refusedAsChangedAtOnce = 0;
    // Refused postings of conflicts posted one after the other: stopped before writing, since the
    // card's rows were saved after it opened (the other's posting committed before this unit began,
    // so no lock is met).
    int refusedAsChanged = 0, refusedByLockAfter = 0;
    int bothCommitted = 0;     // a conflict where both postings committed: one overwrote the other
    int noneCommitted = 0;     // a conflict where neither committed
    int refusedWithoutConflict = 0;
    int wrongTexts = 0;        // a posting whose texts shown are not those of its outcome
    int lockConflictsLogged = 0;
    int lost = 0, doubled = 0;
    int wrongEsnRows = 0, disagreeingRows = 0, wrongCards = 0, wrongLogs = 0;
    int hangs = 0;
    int atOnce = 0;                // postings of conflicts posted at once
    qint64 longestWait = 0;        // ms of the longest posting, lock waits included
    qint64 longestRefusedWait = 0; // of those refused
};

// The failure text a posting's unit shows when it fails.
const QString& failureText(Kind kind) { return kind == Kind::Card ? kCardSaveFailed : kRollbackMessage; }

// Sorts one step's answers into the findings and the per-key state.
void record(Findings& f, std::map<Key, KeyState>& keys, Step how, const Job (&jobs)[2], const Answer (&answers)[2]) {
    const bool conflict = how != Step::Apart;
    int committed = 0;
    for (int i = 0; i < 2; ++i) {
        const Answer& a = answers[i];
        const Job& job = jobs[i];
        f.longestWait = std::max(f.longestWait, a.ms);
        if (a.outcome == u"written") {
            ++committed;
            KeyState& k = keys[job.key];
            k.last = job;
            k.lastFigures = a.figures;
            if (job.kind == Kind::Card) {
                k.lastCardMarker = job.marker;
                ++k.cardsCommitted;
            }
            if (!a.shown.isEmpty())
                ++f.wrongTexts;
            continue;
        }
        f.longestRefusedWait = std::max(f.longestRefusedWait, a.ms);
        if (!conflict)
            ++f.refusedWithoutConflict;
        if (a.outcome == u"failed" && a.shown == QStringList{failureText(job.kind)})
            ++(how == Step::AtOnce ? f.refusedByLock : f.refusedByLockAfter);
        else if ((a.outcome == u"changed" || a.outcome == u"esnchanged") && a.shown.isEmpty())
            ++(how == Step::AtOnce ? f.refusedAsChangedAtOnce : f.refusedAsChanged);
        else {
            ++f.wrongTexts;
            out() << "  posting " << job.marker << ": " << a.outcome << " showing \"" << a.shown.join(u'|') << "\"\n";
        }
    }
    f.committed += committed;
    if (conflict && committed == 2)
        ++f.bothCommitted;
    if (conflict && committed == 0)
        ++f.noneCommitted;
}

// The demo enterprise of the year with as many employees as the postings share, in a database file
// of the embedded engine (the server opens it once this program has let it go).
void createEnterprise(const QString& path) {
    for (const QStringList& args :
         {QStringList{QStringLiteral("create-db"), QStringLiteral("--main"), path},
          QStringList{QStringLiteral("demo"), QStringLiteral("--main"), path, QStringLiteral("--employees"),
                      QString::number(kEmployees), QStringLiteral("--year"), QString::number(kYear)}}) {
        const CliRun run = runCliWith(args);
        if (run.code != 0)
            throw std::runtime_error(run.err.toStdString());
    }
}

// The employees' months the postings share: months of the demo whose card and ESN row exist.
std::vector<Key> chooseKeys(TDM& dm) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select k.idn, k.mes from zp_karta k join esn e on e.idn=k.idn and e.god=k.god"
                       " and e.mes=k.mes and e.rabotodat=k.rabotodat where k.god=? and k.rabotodat=?"
                       " and k.mes between ? and ? order by k.idn, k.mes"),
        {kYear, kEmployer, kMonths[0], kMonths[std::size(kMonths) - 1]});
    dm.Temp.close();
    std::vector<Key> keys;
    std::vector<int> employees;
    for (const fb::Row& r : t.rows) {
        const int idn = int(r[0].toInt());
        if (std::find(employees.begin(), employees.end(), idn) == employees.end()) {
            if (int(employees.size()) == kEmployees)
                break;
            employees.push_back(idn);
        }
        keys.push_back({idn, int(r[1].toInt())});
    }
    return keys;
}

qint64 countOf(TDM& dm, const QString& table, const Key& k) {
    const qint64 n = dm.Temp
                         .scalar(QStringLiteral("select count(*) from ") + table +
                                     QStringLiteral(" where idn=? and god=? and mes=? and rabotodat=?"),
                                 {k.idn, kYear, k.month, kEmployer})
                         .toInt();
    dm.Temp.close();
    return n;
}

// The month's ESN row's figures, as the postings report theirs; empty without a row.
QString storedFigures(TDM& dm, const Key& k) {
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select ") + kEsnFigureColumns +
                                             QStringLiteral(" from esn where idn=? and god=? and mes=? and rabotodat=?"),
                                         {k.idn, kYear, k.month, kEmployer});
    dm.Temp.close();
    if (t.rows.empty())
        return {};
    QStringList v;
    for (const fb::Value& x : t.rows[0])
        v << Money::fromDouble(x.toDouble()).toString(2);
    return v.join(u' ');
}

// What the card the row last came from computes now from its stored amounts: the salary card
// opened again (recomputed from its stored row and sources), or the social-tax card's computation
// over the row's amounts.
QString recomputedFigures(TDM& dm, const Key& k, Kind kind) {
    const CardKey key{k.idn, kYear, k.month, kEmployer};
    const OpenedCard c = openSalaryCard(dm, key);
    if (kind == Kind::Card)
        return figuresOf(card::esnGross(c.card), card::computePreview(c.card, c.sources).contributions);
    const esn::CardOpening o = esn::openCard(dm, k.idn, kYear, k.month, kEmployer);
    const esn::CardAmounts a = cardAmountsOf(o.stored.value_or(EsnMonthAmounts{}), o.deductions);
    return figuresOf(a.Vsego, esn::computeCard(a, o.earlier, o.earlierTax, c.sources.rates, kYear, k.month,
                                               c.sources.esnType)
                                  .contributions);
}

// The lock conflicts a workstation's error log holds, one a failed unit.
int lockConflictsIn(const QString& errorLog) {
    QFile f(errorLog);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains("update conflicts with concurrent update") || line.contains("lock time-out"))
            ++n;
    return n;
}

void check(TDM& dm, Findings& f, const std::map<Key, KeyState>& keys) {
    for (const auto& [k, s] : keys) {
        const QString where = QStringLiteral("  employee %1, month %2: ").arg(k.idn).arg(k.month);
        for (const char* table : {"zp_karta", "esn"}) {
            const qint64 n = countOf(dm, QString::fromLatin1(table), k);
            if (n != 1)
                out() << where << n << " rows of " << table << "\n";
            f.lost += n < 1 ? 1 : 0;
            f.doubled += n > 1 ? 1 : 0;
        }
        if (countOf(dm, QStringLiteral("zp_karta_log"), k) != s.cardLogBefore + s.cardsCommitted ||
            countOf(dm, QStringLiteral("esn_log"), k) != s.esnLogBefore + s.cardsCommitted) {
            out() << where << "the logs do not hold one row per committed salary card\n";
            ++f.wrongLogs;
        }
        if (!s.last)
            continue;
        const QString stored = storedFigures(dm, k);
        if (stored != s.lastFigures) {
            out() << where << "ESN holds " << stored << ", the last committed posting (" << s.last->marker
                  << ") wrote " << s.lastFigures << "\n";
            ++f.wrongEsnRows;
        }
        if (const QString computed = recomputedFigures(dm, k, s.last->kind); computed != stored) {
            out() << where << "ESN holds " << stored << ", its card computes " << computed << "\n";
            ++f.disagreeingRows;
        }
        if (s.lastCardMarker) {
            const double overtime = dm.Temp
                                        .scalar(QStringLiteral("select sverhur from zp_karta where idn=? and god=?"
                                                               " and mes=? and rabotodat=?"),
                                                {k.idn, kYear, k.month, kEmployer})
                                        .toDouble();
            dm.Temp.close();
            if (overtime != 100 + *s.lastCardMarker) {
                out() << where << "the card holds overtime " << overtime << ", the last committed card typed "
                      << 100 + *s.lastCardMarker << "\n";
                ++f.wrongCards;
            }
        }
    }
}

int run(const Options& o) {
    const QString server = qEnvironmentVariable("VELTRON_TEST_SERVER");
    if (server.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true") {
            out() << "two_workstations: VELTRON_TEST_SERVER is not set: CI must start a Firebird server\n";
            return 1;
        }
        out() << "two_workstations: skipped: no Firebird server configured (VELTRON_TEST_SERVER)\n";
        return kSkipped;
    }
    useServerForDatabases(server);
    QElapsedTimer clock;
    clock.start();
    TempHome home;
    const QString local = home.file(QStringLiteral("shared.fdb"));
    createEnterprise(local);
    const QString db = testDatabase(local);

    TDM dm;
    dm.openMain(db, testCredentials());
    const std::vector<Key> pool = chooseKeys(dm);
    if (pool.size() < 2) {
        out() << "two_workstations: the demo enterprise has no cards to post\n";
        return 1;
    }
    std::map<Key, KeyState> keys;
    for (const Key& k : pool) {
        KeyState& s = keys[k];
        s.cardLogBefore = countOf(dm, QStringLiteral("zp_karta_log"), k);
        s.esnLogBefore = countOf(dm, QStringLiteral("esn_log"), k);
    }

    // The steps: each posts twice, once on each workstation; half of them conflicts, of those half
    // posted at once and half one after the other.
    const int steps = o.postings / 2;
    std::vector<Step> plan(size_t(steps), Step::Apart);
    for (int i = 0; i < steps; i += 2)
        plan[size_t(i)] = i % 4 == 0 ? Step::AtOnce : Step::OneAfterTheOther;
    std::mt19937 random(o.seed);
    std::shuffle(plan.begin(), plan.end(), random);
    const auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
    // Salary cards are posted more often than the social-tax card is saved by hand.
    const auto kind = [&] { return pick(5) < 3 ? Kind::Card : Kind::Esn; };

    const QString self = QCoreApplication::applicationFilePath();
    for (const char* ws : {"A", "B"})
        QDir().mkpath(home.file(QString::fromLatin1(ws)));
    Child a(self, db, home.file(QStringLiteral("A"))), b(self, db, home.file(QStringLiteral("B")));
    Child* children[2] = {&a, &b};
    // A workstation that does not answer within the lock timeout and a margin for its work hangs.
    const int answerWithin = dm.lockTimeout() * 1000 + 30000;

    const qint64 setUp = clock.restart();
    Findings f;
    int marker = 0;
    for (int step = 0; step < steps; ++step) {
        const Step how = plan[size_t(step)];
        const bool conflict = how != Step::Apart;
        const Key first = pool[pick(pool.size())];
        Key second = first;
        while (!conflict && second.idn == first.idn)
            second = pool[pick(pool.size())];
        const Job jobs[2] = {{kind(), first, ++marker}, {kind(), second, ++marker}};
        for (int i = 0; i < 2; ++i)
            children[i]->send(QStringLiteral("open %1 %2 %3 %4")
                                  .arg(jobs[i].kind == Kind::Card ? QStringLiteral("card") : QStringLiteral("esn"))
                                  .arg(jobs[i].key.idn)
                                  .arg(jobs[i].key.month)
                                  .arg(jobs[i].marker));
        for (Child* c : children)
            if (c->line(answerWithin) != QStringLiteral("opened")) {
                out() << "two_workstations: a workstation did not open its card (step " << step << ")\n";
                return 1;
            }
        // Both have read their card: both post now, or one after the other in a random order (the
        // second's card was read before the first's posting committed). Answers are kept in the
        // order the postings were made.
        const int firstToPost = int(pick(2));
        const int order[2] = {firstToPost, 1 - firstToPost};
        Answer answers[2];
        const auto answer = [&](int i) {
            const std::optional<QString> line = children[order[i]]->line(answerWithin);
            if (line)
                answers[i] = parseAnswer(*line);
            return line.has_value();
        };
        bool answered = true;
        if (how == Step::OneAfterTheOther) {
            for (int i = 0; i < 2 && answered; ++i) {
                children[order[i]]->send(QStringLiteral("post"));
                answered = answer(i);
            }
        } else {
            for (int i : order)
                children[i]->send(QStringLiteral("post"));
            answered = answer(0) && answer(1);
        }
        if (!answered) {
            ++f.hangs;
            out() << "two_workstations: a posting did not come back within " << answerWithin << " ms\n";
            return 1;
        }
        f.postings += 2;
        f.conflicting += conflict ? 2 : 0;
        f.atOnce += how == Step::AtOnce ? 2 : 0;
        const Job ordered[2] = {jobs[order[0]], jobs[order[1]]};
        record(f, keys, how, ordered, answers);
    }
    for (Child* c : children)
        if (c->finish() != 0) {
            out() << "two_workstations: a workstation did not end cleanly\n";
            return 1;
        }
    for (const char* ws : {"A", "B"})
        f.lockConflictsLogged += lockConflictsIn(home.file(QString::fromLatin1(ws)) + QStringLiteral("/error_log.txt"));

    const qint64 posting = clock.restart();
    check(dm, f, keys);
    const qint64 timeout = qint64(dm.lockTimeout()) * 1000;
    if (f.longestWait >= timeout)
        ++f.hangs;
    const int refused = f.refusedByLock + f.refusedAsChangedAtOnce + f.refusedAsChanged + f.refusedByLockAfter;
    out() << "employees' months shared " << pool.size() << "\n"
          << "postings " << f.postings << ", conflicting " << f.conflicting << " (posted at once " << f.atOnce
          << ", one after the other " << f.conflicting - f.atOnce << "), committed " << f.committed << ", refused "
          << refused << "\n"
          << "  posted at once: refused by the lock conflict " << f.refusedByLock << ", as saved since opened "
          << f.refusedAsChangedAtOnce << "\n"
          << "  one after the other: refused as saved since opened " << f.refusedAsChanged
          << ", by a lock conflict " << f.refusedByLockAfter << "\n"
          << "  lock conflicts in the error logs " << f.lockConflictsLogged << ", postings showing a wrong text "
          << f.wrongTexts << "\n"
          << "conflicts with both committed " << f.bothCommitted << ", with none committed " << f.noneCommitted
          << ", refusals without a conflict " << f.refusedWithoutConflict << "\n"
          << "lost rows " << f.lost << ", doubled rows " << f.doubled << ", wrong ESN rows " << f.wrongEsnRows
          << ", ESN rows disagreeing with their card " << f.disagreeingRows << ", cards without their last posting "
          << f.wrongCards << ", months with wrong log rows " << f.wrongLogs << "\n"
          << "longest wait " << f.longestWait << " ms (of a refused posting " << f.longestRefusedWait
          << " ms; lock timeout " << timeout << " ms), hangs " << f.hangs << "\n"
          << "set-up " << setUp << " ms, postings " << posting << " ms, checks " << clock.elapsed() << " ms\n";
    out().flush();
    const bool sound = f.bothCommitted == 0 && f.noneCommitted == 0 && f.refusedWithoutConflict == 0 &&
                       f.wrongTexts == 0 && f.lockConflictsLogged == f.refusedByLock + f.refusedByLockAfter &&
                       f.lost == 0 && f.doubled == 0 && f.wrongEsnRows == 0 && f.disagreeingRows == 0 &&
                       f.wrongCards == 0 && f.wrongLogs == 0 && f.hangs == 0 && f.committed + refused == f.postings;
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == u"--child" && app.arguments().size() == 3) {
        useServerForDatabases(qEnvironmentVariable("VELTRON_TEST_SERVER"));
        return runChild(app.arguments()[2]);
    }
    Options o;
    if (!parse(app.arguments(), o)) {
        QTextStream(stderr) << "usage: two_workstations [--postings N] [--seed S]\n";
        return 2;
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        out() << "two_workstations: " << e.what() << "\n";
        return 1;
    }
}
