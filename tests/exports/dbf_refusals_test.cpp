// What the DBF layer refuses to write, and what it leaves behind when it does: a value that
// does not fit stops the export with a message naming the field and the value, and the table
// already in the folder stays as it was.

#include "support/dbf_reader.h"
#include "support/qt_printers.h"

#include "exports/dbf/writer.h"
#include "exports/export_error.h"

#include <QTemporaryDir>

#include <limits>

namespace {

using dbf::CodePage;
using dbf::Field;

// FAM holds 10 characters, and SUMMA has width 7 with 2 decimals, so "9999.99" is the widest it
// can take. DATA is a date and PRIZN a logical.
const QList<Field> kFields = {Field::text("FAM", 10), Field::number("SUMMA", 7, 2), Field::date("DATA"),
                              Field::logical("PRIZN")};

struct Refusal {
    const char* what;
    dbf::Record record;
    QStringList named; // what the message must name for the clerk to find the value
};

// Each case names the field and, where it can be shown, the value. The percent sign in "50%3" must
// appear in the message as written. 123456700 units is 12345.67, eight characters against SUMMA's
// seven.
const Refusal kRefusals[] = {
    {"text longer than its field", {{"FAM", u"Константинопольская"}}, {"FAM", "Константинопольская"}},
    {"text with a percent sign", {{"FAM", u"Скидка 50%3 процента"}}, {"FAM", "Скидка 50%3 процента"}},
    {"number wider than its field", {{"SUMMA", Money::fromUnits(123456700)}}, {"SUMMA", "12345.67"}},
    {"letter the code page lacks", {{"FAM", u"Müller"}}, {"FAM", "Müller", "CP866"}},
    {"line break in a text", {{"FAM", u"Иван\nПётр"}}, {"FAM"}},
    {"text in a number field", {{"SUMMA", u"сто"}}, {"SUMMA", "сто"}},
    {"number in a date field", {{"DATA", 20120101}}, {"DATA", "20120101"}},
    {"not a number", {{"SUMMA", std::numeric_limits<double>::quiet_NaN()}}, {"SUMMA"}},
    {"field the table lacks", {{"OTCH", u"Петрович"}}, {"OTCH"}},
};

TEST(DbfRefusals, AValueThatDoesNotFitStopsTheExportAndLeavesThePreviousTable) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SPV.DBF"));
        {
            // The previous table is written and committed in its own block, so its writer is gone
            // before rewrite opens the same path.
            dbf::Writer previous = dbf::Writer::create(path, kFields, CodePage::Cp866);
            previous.append({{"FAM", u"Прежний"}});
            previous.commit();
        }
        const QByteArray before = dbfread::bytesOf(path);

        try {
            // The first append is valid; the second must throw. The writer is never committed, and
            // the file must keep its earlier bytes.
            dbf::Writer w = dbf::Writer::rewrite(path, kFields, CodePage::Cp866);
            w.append({{"FAM", u"Новый"}});
            w.append(r.record);
            // This line is reached only if the refused record was accepted.
            ADD_FAILURE() << "written";
        } catch (const ExportError& e) {
            for (const QString& name : r.named)
                EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
        }
        EXPECT_EQ(dbfread::bytesOf(path), before);
        // Only SPV.DBF is in the folder, so the refused rewrite left no side file.
        EXPECT_EQ(dbfread::filesIn(dir.path()), QStringList{QStringLiteral("SPV.DBF")});
    }
}

TEST(DbfRefusals, ALongTextIsCutOnlyWhenAskedAndThenWithAWarning) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.dbf"));
    dbf::Writer w = dbf::Writer::create(path, kFields, CodePage::Cp1251);
    // Under CutWithWarning a text longer than its field is cut to the field width, and one warning
    // is recorded. Without this setting, the test above expects a throw.
    w.setLongTexts(dbf::LongTexts::CutWithWarning);
    w.append({{"FAM", u"Константинопольская"}});
    w.append({{"FAM", u"Короткая   "}}); // trailing blanks are padding, not length
    // A cut amount would be a wrong amount: numbers are refused even so.
    EXPECT_THROW(w.append({{"SUMMA", Money::fromUnits(123456700)}}), ExportError);
    // Commit still succeeds after the refused number, and the refused record is not written: the
    // table holds two records.
    w.commit();

    ASSERT_EQ(w.warnings().size(), 1);
    EXPECT_TRUE(w.warnings()[0].contains(QStringLiteral("FAM")));
    EXPECT_TRUE(w.warnings()[0].contains(QStringLiteral("Константинопольская")));
    const dbfread::Table t = dbfread::read(path);
    ASSERT_EQ(t.count(), 2);
    // "Константинопольская" is cut to FAM's first 10 characters.
    EXPECT_EQ(t.record(0)[u"FAM"].toString(), QStringLiteral("Константин"));
    EXPECT_EQ(t.record(1)[u"FAM"].toString(), QStringLiteral("Короткая"));
}

TEST(DbfRefusals, ACommittedTableTakesNoMoreRecords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("done.dbf"));
    dbf::Writer w = dbf::Writer::create(path, kFields, CodePage::Cp866);
    w.append({{"FAM", u"Один"}});
    w.commit();
    // After commit, both another append and a second commit throw. The file keeps its one record.
    EXPECT_THROW(w.append({{"FAM", u"Лишний"}}), ExportError);
    EXPECT_THROW(w.commit(), ExportError);
    EXPECT_EQ(dbfread::read(path).count(), 1);
}

// Each case breaks one rule. Names must be at most ten characters, not Cyrillic, and unique
// ignoring case. Text widths run from 1 to 254, number widths up to 20 with room for the point and
// decimals, and dates are 8 wide. At least one field is required.
TEST(DbfRefusals, ATableThatDBaseCannotHoldIsRefusedBeforeAnyFileIsMade) {
    const struct {
        const char* what;
        QList<Field> fields;
        QString named;
    } cases[] = {
        {"name of eleven characters", {Field::text("ABCDEFGHIJK", 5)}, "ABCDEFGHIJK"},
        {"Cyrillic name", {Field::text("ФАМ", 5)}, "ФАМ"},
        {"same name twice", {Field::text("FAM", 5), Field::number("fam", 5)}, "fam"},
        {"text wider than 254", {Field::text("FAM", 255)}, "FAM"},
        {"empty text field", {Field::text("FAM", 0)}, "FAM"},
        {"number wider than 20", {Field::number("SUMMA", 21, 2)}, "SUMMA"},
        {"decimals leave no room for the point", {Field::number("SUMMA", 5, 4)}, "SUMMA"},
        {"date of another width", {{"DATA", dbf::FieldType::Date, 10, 0}}, "DATA"},
        {"no fields", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        try {
            dbf::Writer::create(dir.filePath(QStringLiteral("bad.dbf")), c.fields, CodePage::Cp866);
            ADD_FAILURE() << "created";
        } catch (const ExportError& e) {
            // For "no fields" the named text is empty, so this check always holds and only the
            // throw is tested.
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        // The folder stays empty, so the layer refuses the table before making any file.
        EXPECT_TRUE(dbfread::filesIn(dir.path()).isEmpty());
    }
}

} // namespace
