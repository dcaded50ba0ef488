// A set of output files moved into place survives its writer being killed at any step: whoever
// next takes the folder finds the earlier set or the new set, every file whole, and no hidden
// file left. The writers here are real child processes (fork), killed with SIGKILL just before
// their k-th rename or unlink, for every k until one runs to its end; the recovery is killed the
// same way, at each of its steps in turn.

#include "payroll/bank_fixture.h"
#include "support/dbf_reader.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include "exports/export_error.h"
#include "exports/folder_lock.h"
#include "exports/move_journal.h"
#include "exports/output_files.h"
#include "payroll/bank/bank_register_export.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <csignal>
#include <functional>
#include <map>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How many more renames and unlinks this process may make before it is killed; -1: no limit.
std::atomic<int> g_stepsLeft{-1};

void stepTaken() {
    if (g_stepsLeft.load() >= 0 && g_stepsLeft.fetch_sub(1) == 0)
        ::raise(SIGKILL);
}

// Calls that fail (EIO) as a full or broken disk fails them: renames onto a name holding one of
// `renamesOnto`, after the first `renamesLetPass` of them; unlinks of a name holding one of
// `unlinksOf`.
struct Faults {
    std::vector<std::string> renamesOnto;
    int renamesLetPass = 0;
    std::vector<std::string> unlinksOf;
};
Faults g_faults;

bool named(const char* path, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        if (std::strstr(path, part.c_str()))
            return true;
    return false;
}

} // namespace

// Every rename and unlink of the process (ours, and Qt's removing files) passes here first: the
// moments a writer can be killed at that change what the folder holds.
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    stepTaken();
    if (named(to, g_faults.renamesOnto) && g_faults.renamesLetPass-- <= 0) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

extern "C" int unlink(const char* path) noexcept {
    static const auto real = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "unlink"));
    stepTaken();
    if (named(path, g_faults.unlinksOf)) {
        errno = EIO;
        return -1;
    }
    return real(path);
}

