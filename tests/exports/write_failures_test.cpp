// Output files that the system will not let be written: a full disk, a file-size limit. The clerk
// reads the file the export was writing (never the temporary it was written under) and the
// system's reason; the error log holds it; the earlier file stays and nothing else is left; and
// no record is blamed: adding records never fails for want of disk, the table's commit does.

#include "exports/full_disk.h"
#include "support/dbf_reader.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include "core/logs.h"
#include "exports/dbf/file_set.h"
#include "exports/export_error.h"
#include "exports/folder_lock.h"
#include "exports/output_files.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using dbf::CodePage;
using dbf::Field;

const QList<Field> kFields = {Field::text("FAM", 200), Field::number("SUMMA", 12, 2)};

// Adds `count` records of about 214 bytes each; the test fails if any append throws, since a
// record is never what a failed write is about.
void fill(dbf::Writer& w, int count) {
    for (int i = 0; i < count; ++i)
        ASSERT_NO_THROW(w.append({{"FAM", QStringLiteral("Работник %1").arg(i)}, {"SUMMA", Money::fromRoubles(i)}}));
}

QString errorLog() {
    QFile f(errorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The ways an export writes a file, each given the target to write and the earlier file there.
struct WritePath {
    const char* what;
    QString file; // the target, in the folder given
    std::function<void(const QString& folder)> write;
};

const QList<WritePath>& writePaths() {
    static const QList<WritePath> paths = {
        {"one table", QStringLiteral("SZV.DBF"),
         [](const QString& folder) {
             dbf::Writer w = dbf::Writer::create(QDir(folder).filePath(QStringLiteral("SZV.DBF")), kFields, CodePage::Cp866);
             fill(w, 400);
             w.commit();
         }},
        {"a set of tables, the first one large", QStringLiteral("SZV.DBF"),
         [](const QString& folder) {
             dbf::FileSet set;
             dbf::Writer& large = set.add(dbf::Writer::create(QDir(folder).filePath(QStringLiteral("SZV.DBF")),
                                                              kFields, CodePage::Cp866));
             dbf::Writer& small = set.add(dbf::Writer::create(QDir(folder).filePath(QStringLiteral("LIST.DBF")),
                                                              kFields, CodePage::Cp866));
             fill(small, 1);
             fill(large, 400);
             set.commit();
         }},
        {"a file of bytes (XML)", QStringLiteral("8640001_1.xml"),
         [](const QString& folder) {
             const exports::FolderLock held(folder);
             const QString target = QDir(folder).filePath(QStringLiteral("8640001_1.xml"));
             exports::moveIntoPlace({{exports::writeTemporaryBeside(target, QByteArray(100000, 'x')), target}});
         }},
    };
    return paths;
}

// Writes the earlier file of the path's name, then runs the path with `refuse` in force, and
// checks what the clerk and the log are told and what the folder holds. `reason` is what the
// message must say after the file's name.
void expectRefused(const WritePath& p, const QString& folder, const std::function<void()>& refuse,
                   const std::function<void()>& allow, const QString& reason) {
    SCOPED_TRACE(p.what);
    const QString target = QDir(folder).filePath(p.file);
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier file");
    }
    const QStringList before = dbfread::filesIn(folder);
    fulldisk::StderrCapture stderrText;
    refuse();
    QString message;
    try {
        p.write(folder);
    } catch (const ExportError& e) {
        message = e.message();
    }
    allow();
    EXPECT_EQ(message, QStringLiteral("Не удалось записать файл ") + target + QStringLiteral(": ") + reason);
    EXPECT_FALSE(message.contains(u'~')) << "a temporary named";
    EXPECT_TRUE(errorLog().contains(message)) << errorLog().toStdString();
    // The library no longer prints its own words; they are in the log's detail.
    EXPECT_FALSE(stderrText.text().contains(QStringLiteral("Failure writing")));
    EXPECT_EQ(dbfread::bytesOf(target), QByteArray("earlier file"));
    EXPECT_EQ(dbfread::filesIn(folder), before);
}

TEST(WriteFailures, AFileTooLargeForTheSystemNamesTheTargetAndTheSystemsReason) {
    for (const WritePath& p : writePaths()) {
        TempHome home;
        QTemporaryDir dir;
        std::unique_ptr<fulldisk::FileSizeLimit> limit;
        expectRefused(
            p, dir.path(), [&] { limit = std::make_unique<fulldisk::FileSizeLimit>(16384); }, [&] { limit.reset(); },
            systemReasonText(EFBIG));
    }
}

TEST(WriteFailures, AFullDiskIsSaidToBeFull) {
    fulldisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.whyNot().toStdString();
    for (const WritePath& p : writePaths()) {
        TempHome home;
        const QString folder = QDir(disk.path()).filePath(QString::fromLatin1(p.what).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The folder is held before the disk fills: its lock file needs a block of its own.
        const exports::FolderLock held(folder);
        expectRefused(
            p, folder, [&] { ASSERT_TRUE(disk.fill()); },
            [&] { QFile::remove(QDir(disk.path()).filePath(QStringLiteral(".filler"))); },
            QStringLiteral("на диске нет места"));
    }
}

TEST(WriteFailures, TheReasonIsSaidInTheClerksWords) {
    EXPECT_EQ(systemReasonText(0), QString());
    EXPECT_EQ(systemReasonText(ENOSPC), QStringLiteral("на диске нет места"));
    EXPECT_EQ(systemReasonText(EDQUOT), QStringLiteral("исчерпана дисковая квота"));
    EXPECT_EQ(systemReasonText(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
}

} // namespace
