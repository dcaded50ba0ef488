/*
 * Reads and writes the article table spr_artikul and its name lists through dm.Temp, making each
 * write inside a dm.runUnit call. Every article query selects kArticleColumns in the same order,
 * sometimes followed by an operation name, so articleOf can decode any of them by position. The
 * product, operation and group lists share listSql, which maps each to its table and filter.
 * Groups are spr_artikul rows with parent=1. saveArticle checks the group and dates before the
 * unit. Inside it, a planned change inserts the new version and shortens the current one, while a
 * correction updates in place.
 */
#include "piecework/article_store.h"

#include "data/TDM.h"

namespace piecework {

namespace {

// Converts through double: the column's value is read as a double and passed to Money::fromDouble.
Money money(const fb::Value& v) { return Money::fromDouble(v.toDouble()); }

const QString kArticleColumns = QStringLiteral(
    "s.idn, s.naim, s.norma, s.rasc, s.rasc2, s.data_start, s.data_end, s.parent, s.tp, s.operacia, s.idn_naim, "
    "s.data1");

// Positions 0 to 11 follow kArticleColumns. Position 12 exists only when a query appended an
// operation name; the older branch of outputArticles does not, so its articles keep an empty
// operationName.
Article articleOf(const fb::Row& r) {
    Article a;
    a.idn = int(r[0].toInt());
    a.naim = r[1].toString();
    a.norma = money(r[2]);
    a.rasc = money(r[3]);
    a.rasc2 = money(r[4]);
    a.start = r[5].toDate();
    a.end = r[6].toDate();
    a.parent = int(r[7].toInt());
    a.tp = int(r[8].toInt());
    a.operacia = int(r[9].toInt());
    a.idnNaim = int(r[10].toInt());
    a.data1 = int(r[11].toInt());
    if (r.size() > 12)
        a.operationName = r[12].toString();
    return a;
}

std::vector<Article> articlesOf(const fb::Table& t) {
    std::vector<Article> out;
    out.reserve(t.rows.size());
    for (const fb::Row& r : t.rows)
        out.push_back(articleOf(r));
    return out;
}

// filter is pasted right after a where condition, hence its leading " and".
struct ListSql {
    QString table, key, extraColumn, filter;
};

// Group, and any value not matched above, maps to spr_artikul limited to parent=1.
ListSql listSql(NameList list) {
    switch (list) {
    case NameList::Product:
        return {QStringLiteral("spr_artikul_naim"), QStringLiteral("idn"), {}, {}};
    case NameList::Operation:
        return {QStringLiteral("spr_artikul_operacia"), QStringLiteral("idn"), QStringLiteral("rab"), {}};
    case NameList::Group:
        break;
    }
    return {QStringLiteral("spr_artikul"), QStringLiteral("idn"), {}, QStringLiteral(" and parent=1")};
}

// Dates are stored without time: a planned change started "now" is valid from today.
fb::Value day(const QDate& d) { return d.isValid() ? fb::Value(d) : fb::Value(); }

// The order matches the columns after idn (and after data1 for a planned change) in saveArticle's
// inserts, and the set clause of its update. day() turns invalid dates into null.
fb::Params articleValues(const Article& a) {
    return {a.naim, a.norma.toDouble(), a.rasc.toDouble(), a.rasc2.toDouble(), day(a.start), day(a.end), a.parent,
            a.tp, a.operacia, a.idnNaim};
}

// The five string values go through a single multi-argument arg call and fill %3 to %7 in order.
QString describe(const QString& verb, int idn, const Article& a) {
    return QStringLiteral("%1 idn=%2 naim=\"%3\" norma=%4 rasc=%5 data_start=%6 data_end=%7 parent=%8 tp=%9 "
                          "operacia=%10 idn_naim=%11")
        .arg(verb)
        .arg(idn)
        .arg(a.naim, a.norma.toString(2), a.rasc.toString(4), a.start.toString(QStringLiteral("dd.MM.yyyy")),
             a.end.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(a.parent)
        .arg(a.tp)
        .arg(a.operacia)
        .arg(a.idnNaim);
}

} // namespace

// Picks articles whose validity overlaps the month: ending on or after its first day and starting
// on or before its last. The inner join leaves out articles with no matching operation row.
std::vector<Article> monthArticles(TDM& dm, int year, int month) {
    return articlesOf(dm.Temp.fetchAll(
        QStringLiteral("select %1, o.naim as naim_type from spr_artikul s, spr_artikul_operacia o"
                       " where s.data_end>=? and s.data_start<=? and s.operacia=o.idn order by s.naim")
            .arg(kArticleColumns),
        {QDate(year, month, 1), QDate(year, month, QDate(year, month, 1).daysInMonth())}));
}

// year*100+month orders periods as one number, so December of one year stays below January of the
// next. Periods above 200902 filter by group and date overlap; the rest filter only by the rate
// brigade.
std::vector<Article> outputArticles(TDM& dm, int year, int month, int group, int rateBrigade) {
    const QDate first(year, month, 1);
    if (year * 100 + month > 200902)
        return articlesOf(dm.Temp.fetchAll(
            QStringLiteral("select %1, o.naim as naim_type from spr_artikul s, spr_artikul_operacia o"
                           " where s.operacia=o.idn and s.data_end>=? and s.data_start<=? and s.parent=?"
                           " order by s.naim")
                .arg(kArticleColumns),
            {first, QDate(year, month, first.daysInMonth()), group}));
    // Earlier periods knew no operations: the item shows an empty one.
    return articlesOf(dm.Temp.fetchAll(
        QStringLiteral("select %1 from spr_artikul s where s.brigada=? order by s.naim").arg(kArticleColumns),
        {rateBrigade}));
}

// The left join keeps an article whose operation row is missing; its operation name then comes
// back null. No row gives nullopt.
std::optional<Article> readArticle(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select %1, o.naim from spr_artikul s left join spr_artikul_operacia o on o.idn=s.operacia"
                       " where s.idn=?")
            .arg(kArticleColumns),
        {idn});
    if (t.rows.empty())
        return std::nullopt;
    return articleOf(t.rows[0]);
}