namespace {

using Files = std::map<QString, QByteArray>; // by path relative to the test's folder

// What the folders hold: visible files by content, and hidden ones by name.
struct Seen {
    Files files;
    QStringList hidden;
};

Seen look(const QString& root) {
    Seen seen;
    const QDir top(root);
    for (const QString& sub : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo& f : QDir(top.filePath(sub)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString relative = sub + u'/' + f.fileName();
            if (f.fileName().startsWith(u'.')) {
                seen.hidden.append(relative);
                continue;
            }
            QFile file(f.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(relative);
            seen.files[relative] = file.readAll();
        }
    return seen;
}

void put(const QString& root, const Files& files) {
    for (const auto& [relative, bytes] : files) {
        QFile file(QDir(root).filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(relative);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

QStringList foldersOf(const QString& root, const Files& files) {
    QStringList folders;
    for (const auto& [relative, bytes] : files) {
        const QString folder = QFileInfo(QDir(root).filePath(relative)).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

// The writer: the new set through the layer, as every export writes it.
void writeSet(const QString& root, const Files& fresh) {
    const exports::FolderLock held(foldersOf(root, fresh));
    QList<exports::PendingFile> pending;
    for (const auto& [relative, bytes] : fresh) {
        const QString target = QDir(root).filePath(relative);
        pending.append({exports::writeTemporaryBeside(target, bytes), target});
    }
    exports::moveIntoPlace(pending);
}

// Runs `work` in a child process killed before its step `steps` (counted from 0); true when it
// was killed, false when it ran to its end.
bool killedAt(int steps, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        g_stepsLeft = steps;
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, status " << status;
    return false;
}

struct Layout {
    const char* name;
    Files earlier, fresh;
    QString recoverFrom; // the folder whose next writer recovers
};

QByteArray bytes(const char* text) {
    return QByteArray(text);
}

// An earlier set and a new one; a file new to the set, and one the new set no longer has (it
// stays, being no file of the move).
const Layout kLayouts[] = {
    {"one folder",
     {{"out/PEOPLE.DBF", bytes("earlier people")}, {"out/PAY.DBF", bytes("earlier pay")}, {"out/OLD.TXT", bytes("kept")}},
     {{"out/PEOPLE.DBF", bytes("new people, longer")}, {"out/PAY.DBF", bytes("new pay")}, {"out/ADDED.TXT", bytes("added")}},
     QStringLiteral("out")},
    {"two folders, recovered from the second",
     {{"a/EXCHANGE.XML", bytes("earlier exchange")}, {"b/HEADER.XML", bytes("earlier header")}},
     {{"a/EXCHANGE.XML", bytes("new exchange")}, {"b/HEADER.XML", bytes("new header")}},
     QStringLiteral("b")},
};

// Which set the folders hold now; fails the test on a mixture or a cut file.
enum class Holds { Earlier, Fresh };
Holds wholeSet(const Seen& seen, const Layout& layout) {
    Files earlier = layout.earlier, fresh = layout.earlier;
    for (const auto& [relative, b] : layout.fresh)
        fresh[relative] = b;
    if (seen.files == fresh)
        return Holds::Fresh;
    EXPECT_EQ(seen.files, earlier) << "neither the earlier set nor the new one";
    return Holds::Earlier;
}

// The folders of a test, the earlier set in them, and the writer killed before its step `steps`;
// true when it was killed.
bool killedWriter(const QString& root, const Layout& layout, int steps) {
    for (const QString& f : foldersOf(root, layout.fresh) + foldersOf(root, layout.earlier))
        EXPECT_TRUE(QDir().mkpath(f));
    put(root, layout.earlier);
    return killedAt(steps, [&] { writeSet(root, layout.fresh); });
}

// The journal has its name (its pointers alone decide nothing: they are written first).
bool journalStands(const QString& root, const Layout& layout) {
    bool stands = false;
    for (const QString& f : foldersOf(root, layout.fresh))
        stands = stands || QFileInfo::exists(exports::journal::journalPath(f));
    return stands;
}

// Hidden files left once a writer of every folder of the set has been: a folder of a set
// killed before its journal keeps its dead temporaries until its own next writer.
QStringList hiddenOnceAllTaken(const QString& root, const Layout& layout) {
    { const exports::FolderLock all(foldersOf(root, layout.fresh)); }
    return look(root).hidden;
}

TEST(MoveRecovery, AWriterKilledAtAnyStepLeavesOneWholeSet) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        bool journalSeen = false;
        int steps = 0;
        for (;; ++steps) {
            SCOPED_TRACE(steps);
            QTemporaryDir root;
            const bool killed = killedWriter(root.path(), layout, steps);
            // Once the journal has its name the moves are decided: recovery finishes them.
            const bool pending = journalStands(root.path(), layout);
            journalSeen = journalSeen || pending;
            { const exports::FolderLock next(QDir(root.path()).filePath(layout.recoverFrom)); }
            const Holds holds = wholeSet(look(root.path()), layout);
            EXPECT_EQ(hiddenOnceAllTaken(root.path(), layout), QStringList()) << "left after recovery";
            if (!killed) {
                EXPECT_EQ(holds, Holds::Fresh);
                break;
            }
            if (pending) {
                EXPECT_EQ(holds, Holds::Fresh) << "a whole journal must roll forward";
            }
        }
        EXPECT_TRUE(journalSeen) << "no kill left a journal to recover";
        EXPECT_GT(steps, 4) << "the writer was never killed between its renames";
    }
}

TEST(MoveRecovery, ARecoveryKilledAtAnyStepIsRecoveredAgain) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        int journals = 0;
        // Writers killed with a journal standing: the states recovery has work to do in.
        for (int writerSteps = 0;; ++writerSteps) {
            SCOPED_TRACE(writerSteps);
            {
                QTemporaryDir root;
                if (!killedWriter(root.path(), layout, writerSteps))
                    break;
                if (!journalStands(root.path(), layout))
                    continue;
            }
            ++journals;
            for (int steps = 0;; ++steps) {
                SCOPED_TRACE(steps);
                QTemporaryDir root;
                ASSERT_TRUE(killedWriter(root.path(), layout, writerSteps));
                const QString from = QDir(root.path()).filePath(layout.recoverFrom);
                const bool killed = killedAt(steps, [&] { const exports::FolderLock recovering(from); });
                { const exports::FolderLock next(from); }
                EXPECT_EQ(wholeSet(look(root.path()), layout), Holds::Fresh);
                EXPECT_EQ(hiddenOnceAllTaken(root.path(), layout), QStringList());
                if (!killed)
                    break;
            }
        }
        EXPECT_GT(journals, 2);
    }
}

TEST(MoveRecovery, AMoveThatFailsHalfwayPutsTheEarlierSetBack) {
    // The second target's name is taken by a folder: the first file has already moved by then.
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("out/B.TXT/inside"))));
    put(root.path(), {{"out/A.TXT", bytes("earlier a")}});
    const QString out = root.filePath(QStringLiteral("out"));
    {
        const exports::FolderLock held(out);
        const QList<exports::PendingFile> files = {
            {exports::writeTemporaryBeside(out + QStringLiteral("/A.TXT"), "new a"), out + QStringLiteral("/A.TXT")},
            {exports::writeTemporaryBeside(out + QStringLiteral("/B.TXT"), "new b"), out + QStringLiteral("/B.TXT")}};
        EXPECT_THROW(exports::moveIntoPlace(files), ExportError);
    }
    const Seen seen = look(root.path());
    EXPECT_EQ(seen.files, (Files{{"out/A.TXT", bytes("earlier a")}}));
    EXPECT_EQ(seen.hidden, QStringList());
}

TEST(MoveRecovery, ATemporaryNeedsItsFolderHeldUnderAnySpelling) {
    // Unheld, the next writer's recovery would take it for a dead writer's and remove it. Held
    // under one spelling, the folder is held under all: a second lock file object on the same
    // file would wait on this process itself.
    QTemporaryDir root, elsewhere;
    const QString link = elsewhere.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(root.path(), link));
    EXPECT_THROW(exports::writeTemporaryBeside(root.filePath(QStringLiteral("A.TXT")), "a"), std::logic_error);
    const exports::FolderLock held(root.path() + QStringLiteral("/./"));
    EXPECT_TRUE(exports::holdsFolder(link));
    EXPECT_NO_THROW({ const exports::FolderLock again(link); }); // else: "busy" after the wait
    EXPECT_TRUE(exports::holdsFolder(root.path())) << "the second holder's release freed the first one's hold";
    EXPECT_NO_THROW(exports::discardFile(exports::writeTemporaryBeside(link + QStringLiteral("/A.TXT"), "a")));
}

