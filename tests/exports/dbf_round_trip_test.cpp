// Tables written by the DBF layer and read back by dbfread: every field type, both code pages
// with their language-driver byte, numbers in any C locale.

#include "support/dbf_reader.h"
#include "support/qt_printers.h"

#include "exports/dbf/writer.h"

#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

using dbf::CodePage;
using dbf::Field;

// Each case gives the code page, the byte the header must carry at offset 29, and the encoding
// name dbfread reports for that byte.
struct CodePageCase {
    CodePage codePage;
    int ldid;
    const char* encoding; // as dbfread names what the byte says
};

// This suite runs once for each code page listed in the instantiation below.
class DbfCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(DbfCodePages, EveryFieldTypeReadsBackWithTheRightLetters) {
    const CodePageCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SPV.DBF"));
    // The name holds Ё, Щ, a hyphen, a comma and №. The test expects both code pages to carry all
    // of them back unchanged.
    const QString name = QStringLiteral("Ёлкина-Щукина Наталья, № 5");

    dbf::Writer w =
        dbf::Writer::create(path,
                            {Field::text("FAM", 30), Field::number("SUMMA", 12, 2), Field::number("KOL", 5),
                             Field::date("DATA"), Field::logical("PRIZN")},
                            c.codePage);
    // A fixed header date lets the test check the header's date as 2013, 1, 15.
    w.setHeaderDate(QDate(2013, 1, 15));
    w.append({{"FAM", name},
              {"SUMMA", Money::fromUnits(12345000)},
              {"KOL", 42},
              {"DATA", QDate(2012, 2, 29)},
              {"PRIZN", true}});
    // Field names are matched ignoring case here. The record gives an empty text, a negative
    // amount and an invalid QDate for an empty date, and leaves KOL out.
    w.append({{"fam", u""}, {"summa", Money::fromUnits(-72500)}, {"DATA", QDate()}, {"PRIZN", false}});
    // Only FAM is given, so every other field is left empty and read back as null.
    w.append({{"FAM", u"Пусто"}});
    w.commit();

    const QByteArray bytes = dbfread::bytesOf(path);
    ASSERT_GT(bytes.size(), 32);
    // Byte 29 of the header holds the language-driver byte: 38 for CP866 and 201 for CP1251, per
    // the instantiation.
    EXPECT_EQ(quint8(bytes[29]), c.ldid);

    const dbfread::Table t = dbfread::read(path);
    EXPECT_EQ(t.ldid(), c.ldid);
    EXPECT_EQ(t.encoding(), QString::fromLatin1(c.encoding));
    EXPECT_EQ(t.json[u"date"].toArray(), (QJsonArray{2013, 1, 15}));
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.fields(), (QJsonArray{
                              QJsonObject{{"name", "FAM"}, {"type", "C"}, {"length", 30}, {"decimals", 0}},
                              QJsonObject{{"name", "SUMMA"}, {"type", "N"}, {"length", 12}, {"decimals", 2}},
                              QJsonObject{{"name", "KOL"}, {"type", "N"}, {"length", 5}, {"decimals", 0}},
                              QJsonObject{{"name", "DATA"}, {"type", "D"}, {"length", 8}, {"decimals", 0}},
                              QJsonObject{{"name", "PRIZN"}, {"type", "L"}, {"length", 1}, {"decimals", 0}},
                          }));

    const QJsonObject full = t.record(0);
    EXPECT_EQ(full[u"FAM"].toString(), name);
    // 12345000 units reads back as 1234.5, and is stored below as "     1234.50", right-aligned in
    // 12 characters.
    EXPECT_DOUBLE_EQ(full[u"SUMMA"].toDouble(), 1234.5);
    EXPECT_EQ(full[u"KOL"].toInt(), 42);
    EXPECT_EQ(full[u"DATA"].toString(), QStringLiteral("2012-02-29"));
    EXPECT_EQ(full[u"PRIZN"], QJsonValue(true));
    EXPECT_EQ(t.raw(0, QStringLiteral("SUMMA")), QStringLiteral("     1234.50"));
    EXPECT_EQ(t.raw(0, QStringLiteral("KOL")), QStringLiteral("   42"));
    EXPECT_EQ(t.raw(0, QStringLiteral("DATA")), QStringLiteral("20120229"));

    const QJsonObject blanks = t.record(1);
    EXPECT_EQ(blanks[u"FAM"].toString(), QString());
    // -72500 units is -7.25, stored with its minus sign inside SUMMA's 12 characters.
    EXPECT_DOUBLE_EQ(blanks[u"SUMMA"].toDouble(), -7.25);
    // KOL was left out of this record, so it reads as null and not as 0.
    EXPECT_TRUE(blanks[u"KOL"].isNull());
    EXPECT_TRUE(blanks[u"DATA"].isNull());
    EXPECT_EQ(blanks[u"PRIZN"], QJsonValue(false));
    EXPECT_EQ(t.raw(1, QStringLiteral("SUMMA")), QStringLiteral("       -7.25"));
    EXPECT_EQ(t.raw(1, QStringLiteral("DATA")),
              QStringLiteral("        ")); // an empty date is blanks, not zeros

    const QJsonObject onlyName = t.record(2);
    EXPECT_EQ(onlyName[u"FAM"].toString(), QStringLiteral("Пусто"));
    EXPECT_TRUE(onlyName[u"SUMMA"].isNull());
    // An omitted logical reads as null, unlike the false given in record 1.
    EXPECT_TRUE(onlyName[u"PRIZN"].isNull());
}

