// Adding, correcting and carrying a person against a created database: the rows of every table
// the person goes to, the year columns by working year, one rollback for a failure in the
// middle, texts that look like SQL stored as they were typed, and the per-year view that shows
// a person carried into its year.
#include "personnel/employee_store.h"

#include "data/year_view.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// Every call returns a fresh record, so tests can change fields freely. The surname has blanks
// around it, and the tests expect it back trimmed. The INN and insurance number both pass their
// check digits. The three flag texts have twelve characters each and differ from one another, so
// each one can be told apart in the tables.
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

// Each test gets its own TestDb. add runs prepareEmployeeTables for the year and employer before
// addEmployee, in a unit of its own. If the unit fails, the test fails and add returns 0.
class EmployeeStore : public ::testing::Test {
protected:
    int add(const NewEmployee& p, int year, int employer = 1) {
        prepareEmployeeTables(db.dm(), year, employer);
        int idn = 0;
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, year, employer); }));
        return idn;
    }

    // The table name is formatted into the statement, while the IDN is bound as a value.
    fb::Table row(const QString& table, int idn) {
        return db.dm().Temp.fetchAll(QStringLiteral("select * from %1 where idn = ?").arg(table), {idn});
    }

    // Exactly one row is expected. When there is none, a null Value is returned, so a missing row
    // fails the test without indexing an empty result.
    fb::Value field(const QString& table, int idn, const QString& column) {
        const fb::Table t = row(table, idn);
        EXPECT_EQ(t.rows.size(), 1u) << table.toStdString();
        return t.rows.empty() ? fb::Value() : t.rows[0][t.column(column)];
    }

    TestDb db;
};

// A null yearColumns means the year has no columns of its own in PERSONAL. Of the years used, only
// 2003 passes the sample's simplified-regime flags on to PERSONAL; 2005 and 2008 receive twelve
// zeros there.
struct YearCase {
    int year;
    bool hasGni;               // GNI<year>_<employer> gets a row up to 2005
    const char* yearColumns;   // PERSONAL's columns of that year, written up to 2009
    const char* uprInPersonal; // what the simplified-regime column of the year receives
};