TEST(MoveRecovery, ASecondWriterWaitsForTheFirst) {
    // The first writer (a child) holds the folder while it writes a set slowly; the second must
    // find the first one's set complete when it gets in.
    QTemporaryDir root;
    const QString out = root.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        {
            const exports::FolderLock held(out);
            ::close(ready[0]);
            ::write(ready[1], "x", 1);
            const QString a = out + QStringLiteral("/A.TXT"), b = out + QStringLiteral("/B.TXT");
            const QString ta = exports::writeTemporaryBeside(a, "first a");
            ::usleep(300000);
            exports::moveIntoPlace({{ta, a}, {exports::writeTemporaryBeside(b, "first b"), b}});
        }
        ::_exit(0);
    }
    char c = 0;
    ::close(ready[1]);
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
        const exports::FolderLock second(out);
        EXPECT_EQ(look(root.path()).files,
                  (Files{{"out/A.TXT", bytes("first a")}, {"out/B.TXT", bytes("first b")}}));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MoveRecovery, ALockFileAKilledWriterLeftEmptyIsTakenOver) {
    // Killed between creating its lock file and writing its process into it, a writer leaves a
    // lock that names nobody: the next writer takes the folder at once, not after the stale time.
    QTemporaryDir root;
    const QString lock = root.filePath(QStringLiteral(".veltron.lock"));
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    ASSERT_TRUE(empty.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
    empty.close();
    EXPECT_NO_THROW({ const exports::FolderLock next(root.path()); }); // else "busy" after the wait
}

TEST(MoveRecovery, AConditionalMoveWaitsOnItsCondition) {
    // Killed after the journal, before complete(): the settle function decides, and a folder
    // whose decision nobody can make is refused rather than guessed.
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed);
        QTemporaryDir root;
        const QString out = root.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(out));
        put(root.path(), {{"out/R1.DBF", bytes("earlier register")}});
        ASSERT_TRUE(killedAt(1 << 20, [&] {
            const exports::FolderLock held(out);
            const QString target = out + QStringLiteral("/R2.DBF");
            exports::PreparedMove move({{exports::writeTemporaryBeside(target, "register 2"), target}},
                                       {QStringLiteral("counter=2"), QStringLiteral("реестр 2")});
            ::raise(SIGKILL);
        }));
        EXPECT_THROW(exports::FolderLock{out}, ExportError);
        QString asked;
        {
            const exports::FolderLock next(out, [&](const QString& condition) {
                asked = condition;
                return committed;
            });
        }
        EXPECT_EQ(asked, QStringLiteral("counter=2"));
        Files expected{{"out/R1.DBF", bytes("earlier register")}};
        if (committed)
            expected["out/R2.DBF"] = bytes("register 2");
        const Seen seen = look(root.path());
        EXPECT_EQ(seen.files, expected);
        EXPECT_EQ(seen.hidden, QStringList());
    }
}

} // namespace

