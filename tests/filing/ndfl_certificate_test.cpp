// The 2-НДФЛ certificate filled from the registers with the shipped template, read back from the
// saved file by an independent reader: the named cells of one employee, the months that add up to
// the year's registers, pay and sick pay on their own lines and codes, the deductions by code, and
// the year's sums that agree with the export's certificate table.
#include "filing/ndfl/ndfl_certificate.h"
#include "filing/ndfl/ndfl_export.h"
#include "ndfl_fixture.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include "reports/ods_reader.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"
#include "taxes/income_tax.h"
#include "taxes/income_tax_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QDate kToday(2013, 3, 1);

// The value of a named cell: its text, and its number for an amount.
struct Named {
    QString text;
    double number = 0;
};

class NdflCertificate : public ::testing::Test {
protected:
    NdflCertificate() {
        ndflfix::addYear2012(db.dm());
        formsDir = db.home().file(QStringLiteral("forms/"));
        QDir().mkpath(formsDir + kTemplatesFolder);
        const QString shipped = shippedTemplatesDir();
        for (const QString& name : {ndfl::kCertificateTemplate, ndfl::kTaxCardTemplate})
            EXPECT_TRUE(QFile::copy(QDir(shipped).filePath(kTemplatesFolder + u'/' + name),
                                    QDir(formsDir + kTemplatesFolder).filePath(name)));
    }

    ReportResult write(std::optional<int> idn, ndfl::PersonForm form = ndfl::PersonForm::Certificate2) {
        ndfl::CertificateRequest r;
        r.form = form;
        r.year = 2012;
        r.month = 5;
        r.employer = 1;
        r.idn = idn;
        r.formsDir = formsDir;
        r.today = kToday;
        return ndfl::writeCertificates(db.dm(), r);
    }

    // Every named cell of the saved form, on whichever sheet.
    static QMap<QString, Named> cells(const QString& path) {
        const odsread::Document doc = odsread::read(path);
        static const QRegularExpression address(QStringLiteral("^\\$?([^.]+)\\.\\$([A-Z])\\$(\\d+)$"));
        QMap<QString, Named> named;
        for (auto it = doc.names.begin(); it != doc.names.end(); ++it) {
            const auto m = address.match(it.value());
            EXPECT_TRUE(m.hasMatch()) << it.value().toStdString();
            const odsread::Sheet& sheet = doc.sheet(m.captured(1));
            const odsread::Cell* c = sheet.at(m.captured(2)[0].unicode() - u'A', m.captured(3).toInt() - 1);
            // A date written as a value shows its text only once an office program lays it out.
            named[it.key()] = c ? Named{c->text.isEmpty() ? c->dateValue.left(10) : c->text, c->value.toDouble()}
                                : Named{};
        }
        return named;
    }

    TestDb db;
    QString formsDir;
};

