/*
 * Builds a throwaway database for the statement-form tests and reads the written forms back. SetUp
 * resets the shared session, prepares employer 1's employee tables for kYear and points `out` at a
 * folder under the database home; TearDown resets the session again. The helpers write employers,
 * brigades, persons, salary cards and social-tax rows, each through its own unit of work.
 * `request` and `written` then run writeStatement and hand the resulting file to the independent
 * odsread reader. The free functions read numbers, formulas and page breaks from that read-back
 * sheet, and SixtyEmployees adds a sixty-person brigade plus one card from another brigade.
 */
#pragma once

// A created database with persons, brigades, salary cards, social-tax rows and timesheet entries
// written as the pay windows leave them, for the statement forms; and what reads the forms back.
#include "core/money.h"
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/statements/statement_forms.h"
#include "personnel/employee_store.h"
#include "reports/ods_reader.h"
#include "reports/template_install.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

namespace stmttest {

// Every helper and every request uses this year and month, so cards, timesheet rows and forms
// always refer to the same period.
constexpr int kYear = 2012;
constexpr int kMonth = 3;

// Tests write amounts as decimal text such as "12.40" and let Money::fromText parse them, rather
// than writing double literals.
inline Money rub(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

class StatementDb : public ::testing::Test {
protected:
    void SetUp() override {
        // session() is assigned, so it persists across tests; resetting it before any database
        // work keeps one test's session from reaching the next.
        session() = Session();
        // Only employer 1 is prepared here; any other employer needs addEmployer before persons,
        // cards or brigades refer to it.
        prepareEmployeeTables(db.dm(), kYear, 1);
        // Only a path is taken, nothing is created, so a test can prove that nothing was written
        // with QDir(out).exists().
        out = db.home().file(QStringLiteral("out"));
    }
    void TearDown() override { session() = Session(); }

    void exec(const QString& sql, const fb::Params& params = {}) {
        // Inside a void helper, ASSERT_TRUE records the failure and returns from the helper only,
        // so the calling test goes on with its next step.
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); }));
    }
    fb::Value scalar(const QString& sql, const fb::Params& params = {}) { return db.dm().Temp.scalar(sql, params); }

    void addEmployer(int employer, const QString& shortName) {
        exec(QStringLiteral("insert into rabotodat(idn, naim_short) values(?, ?)"), {employer, shortName});
        // Runs after the rabotodat insert so that employer's yearly employee tables exist before
        // alsoAt or card use it.
        prepareEmployeeTables(db.dm(), kYear, employer);
    }
    // A brigade of `employer` whose "№" in the brigade list is `number` (its key when 0).
    void addBrigade(int idn, int employer, const QString& name, int number = 0) {
        // A zero number stores the key as the number. For example, addBrigade(11, 2, name, 1)
        // gives key 11 listed as №1, while addBrigade(3, 1, name) gives key 3 listed as №3.
        exec(QStringLiteral("insert into spr_brig(idn, nomer, naim, rabotodat) values(?, ?, ?, ?)"),
             {idn, number ? number : idn, name, employer});
    }
    // A person of the year at employer 1 in `brigade` and accounting group `group` (none when empty).
    int person(const QString& fam, int brigade, const QString& group = QStringLiteral("01")) {
        // Every person gets the same first name and patronymic, so the printed full name is always
        // "<fam> Анна Петровна", which the tests compare against.
        NewEmployee p;
        p.fam = fam;
        p.ima = QStringLiteral("Анна");
        p.otch = QStringLiteral("Петровна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1970, 5, 1);
        p.typeNalog = QStringLiteral("1");
        int idn = 0;
        // EXPECT rather than ASSERT because the helper returns an int. If the unit fails, idn
        // stays 0.
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, kYear, 1); }));
        // Brigade and group are set after addEmployee, in brigada1 only. An empty group is stored
        // as NULL, which the grouping form lists as "без группы".
        exec(QStringLiteral("update personal set brigada1=?, gr_buh=? where idn=?"),
             {brigade, group.isEmpty() ? fb::Value() : fb::Value(group), idn});
        return idn;
    }
    // Also working for `employer` this year, in `brigade` there.
    void alsoAt(int idn, int employer, int brigade) {
        // The column name is built from the employer number, so employer 2 updates rab2 of the
        // person's tabel_rab row for kYear.
        exec(QStringLiteral("update tabel_rab set rab%1=\"111111111111\" where idn=? and god=\"%2\"").arg(employer).arg(kYear),
             {idn});
        // As above, employer 2 sets brigada2; the person's brigada1 stays as person() set it.
        exec(QStringLiteral("update personal set brigada%1=? where idn=?").arg(employer), {brigade, idn});
    }
    // The month's card with the given amounts (upper-case column → amount), as the card posts it.
    void card(int idn, const QHash<QString, Money>& amounts, int employer = 1, int rabDays = 21) {
        // The five fixed columns lead. Amount keys follow in QHash order, and each value is pushed
        // in the same loop step as its key, so columns and values stay paired.
        QStringList columns{QStringLiteral("IDN"), QStringLiteral("GOD"), QStringLiteral("MES"),
                            QStringLiteral("RABOTODAT"), QStringLiteral("RAB_DAYS")};
        fb::Params values{idn, kYear, kMonth, employer, rabDays};
        for (auto it = amounts.begin(); it != amounts.end(); ++it) {
            columns << it.key();
            values.push_back(it.value().toDouble());
        }
        // One "?" per column. For example, five fixed columns plus two amounts give
        // "values(?,?,?,?,?,?,?)".
        exec(QStringLiteral("insert into zp_karta(%1) values(%2)")
                 .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
             values);
    }
    // Writes the social-tax row in the same way as card, without RAB_DAYS.
    void esn(int idn, const QHash<QString, Money>& amounts, int employer = 1) {
        QStringList columns{QStringLiteral("IDN"), QStringLiteral("GOD"), QStringLiteral("MES"), QStringLiteral("RABOTODAT")};
        fb::Params values{idn, kYear, kMonth, employer};
        for (auto it = amounts.begin(); it != amounts.end(); ++it) {
            columns << it.key();
            values.push_back(it.value().toDouble());
        }
        exec(QStringLiteral("insert into esn(%1) values(%2)")
                 .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
             values);
    }

    // A brigade of std::nullopt asks for every brigade of the employer. The period text and
    // today's date are fixed strings, so file names and headings can be compared literally.
    statements::StatementRequest request(statements::StatementKind kind, std::optional<int> brigade,
                                         int employer = 1) const {
        statements::StatementRequest r;
        r.kind = kind;
        r.year = kYear;
        r.month = kMonth;
        r.employer = employer;
        r.brigade = brigade;
        r.formsDir = shippedTemplatesDir();
        r.outDir = out;
        r.periodText = QStringLiteral("март 2012 год");
        r.today = QStringLiteral("01.04.2012");
        return r;
    }
    // Writes the form and reads it back with the independent reader.
    odsread::Document written(const statements::StatementRequest& r) {
        const ReportResult result = statements::writeStatement(db.dm(), r);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        // Kept so that tests can check the file name. value(0) gives an empty path when the result
        // lists none.
        lastPath = result.paths.value(0);
        return odsread::read(lastPath);
    }

    // Owns the database file and its home folder, which out lies under.
    TestDb db;
    QString out;
    QString lastPath;
};