std::vector<std::pair<int, QString>> articleGroups(TDM& dm) {
    std::vector<std::pair<int, QString>> out;
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select idn, naim from spr_artikul where parent=1 order by idn")).rows)
        out.emplace_back(int(r[0].toInt()), r[1].toString());
    return out;
}

// Prefers kStartingArticleGroup when the list holds it, then the first group, and returns 0 for an
// empty list.
int startingArticleGroup(const std::vector<std::pair<int, QString>>& groups) {
    for (const auto& [id, name] : groups)
        if (id == kStartingArticleGroup)
            return id;
    return groups.empty() ? 0 : groups.front().first;
}

// Groups are ordered by idn, the other lists by name. "where 1=1" lets the filter be appended
// whether it is empty or not.
QStringList names(TDM& dm, NameList list) {
    const ListSql l = listSql(list);
    const QString order = list == NameList::Group ? QStringLiteral("idn") : QStringLiteral("naim");
    QStringList out;
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select naim from %1 where 1=1%2 order by %3").arg(l.table, l.filter, order))
             .rows)
        out << r[0].toString();
    return out;
}

// min(idn) makes duplicate names resolve to the lowest id; with no match the aggregate is null,
// which gives nullopt. The name is trimmed first.
std::optional<int> findName(TDM& dm, NameList list, const QString& name) {
    const ListSql l = listSql(list);
    const fb::Value id = dm.Temp.scalar(
        QStringLiteral("select min(idn) from %1 where naim=?%2").arg(l.table, l.filter), {name.trimmed()});
    if (id.isNull())
        return std::nullopt;
    return int(id.toInt());
}

// Only the table is used here, so a group id is looked up without the parent=1 filter.
QString nameOf(TDM& dm, NameList list, int id) {
    const ListSql l = listSql(list);
    return dm.Temp.scalar(QStringLiteral("select naim from %1 where idn=?").arg(l.table), {id}).toString();
}

// The key comes from nextKey under the upper-cased table name. employer is stored only for
// operations, in their rab column. A failed unit gives nullopt rather than the drawn id.
std::optional<int> addName(TDM& dm, NameList list, const QString& name, int employer) {
    const ListSql l = listSql(list);
    int id = 0;
    const bool ok = dm.runUnit([&](UnitOfWork& u) {
        id = u.nextKey(l.table.toUpper());
        switch (list) {
        case NameList::Product:
            u.exec(QStringLiteral("insert into spr_artikul_naim(idn,naim) values(?,?)"), {id, name.trimmed()});
            break;
        case NameList::Operation:
            u.exec(QStringLiteral("insert into spr_artikul_operacia(idn,naim,rab) values(?,?,?)"),
                   {id, name.trimmed(), employer});
            break;
        case NameList::Group:
            u.exec(QStringLiteral("insert into spr_artikul(idn,naim,parent) values(?,?,1)"), {id, name.trimmed()});
            break;
        }
    });
    return ok ? std::optional<int>(id) : std::nullopt;
}

// Names containing "б/л" are left out, and grouping collapses repeated names into one entry.
QStringList articleBonusGroups(TDM& dm) {
    QStringList out;
    // Ordered by their first id, as the bonus table lists them.
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select naim, min(id) from spr_type_artikul where naim not like ?"
                                         " group by naim order by 2"),
                          {QStringLiteral("%б/л%")})
             .rows)
        out << r[0].toString();
    return out;
}

// A name shared by several rows resolves to their lowest id.
std::optional<int> bonusGroupId(TDM& dm, const QString& name) {
    const fb::Value id =
        dm.Temp.scalar(QStringLiteral("select min(id) from spr_type_artikul where naim=?"), {name.trimmed()});
    if (id.isNull())
        return std::nullopt;
    return int(id.toInt());
}

// min(naim) yields a single name even if several rows carry this id.
QString bonusGroupName(TDM& dm, int id) {
    return dm.Temp.scalar(QStringLiteral("select min(naim) from spr_type_artikul where id=?"), {id}).toString();
}

