/*
 * Keeps piece-work output in sdelno, one row per employee, year, month, article and employer, with
 * one column per day. A save replaces that row and appends an audit row to sdelno_log in the same
 * unit, through writeUnlessClosed, so a closed month is left untouched. Also reads and writes the
 * hours of the salary card in zp_karta, checks dismissals, and appends lines to the text file
 * virab.log in CP866. The audit reads serve the log page.
 */
#include "piecework/output_store.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "core/paths.h"
#include "core/text.h"
#include "data/TDM.h"
#include "data/sql_names.h"
#include "piecework/article_store.h"

#include <QFile>

namespace piecework {

namespace {

// "v1,v2,…" up to kDays, in day order; readOutput and readOutputLog rely on that order when they
// index the columns.
QString dayColumns() {
    QStringList c;
    for (int d = 1; d <= kDays; ++d)
        c << QStringLiteral("v%1").arg(d);
    return c.join(u',');
}

// n comma-separated placeholders, for example "?,?,?" for n = 3.
QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u',');
}

// The placeholders' order must match keyParams: idn, year, month, article, employer.
const QString kKey = QStringLiteral("idn=? and god=? and mes=? and art=? and rab=?");

fb::Params keyParams(const OutputKey& k) { return {k.idn, k.year, k.month, k.article, k.employer}; }

} // namespace

OutputCard pricedCard(const DayPieces& days, Money rate) {
    OutputCard c;
    c.days = days;
    c.total = totalPieces(days);
    c.pay = pieceRatePay(rate, c.total);
    return c;
}

// The day values come at indexes 0 to kDays-1, then sum_vir at kDays and zp_rasch at kDays+1. Only
// the first row is read, and nullopt means the key has no row.
std::optional<OutputCard> readOutput(TDM& dm, const OutputKey& key) {
    const fb::Table t = dm.fetchKept(
        QStringLiteral("select %1, sum_vir, zp_rasch from sdelno where %2").arg(dayColumns(), kKey), keyParams(key));
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    OutputCard c;
    for (int d = 0; d < kDays; ++d)
        c.days[size_t(d)] = milliPieces(r[size_t(d)].toDouble());
    c.total = milliPieces(r[kDays].toDouble());
    c.pay = Money::fromDouble(r[kDays + 1].toDouble());
    return c;
}

void writeOutputRow(UnitOfWork& u, const OutputKey& key, const OutputCard& card) {
    // A replacement as a whole: the row of this employer only.
    u.execKept(QStringLiteral("delete from sdelno where %1").arg(kKey), keyParams(key));
    // The values follow the insert's column list: four key values, the days, the total, the pay,
    // and the employer last.
    fb::Params p{key.idn, key.year, key.month, key.article};
    for (MilliPieces d : card.days)
        p.push_back(storedPieces(d));
    p.insert(p.end(), {storedPieces(card.total), card.pay.toDouble(), key.employer});
    u.execKept(QStringLiteral("insert into sdelno (idn, god, mes, art, %1, vsego, zp, rab) values(?,?,?,?,%2,?,?,?)")
                   .arg(dayColumns(), marks(kDays)),
               p);
}

void writeOutputLog(UnitOfWork& u, const OutputKey& key, const OutputCard& card, const QString& computer,
                    const QDateTime& at) {
    // The order is comp, idn, god, mes, data, art, then the days and rab, as in the insert's
    // column list.
    fb::Params p{computer, key.idn, key.year, key.month, at, key.article};
    for (MilliPieces d : card.days)
        p.push_back(storedPieces(d));
    p.push_back(key.employer);
    u.execKept(QStringLiteral("insert into sdelno_log (comp, idn, god, mes, data, art, %1, rab) values(?,?,?,?,?,?,%2,?)")
                   .arg(dayColumns(), marks(kDays)),
               p);
}

// Builds text only, nothing is executed. The computer name is quoted, the days are written as
// piecesText, and the values follow writeOutputLog's order.
QString outputLogText(const OutputKey& key, const OutputCard& card, const QString& computer, const QDateTime& at) {
    QStringList values{u'"' + computer + u'"', QString::number(key.idn), QString::number(key.year),
                       QString::number(key.month), at.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                       QString::number(key.article)};
    for (MilliPieces d : card.days)
        values << piecesText(d);
    values << QString::number(key.employer);
    return QStringLiteral("insert into sdelno_log values(") + values.join(u',') + u')';
}

MonthWrite saveOutput(TDM& dm, const OutputKey& key, const OutputCard& card, const QString& computer,
                      const QDateTime& at) {
    // The row and its audit row are written in one unit, so either both are written or neither is.
    // A closed month writes nothing and the MonthWrite result is passed through.
    return writeUnlessClosed(dm, {QStringLiteral("sdelno"), key.year, key.month, key.employer}, [&](UnitOfWork& u) {
        writeOutputRow(u, key, card);
        writeOutputLog(u, key, card, computer, at);
    });
}

// A deletion writes no audit row. It is true only when the unit wrote, and false both for a closed
// month and for a failure.
bool deleteOutput(TDM& dm, const OutputKey& key) {
    return writeUnlessClosed(dm, {QStringLiteral("sdelno"), key.year, key.month, key.employer}, [&](UnitOfWork& u) {
               u.exec(QStringLiteral("delete from sdelno where %1").arg(kKey), keyParams(key));
           }) == MonthWrite::Written;
}

