// The tables of one filing move into place together: a failure anywhere leaves the previous set.

#include "support/dbf_reader.h"
#include "support/qt_printers.h"

#include "exports/dbf/file_set.h"
#include "exports/export_error.h"

#include <QTemporaryDir>

namespace {

using dbf::CodePage;
using dbf::Field;

// Both tables share the NOMER column, so one filing puts one row into each table.
const QList<Field> kPeople = {Field::text("FAM", 20), Field::number("NOMER", 5)};
const QList<Field> kPay = {Field::number("NOMER", 5), Field::number("SUMMA", 8, 2)};

// Writes one filing: people and their pay, `amount` each.
void writeSet(const QString& folder, const QString& surname, Money amount) {
    // The set owns both writers. The tests below expect the set to replace both tables together at
    // commit, or leave both as they were.
    dbf::FileSet set;
    dbf::Writer& people =
        set.add(dbf::Writer::create(folder + QStringLiteral("/PEOPLE.DBF"), kPeople, CodePage::Cp866));
    dbf::Writer& pay =
        set.add(dbf::Writer::create(folder + QStringLiteral("/PAY.DBF"), kPay, CodePage::Cp866));
    people.append({{"FAM", surname}, {"NOMER", 1}});
    pay.append({{"NOMER", 1}, {"SUMMA", amount}});
    // This is the step that puts the filing in the folder. The first test checks that both files
    // carry the second call's values afterwards.
    set.commit();
}

TEST(DbfFileSet, EveryTableOfTheSetIsReplaced) {
    QTemporaryDir dir;
    // Two filings go into the same folder, so the second one must replace both tables of the
    // first.
    writeSet(dir.path(), QStringLiteral("Прежний"), Money::fromRoubles(100));
    writeSet(dir.path(), QStringLiteral("Новый"), Money::fromRoubles(200));

    EXPECT_EQ(dbfread::read(dir.filePath("PEOPLE.DBF")).record(0)[u"FAM"].toString(),
              QStringLiteral("Новый"));
    // raw gives the field's text as stored. 200 roubles in an 8-wide field with 2 decimals is
    // right-aligned as "  200.00".
    EXPECT_EQ(dbfread::read(dir.filePath("PAY.DBF")).raw(0, QStringLiteral("SUMMA")),
              QStringLiteral("  200.00"));
    // Only the two tables remain, so commit leaves no other files beside them.
    EXPECT_EQ(dbfread::filesIn(dir.path()),
              (QStringList{QStringLiteral("PAY.DBF"), QStringLiteral("PEOPLE.DBF")}));
}

TEST(DbfFileSet, AFailureInALaterTableLeavesThePreviousSet) {
    // Where the second table fails: a value while the set is written, or its move into place
    // (its name taken by a folder), after the first table has already moved.
    enum class Failure { ValueInSecondTable, SecondTableCannotMove };
    for (Failure failure : {Failure::ValueInSecondTable, Failure::SecondTableCannotMove}) {
        // Failures are tagged with the case's enum number: 0 for the value, 1 for the move.
        SCOPED_TRACE(int(failure));
        QTemporaryDir dir;
        const QString people = dir.filePath(QStringLiteral("PEOPLE.DBF"));
        const QString pay = dir.filePath(QStringLiteral("PAY.DBF"));
        writeSet(dir.path(), QStringLiteral("Прежний"), Money::fromRoubles(100));
        // PAY.DBF is swapped for a folder that holds "inside". The second table's move can then
        // not take that name, while PEOPLE.DBF can still move.
        if (failure == Failure::SecondTableCannotMove) {
            ASSERT_TRUE(QFile::remove(pay));
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("PAY.DBF/inside")));
        }
        // These snapshots are taken before the failing attempt, so the checks below compare
        // against the set as it stood.
        const QStringList filesBefore = dbfread::filesIn(dir.path());
        const QByteArray peopleBefore = dbfread::bytesOf(people);
        const QByteArray payBefore = dbfread::bytesOf(pay);

        try {
            dbf::FileSet set;
            dbf::Writer& p = set.add(dbf::Writer::create(people, kPeople, CodePage::Cp866));
            dbf::Writer& s = set.add(dbf::Writer::create(pay, kPay, CodePage::Cp866));
            p.append({{"FAM", u"Новый"}, {"NOMER", 1}});
            // One million roubles needs "1000000.00", ten characters in SUMMA's eight, so append
            // throws before commit. 200 fits, so that case fails only in the move.
            s.append({{"NOMER", 1},
                      {"SUMMA", failure == Failure::ValueInSecondTable ? Money::fromRoubles(1000000)
                                                                       : Money::fromRoubles(200)}});
            set.commit();
            // This line is reached only if neither failure threw.
            ADD_FAILURE() << "committed";
        } catch (const ExportError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }

        // After either failure the folder must match the snapshots, including PEOPLE.DBF, which
        // had already moved in the second case.
        EXPECT_EQ(dbfread::filesIn(dir.path()), filesBefore);
        EXPECT_EQ(dbfread::bytesOf(people), peopleBefore);
        EXPECT_EQ(dbfread::bytesOf(pay), payBefore);
        EXPECT_EQ(dbfread::read(people).record(0)[u"FAM"].toString(), QStringLiteral("Прежний"));
    }
}

TEST(DbfFileSet, ATableTwiceInOneSetIsRefused) {
    QTemporaryDir dir;
    dbf::FileSet set;
    set.add(dbf::Writer::create(dir.filePath("PAY.DBF"), kPay, CodePage::Cp866));
    // Adding a second writer for a path already in the set throws at add.
    EXPECT_THROW(set.add(dbf::Writer::create(dir.filePath("PAY.DBF"), kPay, CodePage::Cp866)), ExportError);
}

} // namespace