// The number a cell holds (0 for an empty one).
inline double number(const odsread::Sheet& s, int column, int row) {
    const odsread::Cell* c = s.at(column, row);
    // Only cells typed "float" count, so a text cell and an absent cell both read as 0.
    return c && c->valueType == u"float" ? c->value.toDouble() : 0.0;
}

// The formula a cell holds (empty for an empty cell).
inline QString formulaAt(const odsread::Sheet& s, int column, int row) {
    const odsread::Cell* c = s.at(column, row);
    return c ? c->formula : QString();
}

// The sum of a column's numbers over "=SUM(H7:H58;H63:H70)" as the spreadsheet would compute it.
inline double sumOfFormula(const odsread::Sheet& s, const QString& odf) {
    // "of:=SUM([.H7:.H58];[.H63:.H70])"
    double total = 0;
    // Takes the text between the first "(" and the next ")", so only the first function call of a
    // formula is read.
    const QString inner = odf.section(u'(', 1).section(u')', 0, 0);
    for (const QString& part : inner.split(u';')) {
        // Removing brackets and dots turns "[.H7:.H58]" into "H7:H58".
        const QString range = QString(part).remove(u'[').remove(u']').remove(u'.');
        const QStringList ends = range.split(u':');
        int column = 0, i = 0;
        const QString a = ends[0];
        while (i < a.size() && a[i].isLetter())
            column = column * 26 + (a[i++].unicode() - u'A' + 1);
        const int top = a.mid(i).toInt() - 1;
        // The bottom end's digits are read from the same offset i as the top's, so both ends must
        // have the same number of column letters.
        const int bottom = ends[1].mid(i).toInt() - 1;
        for (int r = top; r <= bottom; ++r)
            total += number(s, column - 1, r);
    }
    return total;
}

