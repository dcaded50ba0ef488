// Adding a person against a created database: the rows of every table the person goes to, the
// year columns by working year, one rollback for a failure in the middle, and texts that look
// like SQL stored as they were typed.
#include "personnel/employee_store.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

NewEmployee sample() {
    NewEmployee p;
    p.fam = QStringLiteral("  Соколова ");
    p.ima = QStringLiteral("Анна");
    p.otch = QStringLiteral("Петровна");
    p.pol = QStringLiteral("Ж");
    p.dateRoj = QDate(1961, 3, 8);
    p.typeNalog = QStringLiteral("2");
    p.inn = QStringLiteral("500100732259");
    p.strNomer = QStringLiteral("112-233-445 95");
    p.dogNom = QStringLiteral("17");
    p.dogDate = QDate(2012, 1, 10);
    p.dogVip = QStringLiteral("АВАНС");
    p.isInvalid = QStringLiteral("001111111111");
    p.uprNalog = QStringLiteral("000000000011");
    p.ijdiv = QStringLiteral("000222222222");
    return p;
}

class EmployeeStore : public ::testing::Test {
protected:
    int add(const NewEmployee& p, int year, int employer = 1) {
        prepareEmployeeTables(db.dm(), year, employer);
        int idn = 0;
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, year, employer); }));
        return idn;
    }

    fb::Table row(const QString& table, int idn) {
        return db.dm().Temp.fetchAll(QStringLiteral("select * from %1 where idn = ?").arg(table), {idn});
    }

    fb::Value field(const QString& table, int idn, const QString& column) {
        const fb::Table t = row(table, idn);
        EXPECT_EQ(t.rows.size(), 1u) << table.toStdString();
        return t.rows.empty() ? fb::Value() : t.rows[0][t.column(column)];
    }

    TestDb db;
};

struct YearCase {
    int year;
    bool hasGni;               // GNI<year>_<employer> gets a row up to 2005
    const char* yearColumns;   // PERSONAL's columns of that year, written up to 2009
    const char* uprInPersonal; // what the simplified-regime column of the year receives
};

TEST_F(EmployeeStore, WritesEveryTableOfTheWorkingYear) {
    const YearCase cases[] = {
        {2003, true, "2003", "000000000011"},
        {2005, true, "2005", "000000000000"},
        {2008, false, "2008", "000000000000"},
        {2012, false, nullptr, nullptr},
    };
    const int employer = 2;
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.year);
        const int idn = add(sample(), c.year, employer);
        const int second = add(sample(), c.year, employer);
        EXPECT_EQ(second, idn + 1); // the largest IDN plus 1

        EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("FAM")).toString(),
                  QStringLiteral("Соколова"));
        EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("DATE_ROJ")).toDate(),
                  QDate(1961, 3, 8));
        EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("DOG_DATE")).toString(),
                  QStringLiteral("10.01.2012"));
        EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("PRINT_ZAIAV")).toString(),
                  QStringLiteral("00"));
        EXPECT_EQ(row(QStringLiteral("adresses"), idn).rows.size(), 1u);
        EXPECT_EQ(row(QStringLiteral("pasp"), idn).rows.size(), 1u);

        const fb::Table months = db.dm().Temp.fetchAll(
            QStringLiteral("select god, rab%1 from tabel_rab where idn = ?").arg(employer), {idn});
        ASSERT_EQ(months.rows.size(), 1u);
        EXPECT_EQ(months.rows[0][0].toString(), QString::number(c.year));
        EXPECT_EQ(months.rows[0][1].toString(), QStringLiteral("111111111111"));

        const fb::Table ext = db.dm().Temp.fetchAll(
            QStringLiteral("select god, is_invalid, upr_nalog, ijdiv from pers_ext where idn = ?"), {idn});
        ASSERT_EQ(ext.rows.size(), 1u);
        EXPECT_EQ(ext.rows[0][0].toInt(), c.year);
        EXPECT_EQ(ext.rows[0][1].toString(), QStringLiteral("001111111111"));
        EXPECT_EQ(ext.rows[0][2].toString(), QStringLiteral("000000000011"));
        EXPECT_EQ(ext.rows[0][3].toString(), QStringLiteral("000222222222"));

        if (c.hasGni) {
            const QString gni = QStringLiteral("gni%1_%2").arg(c.year).arg(employer);
            EXPECT_EQ(field(gni, idn, QStringLiteral("FAMFL")).toString(),
                      QStringLiteral("Соколова,Анна,Петровна"));
            EXPECT_EQ(field(gni, second, QStringLiteral("NREF")).toInt(),
                      field(gni, idn, QStringLiteral("NREF")).toInt() + 1);
        }

        // Every year column of PERSONAL stays empty but those of the working year up to 2009.
        const fb::Table person = row(QStringLiteral("personal"), idn);
        for (int y = 2002; y <= 2009; ++y) {
            for (const QString& prefix :
                 {QStringLiteral("IS_INVALID"), QStringLiteral("UPR_NALOG"), QStringLiteral("Y")}) {
                const int column = person.column(prefix + QString::number(y));
                if (column < 0)
                    continue; // IS_INVALID2002 and UPR_NALOG2002 do not exist
                const fb::Value v = person.rows[0][column];
                if (c.yearColumns && y == c.year) {
                    const QString expected = prefix == u"Y"           ? QStringLiteral("Y")
                                             : prefix == u"UPR_NALOG" ? QString::fromUtf8(c.uprInPersonal)
                                                                      : QStringLiteral("001111111111");
                    EXPECT_EQ(v.toString(), expected) << prefix.toStdString() << y;
                } else {
                    EXPECT_TRUE(v.isNull()) << prefix.toStdString() << y;
                }
            }
        }
    }
}

TEST_F(EmployeeStore, FailureInTheMiddleLeavesNoRow) {
    const int year = 2005; // the year with the most tables
    add(sample(), year);   // someone already there, so that "no row" is not an empty table
    const QStringList tables{QStringLiteral("personal"),  QStringLiteral("adresses"),
                             QStringLiteral("pasp"),      QStringLiteral("tabel_rab"),
                             QStringLiteral("gni2005_1"), QStringLiteral("pers_ext")};
    const auto counts = [&] {
        QList<qint64> result;
        for (const QString& table : tables)
            result << db.dm().Temp.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
        return result;
    };
    const QList<qint64> before = counts();

    NewEmployee p = sample();
    p.ijdiv = QStringLiteral("0002222222223"); // one month too many: PERS_EXT, the last table, refuses it
    EXPECT_FALSE(db.dm().runUnit([&](UnitOfWork& u) { addEmployee(u, p, year, 1); }));
    EXPECT_EQ(db.dialogs().messages.value(0), kRollbackMessage);
    EXPECT_EQ(counts(), before);
}

TEST_F(EmployeeStore, TextsAreStoredAsTyped) {
    NewEmployee p = sample();
    p.fam = QStringLiteral("О\"Брайен'; drop table personal; --");
    p.ima = QStringLiteral("Ян--");
    p.inn.clear();                                 // the card's INN field held only its prefill
    p.strNomer = QStringLiteral("   -   -      "); // the empty mask
    const int idn = add(p, 2012);
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("FAM")).toString(),
              QStringLiteral("О\"Брайен'; drop table personal; --"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("IMA")).toString(),
              QStringLiteral("Ян--"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("INN")).toString(), QStringLiteral("N"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("STR_NOMER")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("PRINT_ZAIAV")).toString(),
              QStringLiteral("10"));
}

} // namespace