TEST_F(NdflCertificate, OneEmployeesCellsComeFromTheRegisters) {
    const ReportResult result = write(1);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString path = formsDir + QStringLiteral("2-НДФЛ/Алексеева Анна Ивановна (№1)_2012_5 работодатель 1.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    EXPECT_EQ(ndfl::certificateSavedMessage(path), QStringLiteral("Документ \"2-НДФЛ\" сохранён в \n") + path);

    QMap<QString, Named> c = cells(path);
    const std::pair<const char*, const char*> texts[] = {
        {"god", "2012"},
        {"nomer", "1"},
        {"day", "01"},
        {"month", "03"},
        {"year", "2013"},
        {"org_inn", "3702000001"},
        {"org_naim", "ООО \"Ткацкая фабрика\""},
        {"okato", "24401000000"},
        {"gl_buh_dolg", "Главный бухгалтер"},
        {"gl_buh_fio", "Петрова М.С."},
        {"inn", "370200112233"},
        {"fio", "Алексеева Анна Ивановна"},
        {"dr", "06"},
        {"mr", "03"},
        {"yr", "1970"},
        {"pasp", "24 05 123451"},
        {"index", "153000"},
        {"ad_kod", "37"},
        {"ad_raion", "Ивановский р-н"},
        {"ad_gorod", "Иваново г"},
        {"ad_punkt", ""},
        {"ad_ul", "Ленина ул"},
        {"ad_dom", "1"},
        {"ad_korp", ""},
        {"ad_kv", "12"},
        // Pay and sick pay of each month on their own lines, with their own codes.
        {"m_1", "01"},
        {"kd_1", "2000"},
        {"m_2", "02"},
        {"kd_2", "2000"},
        {"mb_2", "02"},
        {"kdb_2", "2300"},
        {"mb_1", ""},
        {"m_4", ""},
        {"kd_4", ""},
        // The taxpayer's own deduction, then the children's by code.
        {"kv_1", "103"},
        {"kv_2", "108"},
        {"kv_3", "110"},
        {"kv_4", "111"},
        {"kv_5", "114"},
        {"kv_6", "115"},
        {"kv_7", "116"},
        {"kv_8", ""},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(c[QString::fromUtf8(name)].text, QString::fromUtf8(text)) << name;
    EXPECT_DOUBLE_EQ(c[QStringLiteral("sd_1")].number, 30000.00);
    EXPECT_DOUBLE_EQ(c[QStringLiteral("sdb_2")].number, 5000.25);
    const double deductions[] = {800, 1000, 2000, 4000, 2800, 2800, 6000};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(c[QStringLiteral("sv_%1").arg(i + 1)].number, deductions[i]) << i;

    // The months add up to the year's registers and to the year's sum of the form.
    double months = 0;
    for (int m = 1; m <= 12; ++m)
        months += c[QStringLiteral("sd_%1").arg(m)].number + c[QStringLiteral("sdb_%1").arg(m)].number;
    EXPECT_NEAR(months, ndflfix::kIncomeOf1, 0.001);
    EXPECT_NEAR(c[QStringLiteral("sum_doh")].number, ndflfix::kIncomeOf1, 0.001);
    EXPECT_NEAR(c[QStringLiteral("baza")].number, ndflfix::kIncomeOf1 - 19400, 0.001);

    // The form and the export's certificate table say the same.
    ndfl::NdflExportRequest r;
    r.year = 2012;
    r.employer = 1;
    r.layout = ndfl::Layout::Y2012;
    r.exportDir = db.home().file(QStringLiteral("gni"));
    ASSERT_TRUE(ndfl::writeNdflExport(db.dm(), r).ok());
    const QJsonObject doc1 = dbfread::read(QDir(r.exportDir).filePath(QStringLiteral("Export_UL/doc1.dbf"))).record(0);
    EXPECT_NEAR(doc1[u"R20"].toString().toDouble(), c[QStringLiteral("sum_doh")].number, 0.001);
    EXPECT_NEAR(doc1[u"R22"].toString().toDouble(), c[QStringLiteral("nal_isch")].number, 0.001);
    EXPECT_NEAR(doc1[u"R23"].toString().toDouble(), c[QStringLiteral("nal_ud")].number, 0.001);
    EXPECT_DOUBLE_EQ(c[QStringLiteral("nal_ud")].number, 12060);
}

TEST_F(NdflCertificate, EveryEmployeeWithIncomeGetsOneEvenWithoutPapers) {
    const ReportResult result = write(std::nullopt);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Алексеева, Борисов and Дмитриев (no passport); not those of another year or employer.
    ASSERT_EQ(result.paths.size(), 3);
    const QMap<QString, Named> borisov = cells(result.paths[1]);
    EXPECT_EQ(borisov[QStringLiteral("fio")].text, QStringLiteral("Борисов Борис Борисович"));
    EXPECT_EQ(borisov[QStringLiteral("inn")].text, QString()); // "N" is never written
    EXPECT_EQ(borisov[QStringLiteral("kv_1")].text, QString());
    EXPECT_NEAR(borisov[QStringLiteral("sum_doh")].number, ndflfix::kIncomeOf2, 0.001);
    const QMap<QString, Named> dmitriev = cells(result.paths[2]);
    EXPECT_EQ(dmitriev[QStringLiteral("pasp")].text, QString());
    EXPECT_DOUBLE_EQ(dmitriev[QStringLiteral("sd_6")].number, 15000);
}