inline bool breaksBefore(const odsread::Document& doc, const odsread::Sheet& s, int row) {
    // A row breaks only if it has a row style and that style's fo:break-before is exactly "page".
    const auto it = s.rowStyles.find(row);
    return it != s.rowStyles.end() && doc.styles.value(it->second).properties.value(QStringLiteral("fo:break-before")) == u"page";
}

inline QHash<QString, Money> amounts(std::initializer_list<std::pair<const char*, Money>> list) {
    QHash<QString, Money> h;
    for (const auto& [k, v] : list)
        h.insert(QString::fromLatin1(k), v);
    return h;
}

// Sixty employees of one brigade with cards whose amounts differ per employee.
class SixtyEmployees : public StatementDb {
protected:
    void SetUp() override {
        StatementDb::SetUp();
        addBrigade(7, 1, QStringLiteral("Швейная"));
        // One unit for all, so that the sixty persons cost one commit.
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            for (int k = 1; k <= 60; ++k) {
                NewEmployee p;
                // The surname is padded to two digits: k=5 gives "Работник05" and k=52 gives
                // "Работник52".
                p.fam = QStringLiteral("Работник%1").arg(k, 2, 10, QChar(u'0'));
                p.ima = QStringLiteral("Анна");
                p.otch = QStringLiteral("Петровна");
                p.pol = QStringLiteral("Ж");
                p.dateRoj = QDate(1970, 5, 1);
                p.typeNalog = QStringLiteral("1");
                const int idn = addEmployee(u, p, kYear, 1);
                u.exec(QStringLiteral("update personal set brigada1=7, gr_buh=\"01\" where idn=?"), {idn});
                // The per-person amount differs for each k, so a total that counted a wrong row or
                // missed one could not match cardSum.
                const Money m = Money::fromUnits(qint64(k) * 12345);
                // For k=2, for example: ostproshmes 2, sdelno 10000 plus m, povrem m and summavid
                // 9020; the hours, premium, tax, advance and carried amounts are the same for all.
                u.exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, rab_days, ostproshmes, sdelno,"
                                      " povrem, hours, dop_prem, podoh, avans, summavid, ost_perenos)"
                                      " values(?, ?, ?, 1, 21, ?, ?, ?, 160, 100, 1300, 2000, ?, 0.5)"),
                       {idn, kYear, kMonth, double(k % 3) * 1.0, (rub("10000") + m).toDouble(), m.toDouble(),
                        9000.0 + 10.0 * k});
                // Every fourth person gets a social-tax row, 15 rows in all, so pos15 totals
                // 15×250=3750.
                if (k % 4 == 0)
                    u.exec(QStringLiteral("insert into esn(idn, god, mes, rabotodat, pos15, mat) values(?, ?, ?, 1, 250, 30)"),
                           {idn, kYear, kMonth});
            }
        }));
        // Another brigade's card that the statement of brigade 7 must not count.
        const int other = person(QStringLiteral("Чужой"), 8);
        // Brigade 8 has no spr_brig row here. The card's sdelno of 99999 would show in any
        // brigade-7 total that counted it.
        card(other, amounts({{"SDELNO", rub("99999")}}));
    }
    double cardSum(const char* expression) {
        // The expression is spliced into the SQL and must name card columns through the alias k;
        // only brigade 7's cards at employer 1 are summed.
        return scalar(QStringLiteral("select sum(%1) from zp_karta k join personal p on p.idn=k.idn"
                                     " where k.god=? and k.mes=? and k.rabotodat=1 and p.brigada1=7")
                          .arg(QString::fromLatin1(expression)),
                      {kYear, kMonth})
            .toDouble();
    }
};

} // namespace stmttest
