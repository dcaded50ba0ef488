// The texts of the bank's documents and of the accounting exchange header, without a database.

#include "payroll/bank/bank_rules.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The loop switches the process-wide default QLocale between three locales, so any month name or
// date drawn from the default locale would show as a mismatch. The expected text keeps the Russian
// month name and the dd.MM.yyyy date in every case.
TEST(BankRules, TheDescriptionKeepsItsDateFormatWhateverTheLocale) {
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::Russian), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(bank::documentDescription(2012, 3, QStringLiteral("Аванс"), QDate(2012, 3, 20)),
                  QStringLiteral("2012 Март: Аванс / 20.03.2012"));
    }
    // This restores the default locale copied into previous before the loop, so later tests in the
    // same process do not run under the last locale tried.
    QLocale::setDefault(previous);
    // The batch forms read a description back into its parts.
    const auto parts = bank::parseDescription(QStringLiteral("2012 Март: Доп. платеж / 20.03.2012"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->year, 2012);
    EXPECT_EQ(parts->month, 3);
    EXPECT_EQ(parts->basis, QStringLiteral("Доп. платеж"));
    EXPECT_EQ(parts->date, QDate(2012, 3, 20));
    // Parsing is strict. A month word that is not a month name, or a date in another format such
    // as 3/20/12, gives an empty result rather than partial parts.
    EXPECT_FALSE(bank::parseDescription(QStringLiteral("2012 Мартобря: Аванс / 20.03.2012")));
    EXPECT_FALSE(bank::parseDescription(QStringLiteral("2012 Март: Аванс / 3/20/12")));
    // Another date, basis or month is another document.
    EXPECT_NE(bank::documentDescription(2012, 3, QStringLiteral("Аванс"), QDate(2012, 3, 20)),
              bank::documentDescription(2012, 3, QStringLiteral("Аванс"), QDate(2012, 3, 21)));
    // The month takes part in the text even when the payment date is the same.
    EXPECT_NE(bank::documentDescription(2012, 3, QStringLiteral("Аванс"), QDate(2012, 3, 20)),
              bank::documentDescription(2012, 4, QStringLiteral("Аванс"), QDate(2012, 3, 20)));
}

TEST(BankRules, NamesFileNamesAndTheBankOfficeLine) {
    const struct {
        QString in, out;
    } names[] = {{"ПЕТРОВА", "Петрова"}, {"иванов", "Иванов"}, {"  сИДОРОВ  ", "Сидоров"}, {"", ""}};
    for (const auto& n : names)
        EXPECT_EQ(bank::capitalized(n.in), n.out) << n.in.toStdString();

    const struct {
        int bankNumber, file;
        const char* name;
    } files[] = {{4127, 7, "b734127007"}, {4127, 42, "b734127042"}, {4127, 123, "b734127123"},
                 {4127, 1000, "b7341271000"}, {0, 1, "b730001"}};
    for (const auto& f : files)
        EXPECT_EQ(bank::registerFileName(f.bankNumber, f.file), QString::fromLatin1(f.name));

    const struct {
        const char* account;
        const char* line;
    } offices[] = {{"40817810000000000001", "ОСБ/063"}, {"42307810000000000004", "ОСБ/066"},
                   {"40702810729140001517", ""}, {"30101810", ""}, {"", ""}};
    for (const auto& o : offices)
        EXPECT_EQ(bank::bankOfficeLine(QStringLiteral("ОСБ"), QString::fromLatin1(o.account)), QString::fromUtf8(o.line))
            << o.account;
}

TEST(BankRules, APaymentOrderNeedsAWholeNumberAndADate) {
    const struct {
        const char* number;
        QDate date;
        bool ok;
    } cases[] = {{"17", QDate(2012, 4, 6), true},  {" 17 ", QDate(2012, 4, 6), true}, {"", QDate(2012, 4, 6), false},
                 {"0", QDate(2012, 4, 6), false},  {"-3", QDate(2012, 4, 6), false}, {"17a", QDate(2012, 4, 6), false},
                 {"17", QDate(), false}};
    for (const auto& c : cases) {
        bank::PaymentOrder order;
        order.number = QString::fromLatin1(c.number);
        order.date = c.date;
        EXPECT_EQ(bank::paymentOrderProblem(order).isEmpty(), c.ok) << c.number;
    }
}

TEST(BankRules, TheExchangeHeaderReplacesEveryPlaceholderWithEscapedValues) {
    // The template repeats INN_ORG and DATA_END, once as an attribute and once as element text, so
    // the counts below prove that every occurrence is replaced, not only the first.
    const QString text = QStringLiteral(
        "<Шапка Начало=\"%DATA_START%\" Конец=\"%DATA_END%\">\n"
        "<Орг ИНН=\"%INN_ORG%\" КПП=\"%KPP_ORG%\" ИННЕще=\"%INN_ORG%\"/>\n"
        "<Создан>%DATA_SOZD%</Создан><Конец>%DATA_END%</Конец>\n"
        "</Шапка>\n");
    const struct {
        int year, month;
        const char* start;
        const char* end;
    } months[] = {{2012, 3, "2012-03-01T00:00:00", "2012-03-31T00:00:00"},
                  {2012, 11, "2012-11-01T00:00:00", "2012-11-30T00:00:00"},
                  {2012, 2, "2012-02-01T00:00:00", "2012-02-29T00:00:00"},
                  {2013, 2, "2013-02-01T00:00:00", "2013-02-28T00:00:00"},
                  {2100, 2, "2100-02-01T00:00:00", "2100-02-28T00:00:00"},
                  {2000, 2, "2000-02-01T00:00:00", "2000-02-29T00:00:00"},
                  {2028, 2, "2028-02-01T00:00:00", "2028-02-29T00:00:00"}};
    for (const auto& m : months) {
        // The INN has surrounding spaces and an ampersand. In the filled text it appears trimmed
        // and with & escaped as &amp;, between the template's own quotes.
        const bank::ExchangeValues v{m.year, m.month, QStringLiteral(" 4401&098625 "), QStringLiteral("440101001"),
                                     QDateTime(QDate(2013, 1, 9), QTime(14, 5, 7))};
        const QString filled = bank::fillExchangeHeader(text, v);
        EXPECT_TRUE(bank::placeholdersIn(filled).isEmpty()) << filled.toStdString();
        EXPECT_EQ(filled.count(QString::fromLatin1(m.start)), 1) << m.year << "-" << m.month;
        EXPECT_EQ(filled.count(QString::fromLatin1(m.end)), 2) << m.year << "-" << m.month;
        EXPECT_EQ(filled.count(QStringLiteral("\"4401&amp;098625\"")), 2);
        // The creation time is written as yyyy-MM-ddTHH:mm:ss, taken from the given QDateTime and
        // not from the clock.
        EXPECT_TRUE(filled.contains(QStringLiteral("<Создан>2013-01-09T14:05:07</Создан>")));
        // Nothing but the placeholders changes: the quotes and tags around them stay.
        EXPECT_TRUE(filled.contains(QStringLiteral("КПП=\"440101001\" ИННЕще=")));
    }
    // placeholdersIn counts repeats: DATA_START, DATA_END twice, INN_ORG twice, KPP_ORG and
    // DATA_SOZD make 7.
    EXPECT_EQ(bank::placeholdersIn(text).size(), 7);
    // The month is zero-padded to two digits.
    EXPECT_EQ(bank::exchangeFileName(2012, 3), QStringLiteral("ExportTo1C_2012_03.xml"));
    EXPECT_EQ(bank::exchangeFileName(2012, 11), QStringLiteral("ExportTo1C_2012_11.xml"));
}

} // namespace