// Employer 2 is used rather than 1, so the tabel_rab column name and the GNI table name prove that
// the employer number is actually used. All the years share one database, so IDNs keep growing
// from year to year.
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
        // DATE_ROJ reads back as a date, but DOG_DATE reads back as dd.MM.yyyy text.
        EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("DOG_DATE")).toString(),
                  QStringLiteral("10.01.2012"));
        // "00" here contrasts with the "10" that TextsAreStoredAsTyped expects when the INN and
        // the insurance number are both left empty.
        EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("PRINT_ZAIAV")).toString(),
                  QStringLiteral("00"));
        EXPECT_EQ(row(QStringLiteral("adresses"), idn).rows.size(), 1u);
        EXPECT_EQ(row(QStringLiteral("pasp"), idn).rows.size(), 1u);

        // Column rab<employer> of tabel_rab holds twelve month flags. A newly added person is
        // marked as working in every month of the year.
        const fb::Table months = db.dm().Temp.fetchAll(
            QStringLiteral("select god, rab%1 from tabel_rab where idn = ?").arg(employer), {idn});
        ASSERT_EQ(months.rows.size(), 1u);
        EXPECT_EQ(months.rows[0][0].toString(), QString::number(c.year));
        EXPECT_EQ(months.rows[0][1].toString(), QStringLiteral("111111111111"));

        const fb::Table ext = db.dm().Temp.fetchAll(
            QStringLiteral("select god, is_invalid, upr_nalog, ijdiv from pers_ext where idn = ?"), {idn});
        ASSERT_EQ(ext.rows.size(), 1u);
        // In pers_ext, god is compared as a number, while the tabel_rab check above compares it as
        // text.
        EXPECT_EQ(ext.rows[0][0].toInt(), c.year);
        EXPECT_EQ(ext.rows[0][1].toString(), QStringLiteral("001111111111"));
        EXPECT_EQ(ext.rows[0][2].toString(), QStringLiteral("000000000011"));
        EXPECT_EQ(ext.rows[0][3].toString(), QStringLiteral("000222222222"));

        if (c.hasGni) {
            const QString gni = QStringLiteral("gni%1_%2").arg(c.year).arg(employer);
            // FAMFL joins the trimmed names with commas. NREF grows by one for each person added
            // to the same GNI table.
            EXPECT_EQ(field(gni, idn, QStringLiteral("FAMFL")).toString(),
                      QStringLiteral("Соколова,Анна,Петровна"));
            EXPECT_EQ(field(gni, second, QStringLiteral("NREF")).toInt(),
                      field(gni, idn, QStringLiteral("NREF")).toInt() + 1);
        }

        // Every year column of PERSONAL stays empty but those of the working year up to 2009.
        const fb::Table person = row(QStringLiteral("personal"), idn);
        // Each year from 2002 to 2009 is checked for the three column prefixes. A column is filled
        // only when the case has year columns and the year is the working year; every other column
        // must be null.
        for (int y = 2002; y <= 2009; ++y) {
            for (const QString& prefix :
                 {QStringLiteral("IS_INVALID"), QStringLiteral("UPR_NALOG"), QStringLiteral("Y")}) {
                const int column = person.column(prefix + QString::number(y));
                if (column < 0)
                    continue; // IS_INVALID2002 and UPR_NALOG2002 do not exist
                const fb::Value v = person.rows[0][column];
                if (c.yearColumns && y == c.year) {
                    // The Y column holds "Y", UPR_NALOG holds the case's value, and IS_INVALID
                    // holds the sample's disability flags.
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

// The failure is raised by the last table written, so inserts into the five earlier tables must be
// undone too. Counts are compared as an ordered list, one per table, taken before and after the
// failed unit.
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
    // runUnit returns false and shows kRollbackMessage followed by the database's reason.
    EXPECT_EQ(db.dialogs().messages.value(0),
              kRollbackMessage + QStringLiteral("\r\nТекст длиннее, чем вмещает поле базы данных."));
    EXPECT_EQ(counts(), before);
}

// Quotes, a semicolon and comment dashes come back unchanged, which shows the values are bound and
// not pasted into the SQL. A cleared INN and an empty insurance mask are both stored as "N".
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

// The callback is called once per insert, with a 1-based step number and the statement with its
// values filled in. The IDN is only known after the call, so the expected texts are built with
// arg(idn).
TEST_F(EmployeeStore, LogsEachStepWithItsValues) {
    prepareEmployeeTables(db.dm(), 2012, 1);
    QStringList steps;
    int idn = 0;
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        idn = addEmployee(u, sample(), 2012, 1,
                          [&](int step, const QString& sql) { steps << QString::number(step) + u' ' + sql; });
    }));
    ASSERT_EQ(steps.size(), 5);
    // In step 1, DATE_ROJ is written as dd-MON-yyyy, but DOG_DATE is written as its dd.MM.yyyy
    // text. In 2012 there is no GNI table, so step 4 is tabel_rab and step 5 is pers_ext.
    EXPECT_EQ(steps[0],
              QStringLiteral(
                  "1 insert into personal(idn, inn, str_nomer, fam, ima, otch, pol, date_roj, type_nalog, "
                  "dog_nom, dog_date, dog_vip, print_zaiav) values(%1, \"500100732259\", "
                  "\"112-233-445 95\", \"Соколова\", \"Анна\", \"Петровна\", \"Ж\", \"08-MAR-1961\", \"2\", "
                  "\"17\", \"10.01.2012\", \"АВАНС\", \"00\")")
                  .arg(idn));
    EXPECT_EQ(steps[3],
              QStringLiteral("4 insert into tabel_rab(idn, god, rab1) values(%1, \"2012\", \"111111111111\")")
                  .arg(idn));
    EXPECT_TRUE(steps[4].startsWith(QStringLiteral("5 insert into pers_ext")));
}