INSTANTIATE_TEST_SUITE_P(Dbf, DbfCodePages,
                         ::testing::Values(CodePageCase{CodePage::Cp866, 38, "cp866"},
                                           CodePageCase{CodePage::Cp1251, 201, "cp1251"}));

// Ten characters are accepted, while eleven are refused in the refusals test. The name is stored
// upper-case, so the lower-case "abcdefghij" still finds it.
TEST(DbfFieldNames, TenCharactersAreTheLongestName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.dbf"));
    dbf::Writer w = dbf::Writer::create(path, {Field::text("ABCDEFGHIJ", 3)}, CodePage::Cp866);
    w.append({{"abcdefghij", u"да"}});
    w.commit();
    const dbfread::Table t = dbfread::read(path);
    EXPECT_EQ(t.fieldNames(), QStringList{QStringLiteral("ABCDEFGHIJ")});
    EXPECT_EQ(t.record(0)[u"ABCDEFGHIJ"].toString(), QStringLiteral("да"));
}

// LC_NUMERIC switched to a Russian locale (decimal comma) for one test. When the system has
// none installed, one is compiled from the system's locale sources into a temporary folder.
class RussianNumericLocale {
public:
    // The current LC_NUMERIC name is saved before any change, so the destructor can restore it. An
    // installed Russian locale is tried first.
    RussianNumericLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr)) {
        if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
            return;
        // Without a temporary folder the locale stays unchanged. active() then returns false, and
        // the test skips.
        if (!m_locales.isValid())
            return;
        // localedef compiles the ru_RU sources with UTF-8 into a ru_RU.UTF-8 entry inside the
        // temporary folder. Any nonzero exit leaves the locale unchanged.
        const int built = QProcess::execute(
            QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                                          QStringLiteral("UTF-8"), m_locales.filePath("ru_RU.UTF-8")});
        if (built != 0)
            return;
        // Whether LOCPATH was set, and its value, are kept so the destructor can put back the
        // value or unset the variable.
        m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
        m_locPath = qgetenv("LOCPATH");
        // LOCPATH points the C library at the temporary folder, so the following setlocale can
        // find the compiled locale.
        qputenv("LOCPATH", QFile::encodeName(m_locales.path()));
        std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    }
    ~RussianNumericLocale() {
        // The saved locale name is restored before LOCPATH, while the environment still points at
        // the temporary folder.
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (m_hadLocPath)
            qputenv("LOCPATH", m_locPath);
        else
            qunsetenv("LOCPATH");
    }
    // The C library really writes a comma now.
    static bool active() {
        char text[32];
        // Under a decimal comma, this formats as "1234,50". Under the C locale it would be
        // "1234.50", and active() returns false.
        std::snprintf(text, sizeof text, "%.2f", 1234.5);
        return QByteArray(text) == "1234,50";
    }

private:
    std::string m_previous;
    QTemporaryDir m_locales;
    bool m_hadLocPath = false;
    QByteArray m_locPath;
};

// Each case gives the field's width and decimals, the value written, and the exact text expected
// in the field.
struct NumberCase {
    int width, decimals;
    dbf::Value value;
    const char* written;
};

// Every number is right-aligned in its field with the field's decimals and a point.
const NumberCase kNumbers[] = {
    {10, 2, Money::fromUnits(12345000), "   1234.50"},
    {10, 2, 1234.5, "   1234.50"},
    {10, 2, 7, "      7.00"},
    {8, 0, qint64(-42), "     -42"},
    {6, 2, Money::fromUnits(-10), "  0.00"}, // -0.001: rounding leaves no minus sign
    {6, 2, -0.001, "  0.00"},
    {4, 0, Money::fromUnits(12345000), "1235"}, // halves away from zero
    {12, 5, Money::fromUnits(12345), "     1.23450"},
    {7, 2, Money::fromUnits(12345600), "1234.56"}, // exactly the width
    {20, 2, qint64(12345678901234567), "12345678901234567.00"},
};

// The cases include -0.001, which must lose its minus sign as "  0.00", and 1234.5, which rounds
// to "1235" in four places. They also include "1234.56" filling width 7 exactly, and 17 digits
// with ".00" filling width 20.
void writeAndCheckNumbers() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.dbf"));
    QList<Field> fields;
    dbf::Record record;
    // Each case gets its own field, N0, N1 and so on, with that case's width and decimals. One
    // record carries every value.
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
        const QString name = QStringLiteral("N%1").arg(i);
        fields.append(Field::number(name, kNumbers[i].width, kNumbers[i].decimals));
        record.append({name, kNumbers[i].value});
    }
    dbf::Writer w = dbf::Writer::create(path, fields, CodePage::Cp866);
    w.append(record);
    w.commit();
    const dbfread::Table t = dbfread::read(path);
    // Raw text is compared, so the padding, the point and the decimal count are all checked, not
    // only the parsed value.
    for (size_t i = 0; i < std::size(kNumbers); ++i)
        EXPECT_EQ(t.raw(0, QStringLiteral("N%1").arg(i)), QString::fromLatin1(kNumbers[i].written))
            << "case " << i;
}

TEST(DbfNumbers, WrittenWithThePointAndTheFieldsDecimals) {
    writeAndCheckNumbers();
}

// The same expected texts must come out while the C library formats numbers with a comma.
TEST(DbfNumbers, WrittenWithThePointUnderARussianLocale) {
    RussianNumericLocale russian;
    // If snprintf still writes a point, this run would only repeat the first number test, so it is
    // skipped.
    if (!RussianNumericLocale::active())
        GTEST_SKIP() << "no Russian locale here, and localedef could not make one";
    writeAndCheckNumbers();
}

} // namespace