// The group and date checks run before any unit is opened, so a refused draft touches nothing. An
// end equal to the start is allowed.
ArticleSave saveArticle(TDM& dm, EditMode mode, const Article& draft, int currentIdn, int plannedPeriod) {
    ArticleSave result;
    if (mode == EditMode::Planned && draft.parent <= 0) {
        result.refusal = QStringLiteral("Не выбрана группа артикулов: плановое изменение не записано.");
        return result;
    }
    if (!draft.start.isValid() || !draft.end.isValid() || draft.end < draft.start) {
        result.refusal = QStringLiteral("Неверный период действия артикула: окончание раньше начала.");
        return result;
    }
    QString refusal;
    const bool ok = dm.runUnit([&](UnitOfWork& u) {
        switch (mode) {
        case EditMode::Planned: {
            const fb::Table current =
                u.select(QStringLiteral("select data_start, data_end from spr_artikul where idn=?"), {currentIdn});
            // A refusal set inside the unit returns before any write; it is read out after
            // runUnit.
            if (current.rows.empty()) {
                refusal = QStringLiteral("Артикул не найден: плановое изменение не записано.");
                return;
            }
            const QDate currentStart = current.rows[0][0].toDate();
            // The new version must start strictly after the current one. A draft with the same
            // start is refused; one starting a day later is accepted. A current version without a
            // start date accepts any start.
            if (currentStart.isValid() && draft.start <= currentStart) {
                refusal = QStringLiteral("Новая редакция должна вступать позже %1: плановое изменение не записано.")
                              .arg(currentStart.toString(QStringLiteral("dd.MM.yyyy")));
                return;
            }
            result.idn = u.nextKey(QStringLiteral("SPR_ARTIKUL"));
            // A planned version carries plannedPeriod as data1, placed second to match the column
            // list.
            fb::Params p{result.idn, plannedPeriod};
            const fb::Params values = articleValues(draft);
            p.insert(p.end(), values.begin(), values.end());
            u.exec(QStringLiteral("insert into spr_artikul(idn,data1,naim,norma,rasc,rasc2,data_start,data_end,"
                                  "parent,tp,operacia,idn_naim,brigada,data2) values(?,?,?,?,?,?,?,?,?,?,?,?,0,203001)"),
                   p);
            // The old version ends the day before the new one starts, unless it has ended earlier:
            // an end is only ever moved earlier, so that an ended article is not valid again for
            // the months before the change.
            const QDate currentEnd = current.rows[0][1].toDate();
            // For a draft starting on the 1st, a current end later than the last day of the
            // previous month moves to that day. An end already on or before it is left alone, and
            // a missing end is always set.
            const QDate dayBefore = draft.start.addDays(-1);
            if (!currentEnd.isValid() || currentEnd > dayBefore)
                u.exec(QStringLiteral("update spr_artikul set data_end=? where idn=?"), {dayBefore, currentIdn});
            result.logText = describe(QStringLiteral("insert"), result.idn, draft);
            break;
        }
        // A correction rewrites every column from articleValues in place and keeps the same idn.
        // data1 is not touched, and the dates get no check against the planned-change rule.
        case EditMode::Correct: {
            result.idn = currentIdn;
            fb::Params p = articleValues(draft);
            p.push_back(currentIdn);
            u.exec(QStringLiteral("update spr_artikul set naim=?, norma=?, rasc=?, rasc2=?, data_start=?, data_end=?,"
                                  " parent=?, tp=?, operacia=?, idn_naim=? where idn=?"),
                   p);
            result.logText = describe(QStringLiteral("update"), currentIdn, draft);
            break;
        }
        // New and copied articles share one insert; unlike a planned change they get no data1.
        case EditMode::New:
        case EditMode::Copy: {
            result.idn = u.nextKey(QStringLiteral("SPR_ARTIKUL"));
            fb::Params p{result.idn};
            const fb::Params values = articleValues(draft);
            p.insert(p.end(), values.begin(), values.end());
            u.exec(QStringLiteral("insert into spr_artikul(idn,naim,norma,rasc,rasc2,data_start,data_end,parent,tp,"
                                  "operacia,idn_naim,brigada,data2) values(?,?,?,?,?,?,?,?,?,?,?,0,200902)"),
                   p);
            result.logText = describe(QStringLiteral("insert"), result.idn, draft);
            break;
        }
        }
    });
    result.refusal = refusal;
    result.saved = ok && refusal.isEmpty();
    // Any refusal or failed unit leaves idn at 0, so callers never get the key of an article that
    // was not saved.
    if (!result.saved)
        result.idn = 0;
    return result;
}

// Changes only the end date, inside its own unit; the result is whether runUnit succeeded.
bool endArticle(TDM& dm, int idn, const QDate& day) {
    return dm.runUnit(
        [&](UnitOfWork& u) { u.exec(QStringLiteral("update spr_artikul set data_end=? where idn=?"), {day, idn}); });
}

} // namespace piecework