// The person is added in 2003 and carried into 2012 with default flags, and both years are then
// read back. Loading 2003 returns the trimmed surname and the 2003 flags. After the correction,
// the empty INN is stored as "N" and the null contract date as an empty text. IS_INVALID2003 in
// PERSONAL is rewritten as well. The 2012 row keeps the zeros it got when carried. An unknown IDN
// loads as nothing.
TEST_F(EmployeeStore, CorrectionRewritesThePersonAndTheYearsFlags) {
    const int idn = add(sample(), 2003);
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        carryIntoYear(u, idn, 2012, 1, YearFlags{}); // a later year keeps its own flags
    }));
    std::optional<NewEmployee> p = loadEmployee(db.dm(), idn, 2003);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->fam, QStringLiteral("Соколова"));
    EXPECT_EQ(p->dogDate, QDate(2012, 1, 10));
    EXPECT_EQ(p->ijdiv, QStringLiteral("000222222222"));

    p->fam = QStringLiteral("Д\"Артаньян");
    p->inn = QString();
    p->pol = QStringLiteral("М");
    p->typeNalog = QStringLiteral("0");
    p->isInvalid = QStringLiteral("111000000000");
    p->ijdiv = QStringLiteral("111111111111");
    p->dogDate = QDate();
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { correctEmployee(u, idn, *p, 2003); }));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("FAM")).toString(),
              QStringLiteral("Д\"Артаньян"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("INN")).toString(), QStringLiteral("N"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("TYPE_NALOG")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("DOG_DATE")).toString(), QString());
    EXPECT_EQ(field(QStringLiteral("personal"), idn, QStringLiteral("IS_INVALID2003")).toString(),
              QStringLiteral("111000000000"));
    const std::optional<NewEmployee> again = loadEmployee(db.dm(), idn, 2003);
    EXPECT_EQ(again->isInvalid, QStringLiteral("111000000000"));
    EXPECT_EQ(again->ijdiv, QStringLiteral("111111111111"));
    EXPECT_EQ(loadEmployee(db.dm(), idn, 2012)->ijdiv, QStringLiteral("000000000000"))
        << "only the working year changes";
    EXPECT_FALSE(loadEmployee(db.dm(), idn + 100, 2003));
}

// The lists of early years did not go through PERS_EXT, so a person of such a year may have no
// row there: the correction's flags must still reach the database, in a row of their own.
TEST_F(EmployeeStore, CorrectionOfAYearWithoutFlagsRowAddsIt) {
    // For each early year, the person's pers_ext row is deleted first. The correction must then
    // insert the row, and the second correction must update it.
    for (const int year : {2003, 2004, 2005}) {
        const int idn = add(sample(), year);
        ASSERT_TRUE(db.dm().runUnit(
            [&](UnitOfWork& u) { u.exec(QStringLiteral("delete from pers_ext where idn=?"), {idn}); }));
        NewEmployee p = *loadEmployee(db.dm(), idn, year);
        p.isInvalid = QStringLiteral("111000000000");
        p.uprNalog = QStringLiteral("000000000111");
        p.ijdiv = QStringLiteral("000033333333");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { correctEmployee(u, idn, p, year); }));
        const fb::Table ext = db.dm().Temp.fetchAll(
            QStringLiteral("select is_invalid, upr_nalog, ijdiv from pers_ext where idn=? and god=?"),
            {idn, year});
        ASSERT_EQ(ext.rows.size(), 1u) << year;
        EXPECT_EQ(ext.rows[0][0].toString(), QStringLiteral("111000000000")) << year;
        EXPECT_EQ(ext.rows[0][1].toString(), QStringLiteral("000000000111")) << year;
        EXPECT_EQ(ext.rows[0][2].toString(), QStringLiteral("000033333333")) << year;
        // The open scratch query is closed before the next unit writes.
        db.dm().Temp.close();

        // Corrected again: the row now there is rewritten, not doubled.
        p.ijdiv = QStringLiteral("000000000001");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { correctEmployee(u, idn, p, year); }));
        EXPECT_EQ(
            db.dm()
                .Temp
                .scalar(QStringLiteral("select count(*) from pers_ext where idn=? and god=?"), {idn, year})
                .toInt(),
            1);
        EXPECT_EQ(loadEmployee(db.dm(), idn, year)->ijdiv, QStringLiteral("000000000001")) << year;
    }
}

