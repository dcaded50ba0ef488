/*
 * Builds and runs the database reads behind the payroll statements, pay sheets, printed timesheet
 * and grouping: the employer's month cards with their social-tax row, piece-rate sums, the
 * sick-leave bonus check, brigade lookups, a brigade's persons, timesheet entries and the grouping
 * sums. personSource assembles the year's person FROM item, brigade column and condition, which
 * readStatementCards and readBrigadePersons splice into their SQL. Each read passes positional
 * parameters to dm.Temp.fetchAll or scalar and copies the rows into plain structs, trimming text
 * and turning amounts into Money. Result columns are found by the aliases the query gives them, so
 * a select list and its lookups must change together.
 */
#include "payroll/statements/statement_store.h"

#include "data/TDM.h"
#include "data/sql_names.h"
#include "data/working_period.h"
#include "piecework/brigade_store.h"


namespace statements {

namespace {

// The persons of the year with the employer's brigade column under one name, `brig`.
struct PersonSource {
    QString table; // a FROM item named p
    QString brigade;   // the column of the table that holds the employer's brigade
    QString condition; // the year's condition on alias p, with " and " in front; may be empty
};

// With a flag on the year's persons, the employer's own column is used: employer 3 gives
// "p.brigada3", passed through checkedName. Without one, the plain p.brigada is used.
PersonSource personSource(int year, int employer) {
    const YearPersons persons = yearPersons(year, employer);
    PersonSource s;
    s.table = persons.source(QStringLiteral("p"));
    // The year's view names the employer's column BRIGADA; PERSONAL itself has one per employer.
    s.brigade = persons.flag.isEmpty() ? QStringLiteral("p.brigada")
                                       : QStringLiteral("p.") + checkedName(QStringLiteral("brigada%1").arg(employer));
    const QString c = persons.condition(QStringLiteral("p"));
    // The leading " and " lets callers append the condition directly after a where clause of their
    // own. An empty condition adds nothing.
    s.condition = c.isEmpty() ? QString() : QStringLiteral(" and ") + c;
    return s;
}

// Each name is selected as e_NAME. The E_ prefix is how readStatementCards tells these from card
// columns, and the part after it becomes the key in StatementCard::esn.
const char* const kEsnColumns[] = {"POS15", "POS3", "ROD", "SROK", "MAT", "DEATH", "TRAVM", "VIHOD", "PENS"};

} // namespace

// Each part is trimmed and the joined text is trimmed again, so an empty patronymic leaves no
// trailing space: "surname", "name", "" gives "surname name".
QString StatementCard::fullName() const {
    return QStringList{fam.trimmed(), ima.trimmed(), otch.trimmed()}.join(u' ').trimmed();
}

std::vector<StatementCard> readStatementCards(TDM& dm, int year, int month, int employer,
                                              std::optional<int> brigade) {
    const PersonSource src = personSource(year, employer);
    QString esn;
    // Produces ", e.POS15 as e_POS15, e.POS3 as e_POS3, ..." for the select list.
    for (const char* c : kEsnColumns)
        esn += QStringLiteral(", e.%1 as e_%1").arg(QString::fromLatin1(c));
    // The order matches the placeholders k.god, k.mes and k.rabotodat. The brigade value is pushed
    // last because its placeholder is appended after the condition.
    fb::Params params{year, month, employer};
    // Person columns are aliased with P_ so the column scan below can skip them. The esn join is a
    // left join, so a card without a social-tax row of the same employer, year and month still
    // comes back.
    QString sql = QStringLiteral("select p.idn as p_idn, p.fam as p_fam, p.ima as p_ima, p.otch as p_otch, ") +
                  src.brigade + QStringLiteral(" as p_brig, p.gr_buh as p_group, k.*") + esn +
                  QStringLiteral(" from ") + src.table +
                  QStringLiteral(" join zp_karta k on k.idn=p.idn"
                                 " left join esn e on e.idn=k.idn and e.god=k.god and e.mes=k.mes"
                                 " and e.rabotodat=k.rabotodat"
                                 " where k.god=? and k.mes=? and k.rabotodat=?") +
                  src.condition;
    if (brigade) {
        // Filters on the same column that is returned as p_brig.
        sql += QStringLiteral(" and ") + src.brigade + QStringLiteral("=?");
        params.push_back(*brigade);
    }
    sql += QStringLiteral(" order by p.fam, p.ima, p.otch, p.idn");
    const fb::Table t = dm.Temp.fetchAll(sql, params);

    // Which result columns are the card's amounts: every numeric column of k.* but the keys.
    std::vector<std::pair<int, QString>> cardColumns, esnColumns;
    // Splits the result columns: P_ columns are skipped, E_ columns go to esn without the prefix
    // ("E_PENS" becomes "PENS"), and the rest, apart from the four key columns, become card
    // amounts. RAB_DAYS therefore also lands in card.
    for (int i = 0; i < t.columns.size(); ++i) {
        const QString name = t.columns[i].toUpper();
        if (name.startsWith(QStringLiteral("P_")))
            continue;
        if (name.startsWith(QStringLiteral("E_")))
            esnColumns.emplace_back(i, name.mid(2));
        else if (name != u"IDN" && name != u"GOD" && name != u"MES" && name != u"RABOTODAT")
            cardColumns.emplace_back(i, name);
    }
    const int idn = t.column(QStringLiteral("P_IDN")), fam = t.column(QStringLiteral("P_FAM")),
              ima = t.column(QStringLiteral("P_IMA")), otch = t.column(QStringLiteral("P_OTCH")),
              brig = t.column(QStringLiteral("P_BRIG")), group = t.column(QStringLiteral("P_GROUP")),
              days = t.column(QStringLiteral("RAB_DAYS"));
    std::vector<StatementCard> cards;
    cards.reserve(t.rows.size());
    for (const fb::Row& r : t.rows) {
        StatementCard c;
        c.idn = int(r[size_t(idn)].toInt());
        c.fam = r[size_t(fam)].toString().trimmed();
        c.ima = r[size_t(ima)].toString().trimmed();
        c.otch = r[size_t(otch)].toString().trimmed();
        c.brigade = int(r[size_t(brig)].toInt());
        c.group = r[size_t(group)].toString().trimmed();
        c.rabDays = int(r[size_t(days)].toInt());
        // Only values that are double or int are inserted, so NULL or text columns are absent from
        // card and k() returns a default Money for them.
        for (const auto& [i, name] : cardColumns)
            if (r[size_t(i)].isDouble() || r[size_t(i)].isInt())
                c.card.insert(name, Money::fromDouble(r[size_t(i)].toDouble()));
        // ESN values are inserted without a type check, so every card holds all nine ESN names.
        for (const auto& [i, name] : esnColumns)
            c.esn.insert(name, Money::fromDouble(r[size_t(i)].toDouble()));
        cards.push_back(std::move(c));
    }
    return cards;
}

QHash<int, Money> readPieceRatePay(TDM& dm, int year, int month, int employer) {
    // The summing is done in SQL. A person with no output rows for the month is absent from the
    // hash.
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select idn, sum(zp) from sdelno where god=? and mes=?"
                                                        " and rab=? group by idn"),
                                         {year, month, employer});
    QHash<int, Money> pay;
    for (const fb::Row& r : t.rows)
        pay.insert(int(r[0].toInt()), Money::fromDouble(r[1].toDouble()));
    return pay;
}