TEST_F(NdflCertificate, TheTaxCardHoldsThePersonAndTheMonthsByCode) {
    const ReportResult result = write(1, ndfl::PersonForm::TaxCard1);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString path = formsDir + QStringLiteral("1-НДФЛ/Алексеева Анна Ивановна (№1)_2012_5 работодатель 1.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    EXPECT_EQ(ndfl::certificateSavedMessage(path, ndfl::PersonForm::TaxCard1),
              QStringLiteral("Документ \"1-НДФЛ\" сохранён в \n") + path);
    QMap<QString, Named> c = cells(path);
    const std::pair<const char*, const char*> texts[] = {
        {"god", "2012"},           {"INN_KPP", "3702000001/ 370201001"}, {"org_Glavbuh_fio", "Петрова М.С."},
        {"inn", "370200112233"},   {"PFR", "012-345-678 01"},           {"fio", "Алексеева Анна Ивановна"},
        {"date_roj", "1970-03-06"}, {"Pasp_vid", "ПАСПОРТ"},            {"Pasp_ser", "24 05 123451"},
        {"adr_index", "153000"},   {"adr_obl", "37"},                   {"adr_kv", "12"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(c[QString::fromUtf8(name)].text, QString::fromUtf8(text)) << name;
    EXPECT_DOUBLE_EQ(c[QStringLiteral("doh1_2")].number, 31000.50);
    EXPECT_DOUBLE_EQ(c[QStringLiteral("doh2_2")].number, 5000.25);
    EXPECT_DOUBLE_EQ(c[QStringLiteral("nal_2")].number, 4000);
    EXPECT_EQ(c[QStringLiteral("doh1_4")].text, QString());
    // The months add up to the registers, and the card's sums to what the certificate says.
    double months = 0;
    for (int m = 1; m <= 12; ++m)
        months += c[QStringLiteral("doh1_%1").arg(m)].number + c[QStringLiteral("doh2_%1").arg(m)].number;
    EXPECT_NEAR(months, ndflfix::kIncomeOf1, 0.001);
    EXPECT_NEAR(c[QStringLiteral("doh1_itog")].number + c[QStringLiteral("doh2_itog")].number, ndflfix::kIncomeOf1,
                0.001);
    const ReportResult certificate = write(1);
    ASSERT_TRUE(certificate.ok());
    EXPECT_DOUBLE_EQ(c[QStringLiteral("nal_itog")].number, cells(certificate.paths[0])[QStringLiteral("nal_ud")].number);
}

TEST_F(NdflCertificate, WithoutTheTemplateNothingIsSaved) {
    QFile::remove(QDir(formsDir + kTemplatesFolder).filePath(ndfl::kCertificateTemplate));
    const ReportResult result = write(1);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, QStringLiteral("Нет шаблона \"%1\" (искали в %2 и %3).")
                                .arg(ndfl::kCertificateTemplate, QDir::cleanPath(formsDir + kTemplatesFolder),
                                     QDir::cleanPath(formsDir + kTemplatesFolderLatin)));
    EXPECT_FALSE(QDir(formsDir + ndfl::kCertificateFolder).exists());
}

} // namespace

namespace {

// The year's computed tax on the certificate is the tax the card computes on the year, from the
// registers the card's posting writes: a month that withheld less than it computed, caught up by
// the next, shows computed = withheld, as much as the year's tax is. (Adding up the months'
// computed taxes said 130 more than was due.)
TEST_F(NdflCertificate, TheYearsTaxComesFromTheCardsRegistersCountedOnce) {
    constexpr int kIdn = 9;
    ndflfix::addPerson(db.dm(), {kIdn, "Жукова", "Жанна", "Ильинична", "370200202020", "Ж"});
    const double pay[] = {20000.00, 20000.00, 35000.00, 20000.00};
    EarlierMonths earlier;
    Money gross;
    Money withheldInYear;
    for (int month = 1; month <= 4; ++month) {
        const Money base = Money::fromDouble(pay[month - 1]);
        const Money tax = yearToDateTax(earlier, 13, base);
        // March's premium: the clerk withholds 130 less than computed; April catches it up.
        const Money withheld = month == 3 ? tax - Money::fromRoubles(130) : tax;
        db.dm().runUnitOrThrow([&](UnitOfWork& u) {
            writeIncomeRow(u, kIdn, computedTaxText(base, gross, tax), kIncomePay, withheld, base, 2012, month, 1);
        });
        earlier.add(base, withheld);
        gross += base;
        withheldInYear += withheld;
    }
    // The tax due on the year: 95 000 × 13 % = 12 350, all of it withheld.
    const Money due = yearToDateTax({}, 13, gross);
    ASSERT_EQ(due, Money::fromRoubles(12350));
    ASSERT_EQ(withheldInYear, due);

    const ReportResult result = write(kIdn);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QMap<QString, Named> c = cells(result.paths[0]);
    EXPECT_DOUBLE_EQ(c[QStringLiteral("nal_isch")].number, 12350);
    EXPECT_DOUBLE_EQ(c[QStringLiteral("nal_ud")].number, 12350);

    // The export's certificate says the same.
    ndfl::NdflExportRequest r;
    r.year = 2012;
    r.employer = 1;
    r.layout = ndfl::Layout::Y2012;
    r.exportDir = db.home().file(QStringLiteral("gni"));
    ASSERT_TRUE(ndfl::writeNdflExport(db.dm(), r).ok());
    const dbfread::Table doc1 = dbfread::read(QDir(r.exportDir).filePath(QStringLiteral("Export_UL/doc1.dbf")));
    ASSERT_EQ(doc1.count(), 3);
    const QJsonObject zhukova = doc1.record(2);
    EXPECT_EQ(zhukova[u"FAM"], QJsonValue("Жукова"));
    EXPECT_EQ(zhukova[u"R22"], QJsonValue("12350.00"));
    EXPECT_EQ(zhukova[u"R23"], QJsonValue("12350.00"));
}

} // namespace