std::optional<Money> readCardHours(TDM& dm, int idn, int year, int month, int employer) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select hours from zp_karta where idn=? and god=? and mes=? and rabotodat=?"),
        {idn, year, month, employer});
    if (t.rows.empty())
        return std::nullopt;
    return Money::fromDouble(t.rows[0][0].toDouble());
}

// The card's presence is counted inside the same unit as the update. With no card the unit returns
// before updating, and noCard carries that out of the lambda. A closed month or a failed unit wins
// over noCard, and NoCard is reported only when the unit itself succeeded.
HoursWrite saveCardHours(TDM& dm, int idn, int year, int month, int employer, Money hours) {
    bool noCard = false;
    const MonthWrite w =
        writeUnlessClosed(dm, {QStringLiteral("zp_karta"), year, month, employer}, [&](UnitOfWork& u) {
            const fb::Params key{idn, year, month, employer};
            if (u.scalar(QStringLiteral("select count(*) from zp_karta where idn=? and god=? and mes=? and rabotodat=?"),
                         key)
                    .toInt() == 0) {
                noCard = true;
                return;
            }
            u.exec(QStringLiteral("update zp_karta set hours=? where idn=? and god=? and mes=? and rabotodat=?"),
                   {hours.toDouble(), idn, year, month, employer});
        });
    if (w == MonthWrite::MonthClosed)
        return HoursWrite::MonthClosed;
    if (w == MonthWrite::Failed)
        return HoursWrite::Failed;
    return noCard ? HoursWrite::NoCard : HoursWrite::Written;
}

bool isDismissed(TDM& dm, int idn, int year, int employer) {
    return dm.Temp.scalar(QStringLiteral("select count(*) from uvoleny where idn=? and rab=? and god=?"),
                          {idn, employer, year})
               .toInt() > 0;
}

// Each line is converted to CP866 and ended with CR LF. A line that cannot be converted is
// reported and skipped while the others are still written. No file is touched when no line
// converted.
void appendProductionLog(const QStringList& lines) {
    const QString path = paths::dataPath(QStringLiteral("virab.log"));
    QByteArray bytes;
    for (const QString& line : lines) {
        const std::optional<QByteArray> oem = toCp866(line);
        if (!oem) {
            Dialogs::current().message(QStringLiteral("Не могу конвертировать строку!"));
            continue;
        }
        bytes += *oem + "\r\n";
    }
    // The log is no part of the save: a file that cannot be written loses its lines, not the work.
    if (bytes.isEmpty() || !createLogFile(path))
        return;
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(bytes);
}


OutputEmployee readOutputEmployee(TDM& dm, int idn, int employer) {
    // The brigade column is chosen per employer, for example brigada3 for employer 3, and the
    // built name goes through checkedName before it enters the query.
    const QString brigade = checkedName(QStringLiteral("brigada%1").arg(employer));
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select fam, ima, otch, %1 from personal where idn=?").arg(brigade), {idn});
    OutputEmployee e;
    // An employee with no personal row gives an empty name and brigade 0.
    if (t.rows.empty())
        return e;
    const fb::Row& r = t.rows[0];
    e.fio = QStringList{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed()}.join(u' ');
    e.brigade = int(r[3].toInt());
    return e;
}

// One value shared by every caller for the program's lifetime, starting at kStartingArticleGroup.
// Callers change it through the returned reference.
int& currentArticleGroup() {
    static int group = kStartingArticleGroup; // the group the page starts with
    return group;
}


// The month and article values are each bound twice, once for the comparison and once for the "=
// 0" test. The day values start at index 4, after comp, data, mes and art. Rows come in order of
// entry time.
std::vector<OutputLogRow> readOutputLog(TDM& dm, int idn, int year, int month, int article, int employer) {
    std::vector<OutputLogRow> out;
    // A month or an article of 0 matches all.
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select comp, data, mes, art, %1 from sdelno_log where idn=? and god=? and rab=?"
                       " and (mes=? or ?=0) and (art=? or ?=0) order by data")
            .arg(dayColumns()),
        {idn, year, employer, month, month, article, article});
    for (const fb::Row& r : t.rows) {
        OutputLogRow l;
        l.computer = r[0].toString();
        l.at = r[1].toDateTime();
        l.month = int(r[2].toInt());
        l.article = int(r[3].toInt());
        for (int d = 0; d < kDays; ++d)
            l.days[size_t(d)] = milliPieces(r[size_t(4 + d)].toDouble());
        out.push_back(l);
    }
    return out;
}

// The left join keeps articles that have no SPR_ARTIKUL row, listed with an empty name. The rows
// are distinct pairs ordered by name, then id.
std::vector<std::pair<int, QString>> loggedArticles(TDM& dm, int idn, int year, int employer) {
    std::vector<std::pair<int, QString>> out;
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select distinct l.art, a.naim from sdelno_log l left join spr_artikul a"
                                         " on a.idn=l.art where l.idn=? and l.god=? and l.rab=? order by 2, 1"),
                          {idn, year, employer})
             .rows)
        out.emplace_back(int(r[0].toInt()), r[1].toString().trimmed());
    return out;
}

} // namespace piecework