bool sickLeaveBonusApplies(TDM& dm, int year, int month) {
    // True when at least one row's name contains "б/л" and its date_end is on or after the first
    // day of the requested month. For month 3, the bound is the first of March of that year.
    return dm.Temp
               .scalar(QStringLiteral("select count(*) from spr_type_artikul where naim like ? and date_end>=?"),
                       {QStringLiteral("%б/л%"), QDate(year, month, 1)})
               .toInt() > 0;
}

namespace {

// Returns the first brigade in the employer's list that match accepts, in the list's order, or
// nothing when none does.
template <typename Match>
std::optional<BrigadeRef> findBrigade(TDM& dm, int employer, Match match) {
    for (const piecework::BrigadeRow& b : piecework::employerBrigadeList(dm, employer))
        if (match(b))
            return BrigadeRef{b.idn, b.nomer, b.naim};
    return std::nullopt;
}

} // namespace

std::optional<BrigadeRef> brigadeOfEmployer(TDM& dm, int employer, int idn) {
    return findBrigade(dm, employer, [idn](const piecework::BrigadeRow& b) { return b.idn == idn; });
}

std::optional<BrigadeRef> brigadeByNumber(TDM& dm, int employer, int number) {
    return findBrigade(dm, employer, [number](const piecework::BrigadeRow& b) { return b.nomer == number; });
}