// The bank register moves only once its unit commits. The two states a kill can leave between
// them are made here by failing disk calls: the journal waiting on the counter with the unit
// committed, and with it not.
class BankRegisterMove : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm = db.dm();
    QString out = db.home().file(QStringLiteral("1"));

    void SetUp() override { bankfix::fill(dm); }
    void TearDown() override { g_faults = {}; }

    bank::RegisterExportResult exportDocument() {
        bank::RegisterExportRequest r;
        r.employer = 1;
        r.description = bankfix::description();
        r.order.number = QStringLiteral("17");
        r.order.date = QDate(2012, 4, 6);
        r.outDir = out;
        return bank::writeBankRegister(dm, r);
    }
    int counter() {
        return int(dm.Temp.scalar(QStringLiteral("select sb_nomer_file from rabotodat where idn=1")).toInt());
    }
    int marked() {
        return int(dm.Temp.scalar(QStringLiteral("select count(*) from sberbank where rabotodat=1 and plat_nom=17")).toInt());
    }
    QStringList visible() { return QDir(out).entryList(QDir::Files, QDir::Name); }
    QStringList hidden() {
        QStringList all = dbfread::filesIn(out);
        all.removeIf([](const QString& name) { return !name.startsWith(u'.'); });
        return all;
    }
};

TEST_F(BankRegisterMove, ACommittedRegisterKilledBeforeItsMoveIsPutInPlaceByTheNextExport) {
    // Counter 6 in the fixture. The journal's second write (forward, after the commit) fails:
    // the process stands as one killed between its commit and its move.
    g_faults.renamesOnto = {".veltron-moves"};
    g_faults.renamesLetPass = 1;
    EXPECT_FALSE(exportDocument().ok());
    g_faults = {};
    ASSERT_EQ(counter(), 7);
    EXPECT_EQ(visible(), QStringList());
    ASSERT_TRUE(exports::journal::pending(out));

    const bank::RegisterExportResult again = exportDocument();
    ASSERT_TRUE(again.ok()) << again.file.error.toStdString();
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(visible(), (QStringList{QStringLiteral("b734127007.dbf"), QStringLiteral("b734127008.dbf")}));
    EXPECT_EQ(dbfread::read(out + QStringLiteral("/b734127007.dbf")).count(),
              dbfread::read(out + QStringLiteral("/b734127008.dbf")).count());
    EXPECT_EQ(hidden(), QStringList());
}

TEST_F(BankRegisterMove, ARegisterWhoseUnitDidNotCommitIsDiscardedWhenThePageSettlesTheFolder) {
    // The unit fails, and the journal and the temporary cannot be removed after it: the state of
    // a process killed between writing its journal and committing.
    dm.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("create exception e_no_marks \"marking refused\"")); });
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("create trigger t_no_marks for sberbank before update as begin exception e_no_marks; end"));
    });
    g_faults.unlinksOf = {".veltron-moves", ".~b73"};
    EXPECT_FALSE(exportDocument().ok());
    g_faults = {};
    ASSERT_TRUE(exports::journal::pending(out));
    ASSERT_FALSE(hidden().filter(QStringLiteral(".~b73")).isEmpty());

    EXPECT_EQ(bank::settleRegisterFolder(dm, out), QString());
    EXPECT_EQ(counter(), 6);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(visible(), QStringList());
    EXPECT_EQ(hidden(), QStringList());
}