// Blanks around each name are ignored, but the birth date must match exactly. The result carries
// the year columns: y2005 is "Y" and y2004 is empty. A trailing blank on the insurance number
// still finds the person. Text containing quotes and "or 1=1" finds nobody, so the number is
// matched as a value.
TEST_F(EmployeeStore, FindsThePersonByNamesAndBirthOrByNumber) {
    const int idn = add(sample(), 2005);
    const auto byName = findByNameAndBirth(db.dm(), QStringLiteral(" Соколова"), QStringLiteral("Анна "),
                                           QStringLiteral("Петровна"), QDate(1961, 3, 8));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->idn, idn);
    EXPECT_EQ(byName->y2005, QStringLiteral("Y"));
    EXPECT_TRUE(byName->y2004.isEmpty());
    EXPECT_FALSE(findByNameAndBirth(db.dm(), QStringLiteral("Соколова"), QStringLiteral("Анна"),
                                    QStringLiteral("Петровна"), QDate(1961, 3, 9)));
    const auto byNumber = findByInsuranceNumber(db.dm(), QStringLiteral("112-233-445 95 "));
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(byNumber->idn, idn);
    EXPECT_EQ(byNumber->otch, QStringLiteral("Петровна"));
    EXPECT_FALSE(findByInsuranceNumber(db.dm(), QStringLiteral("\" or 1=1 or \"")));
}

// The 2012 tables are prepared for employer 2 as well, because the person is carried there later.
// listed creates the year view, checks that the person is listed with the expected ijdiv, and then
// drops the view, so the name can be created again. Temp is closed and the scratch statements are
// released before the drop, so nothing read through the view stays open.
TEST_F(EmployeeStore, CarryingIntoAYearShowsThePersonInItsView) {
    prepareEmployeeTables(db.dm(), 2012, 2);
    const int idn = add(sample(), 2012, 1);
    const auto listed = [&](int year, int employer, const QString& ijdiv) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(createYearViewSql(year, employer)); }));
        const fb::Table t = db.dm().Temp.fetchAll(
            QStringLiteral("select idn, ijdiv from %1 where idn=?").arg(yearViewName(year, employer)), {idn});
        ASSERT_EQ(t.rows.size(), 1u) << year << ' ' << employer;
        EXPECT_EQ(t.rows[0][1].toString(), ijdiv);
        db.dm().Temp.close();
        db.dm().releaseScratchStatements();
        ASSERT_TRUE(db.dm().runUnit(
            [&](UnitOfWork& u) { u.exec(QStringLiteral("drop view ") + yearViewName(year, employer)); }));
    };
    QStringList steps;
    // Carrying into 2013 twice must still leave one pers_ext row and one tabel_rab row for that
    // year. With default YearFlags, the view lists ijdiv as twelve zeros.
    for (int i = 0; i < 2; ++i) // twice: one row of each table
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            carryIntoYear(u, idn, 2013, 1, YearFlags{},
                          [&](int step, const QString&) { steps << QString::number(step); });
        }));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}))
        << "the second time PERS_EXT is already there";
    EXPECT_EQ(
        db.dm()
            .Temp.scalar(QStringLiteral("select count(*) from pers_ext where idn=? and god=2013"), {idn})
            .toInt(),
        1);
    EXPECT_EQ(
        db.dm()
            .Temp.scalar(QStringLiteral("select count(*) from tabel_rab where idn=? and god=\"2013\""), {idn})
            .toInt(),
        1);
    listed(2013, 1, QStringLiteral("000000000000"));

    // Carried to a second employer of a year the person already works in: both keep their months.
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // The 2012 months for employer 1 are set to a partial pattern first. This makes it visible
        // that carrying the person to employer 2 fills only rab2 with twelve 1s and leaves rab1 as
        // it was.
        u.exec(QStringLiteral("update tabel_rab set rab1=\"111000000000\" where idn=? and god=\"2012\""),
               {idn});
    }));
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { carryIntoYear(u, idn, 2012, 2, YearFlags{}); }));
    const fb::Table months = db.dm().Temp.fetchAll(
        QStringLiteral("select rab1, rab2 from tabel_rab where idn=? and god=\"2012\""), {idn});
    EXPECT_EQ(months.rows[0][0].toString(), QStringLiteral("111000000000"));
    EXPECT_EQ(months.rows[0][1].toString(), QStringLiteral("111111111111"));
    const fb::Table ext =
        db.dm().Temp.fetchAll(QStringLiteral("select ijdiv from pers_ext where idn=? and god=2012"), {idn});
    ASSERT_EQ(ext.rows.size(), 1u);
    EXPECT_EQ(ext.rows[0][0].toString(), QStringLiteral("000222222222"))
        << "the year's flags stay as they were";
    // The view for employer 2 shows the ijdiv the person was added with in 2012.
    listed(2012, 2, QStringLiteral("000222222222"));
}

} // namespace