std::vector<BrigadePerson> readBrigadePersons(TDM& dm, int year, int employer, int brigade) {
    const PersonSource src = personSource(year, employer);
    // The where clause starts with the brigade column so that the condition's leading " and "
    // joins onto it. The name is built the same way as StatementCard::fullName.
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select p.idn, p.fam, p.ima, p.otch from ") + src.table +
                                             QStringLiteral(" where ") + src.brigade + QStringLiteral("=?") +
                                             src.condition + QStringLiteral(" order by p.fam, p.ima, p.otch, p.idn"),
                                         {brigade});
    std::vector<BrigadePerson> persons;
    for (const fb::Row& r : t.rows)
        persons.push_back({int(r[0].toInt()), QStringList{r[1].toString().trimmed(), r[2].toString().trimmed(),
                                                          r[3].toString().trimmed()}
                                                  .join(u' ')
                                                  .trimmed()});
    return persons;
}

QHash<int, std::vector<TimesheetEntry>> readTimesheetEntries(TDM& dm, int year, int month, const QSet<int>& wanted) {
    QHash<int, std::vector<TimesheetEntry>> entries;
    // An empty set returns before any query is run.
    if (wanted.isEmpty())
        return entries;
    // The month's rows of everyone at once; the persons not asked for are skipped here.
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select t.idn, t.den, o.simbol, t.hours from tabel t"
                                                        " left join spr_tab_ob o on o.idn=t.kod"
                                                        " where t.god=? and t.mes=? order by t.idn, t.den"),
                                         {year, month});
    for (const fb::Row& r : t.rows) {
        const int idn = int(r[0].toInt());
        if (wanted.contains(idn))
            entries[idn].push_back({int(r[1].toInt()), r[2].toString().trimmed(), int(r[3].toInt())});
    }
    return entries;
}

std::vector<GroupingRow> readGroupingRows(TDM& dm, int year, int month, int employer) {
    // Reads personal directly rather than through personSource, and uses an inner join, so only
    // persons with an ESN row for the month appear. The coalesce calls count a NULL part as 0 in
    // the insurance and funded sums.
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select p.idn, p.fam, p.ima, p.otch, p.gr_buh, e.vsego, coalesce(e.s14,0)+coalesce(e.s12,0)+coalesce(e.s11,0),"
                       " coalesce(e.n2,0)+coalesce(e.n3,0), e.ffomc, e.fcc, e.tfomc, e.oblag_pfr2011 from personal p join esn e on e.idn=p.idn"
                       " where e.god=? and e.mes=? and e.rabotodat=? order by p.gr_buh, p.fam, p.ima, p.otch, p.idn"),
        {year, month, employer});
    std::vector<GroupingRow> rows;
    for (const fb::Row& r : t.rows) {
        GroupingRow g;
        g.idn = int(r[0].toInt());
        g.fam = r[1].toString().trimmed();
        g.ima = r[2].toString().trimmed();
        g.otch = r[3].toString().trimmed();
        g.group = r[4].toString().trimmed();
        // The pointers follow the select order of columns 5 to 11 (vsego, the insurance sum, the
        // funded sum, ffomc, fcc, tfomc, oblag_pfr2011), not the field order in GroupingRow, where
        // tfoms comes before fss.
        Money* amounts[] = {&g.gross, &g.insurance, &g.funded, &g.ffoms, &g.fss, &g.tfoms, &g.base2011};
        for (size_t i = 0; i < 7; ++i)
            *amounts[i] = Money::fromDouble(r[5 + i].toDouble());
        rows.push_back(std::move(g));
    }
    return rows;
}

} // namespace statements
