/*
 * Reads and writes the employer's bank requisites and the transfers of payment documents in the
 * sberbank table, each document keyed by employer and description text. Reads go through dm.Temp,
 * and each change runs in its own unit through runUnit. markExported is the exception: it takes
 * the caller's unit, so the marks and the file counter commit or fail together with that unit.
 * Every amount read passes through money(), so the counts and sums here agree with the register's
 * printed lines. registerLines and paymentsWithoutAccount split a document's payments above 0 by
 * whether the employee's account column is filled.
 */
#include "payroll/bank/bank_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"
#include "payroll/card/salary_card.h"

namespace bank {

namespace {

// A transfer's amount is in kopecks, whatever more decimals the column holds (rows written by
// other programs): every figure of a document adds up amounts so rounded, as the register
// prints them.
Money money(const fb::Value& v) { return card::kopecks(Money::fromDouble(v.toDouble())); }

// The sum of the transfers the query lists (its first column), each in kopecks.
Money sumOf(const fb::Table& t) {
    // An empty table gives a default Money, the same zero value savePayment compares amounts
    // against.
    Money sum;
    for (const fb::Row& r : t.rows)
        sum += money(r[0]);
    return sum;
}

// A null becomes an empty string, so the callers' trim and emptiness checks treat null and ""
// alike.
QString text(const fb::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The register's select: the payments above 0 of employees with an account, by name.
const QString kRegisterSelect = QStringLiteral(
    "select p.idn, p.fam, p.ima, p.otch, p.sberbank, s.summa from personal p, sberbank s"
    " where s.idn=p.idn and s.opisanie=? and s.rabotodat=? and s.summa>0 and p.sberbank<>\"\""
    " order by p.fam, p.ima, p.otch");

// The column order must match kRegisterSelect and the select in employeesWithAccounts. The
// latter's sixth column is a literal 0, so those lines carry a zero amount.
PaymentLine lineOf(const fb::Row& r) {
    PaymentLine l;
    l.idn = int(r[0].toInt());
    l.surname = text(r[1]).trimmed();
    l.firstName = text(r[2]).trimmed();
    l.patronymic = text(r[3]).trimmed();
    l.account = text(r[4]).trimmed();
    l.amount = money(r[5]);
    return l;
}

} // namespace

// An unknown employer gives a default Requisites with exists false. A null sb_nomer leaves
// bankNumber unset, which registerRequisitesProblem then refuses.
Requisites readRequisites(TDM& dm, int employer) {
    Requisites r;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select sb_naim, sb_bank, sb_ogrn, sb_schet, sb_dog, sb_data, sb_nomer, sb_nomer_file, inn, kpp"
                       " from rabotodat where idn=?"),
        {employer});
    if (t.rows.empty())
        return r;
    r.exists = true;
    const fb::Row& row = t.rows.front();
    r.employerName = text(row[0]).trimmed();
    r.bankOffice = text(row[1]).trimmed();
    r.ogrn = text(row[2]).trimmed();
    r.account = text(row[3]).trimmed();
    r.contract = text(row[4]).trimmed();
    r.contractDate = row[5].isNull() ? QDate() : row[5].toDate();
    if (!row[6].isNull())
        r.bankNumber = int(row[6].toInt());
    r.fileCounter = int(row[7].toInt());
    r.inn = text(row[8]).trimmed();
    r.kpp = text(row[9]).trimmed();
    return r;
}

// The file counter, INN and KPP are not written here. In this file, only markExported and
// resetFileCounter change the counter.
bool saveRequisites(TDM& dm, int employer, const Requisites& r) {
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update rabotodat set sb_bank=?, sb_naim=?, sb_ogrn=?, sb_schet=?, sb_dog=?, sb_data=?,"
                              " sb_nomer=? where idn=?"),
               {r.bankOffice, r.employerName, r.ogrn, r.account, r.contract,
                r.contractDate.isValid() ? fb::Value(r.contractDate) : fb::Value(),
                r.bankNumber ? fb::Value(*r.bankNumber) : fb::Value(), employer});
    });
}

// Returns nullopt when no row matches; when several rows match, only the first is read.
std::optional<Money> payment(TDM& dm, int employer, int idn, const QDate& date, const QString& description) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select summa from sberbank where idn=? and data=? and rabotodat=? and opisanie=?"),
        {idn, date, employer, description});
    if (t.rows.empty())
        return std::nullopt;
    return money(t.rows.front()[0]);
}

const QString kNoAccountRefusal =
    QStringLiteral("У работника нет номера лицевого счета: перечисление не записано.\r\n"
                   "Оформите лицевой счет (F4) и введите сумму снова.");

// The amount is rounded to kopecks first. A zero or negative amount deletes the existing transfer
// and inserts nothing, so entering 0 clears a payment. Deleting before inserting keeps one row per
// employee, date, employer and description.
PaymentSave savePayment(TDM& dm, int employer, int idn, const QDate& date, const QString& description, Money amount) {
    const Money paid = card::kopecks(amount);
    bool noAccount = false;
    const bool done = dm.runUnit([&](UnitOfWork& u) {
        // The account as it stands now, inside the unit: a transfer to no account cannot be made,
        // and the document is then left as it was.
        if (paid > Money() &&
            u.scalar(QStringLiteral("select sberbank from personal where idn=?"), {idn}).toString().trimmed().isEmpty()) {
            noAccount = true;
            return;
        }
        u.exec(QStringLiteral("delete from sberbank where idn=? and data=? and rabotodat=? and opisanie=?"),
               {idn, date, employer, description});
        // Reached only after the delete, so a non-positive amount leaves no row behind.
        if (paid <= Money())
            return;
        // The amount is stored as text with two decimals, already rounded to kopecks.
        u.exec(QStringLiteral("insert into sberbank(idn, data, summa, rabotodat, opisanie) values(?, ?, ?, ?, ?)"),
               {idn, date, paid.toString(2), employer, description});
    });
    // The refusal is returned whatever runUnit reported, since the lambda returned before any
    // statement ran.
    if (noAccount)
        return {false, kNoAccountRefusal};
    return {done, {}};
}

// Counts only amounts above 0, like the register, but includes employees without an account.
DocumentTotals documentTotals(TDM& dm, int employer, const QString& description) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select summa from sberbank where opisanie=? and rabotodat=? and summa>0"), {description, employer});
    return {int(t.rows.size()), sumOf(t)};
}

// For 3 records totalling 1500.50, this gives "Количество записей: 3 шт." and "Общая сумма:
// 1500.50 руб.".
QString totalsMessage(const DocumentTotals& totals) {
    return QStringLiteral("Итоговые данные по документу:\r\nКоличество записей: ") + QString::number(totals.count) +
           QStringLiteral(" шт.\r\nОбщая сумма: ") + totals.sum.toString(2) + QStringLiteral(" руб.");
}

// Lists only documents dated after 1 Jan 2009 that have a transfer above 0. Rows are distinct on
// date and description, so one description used on two dates is listed twice.
QList<Document> documents(TDM& dm, int employer) {
    QList<Document> list;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select distinct data, opisanie from sberbank where data>? and summa>0 and rabotodat=?"
                       " order by data, opisanie"),
        {QDate(2009, 1, 1), employer});
    for (const fb::Row& r : t.rows)
        list.append({r[0].toDate(), text(r[1])});
    return list;
}

// Writes the same otvod value that markExported sets, on every row of the document.
bool revokeDocument(TDM& dm, int employer, const QString& description) {
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update sberbank set otvod=\"N\" where opisanie=? and rabotodat=?"),
               {description, employer});
    });
}

// max() always returns one row, even when nothing matches, so rows.at(0) exists; then the number
// is empty and the date invalid. Unlike documentTotals, the sum includes amounts of 0 and below.
RevokedDocument revokedDocument(TDM& dm, int employer, const QString& description) {
    RevokedDocument d;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select max(plat_nom), max(plat_date) from sberbank where opisanie=? and rabotodat=?"),
        {description, employer});
    const fb::Row& r = t.rows.at(0);
    d.orderNumber = text(r[0]);
    d.orderDate = r[1].isNull() ? QDate() : r[1].toDate();
    d.sum = sumOf(dm.Temp.fetchAll(QStringLiteral("select summa from sberbank where opisanie=? and rabotodat=?"),
                                   {description, employer}));
    return d;
}

// The ordering by surname, first name and patronymic in kRegisterSelect fixes the register's line
// numbers.
QList<PaymentLine> registerLines(TDM& dm, int employer, const QString& description) {
    QList<PaymentLine> lines;
    for (const fb::Row& r : dm.Temp.fetchAll(kRegisterSelect, {description, employer}).rows)
        lines.append(lineOf(r));
    return lines;
}

// Names are joined and simplified the same way as PaymentLine::fullName.
QStringList paymentsWithoutAccount(TDM& dm, int employer, const QString& description) {
    QStringList names;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select p.fam, p.ima, p.otch from personal p, sberbank s where s.idn=p.idn and s.opisanie=?"
                       " and s.rabotodat=? and s.summa>0 and (p.sberbank is null or p.sberbank=\"\")"
                       " order by p.fam, p.ima, p.otch"),
        {description, employer});
    for (const fb::Row& r : t.rows)
        names.append(QStringList{text(r[0]).trimmed(), text(r[1]).trimmed(), text(r[2]).trimmed()}.join(u' ').simplified());
    return names;
}

// The update matches on employee, description and employer without a date, so every row of that
// employee in the document gets the marks. The counter is set to fileNumber rather than
// incremented; registerCommitted later compares it with >=.
void markExported(UnitOfWork& u, int employer, const QString& description, const QList<PaymentLine>& lines,
                  int orderNumber, const QDate& orderDate, int fileNumber) {
    for (const PaymentLine& l : lines)
        u.exec(QStringLiteral("update sberbank set plat_nom=?, plat_date=?, otvod=\"N\""
                              " where idn=? and opisanie=? and rabotodat=?"),
               {orderNumber, orderDate, l.idn, description, employer});
    u.exec(QStringLiteral("update rabotodat set sb_nomer_file=? where idn=?"), {fileNumber, employer});
}

// Ordered by date, with every amount rounded to kopecks.
QList<HistoryLine> paymentHistory(TDM& dm, int employer, int idn) {
    QList<HistoryLine> list;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select data, summa, opisanie from sberbank where idn=? and rabotodat=? order by data"),
        {idn, employer});
    for (const fb::Row& r : t.rows)
        list.append({r[0].toDate(), money(r[1]), text(r[2])});
    return list;
}

QString accountOf(TDM& dm, int idn) {
    return dm.Temp.scalar(QStringLiteral("select sberbank from personal where idn=?"), {idn}).toString().trimmed();
}

bool setAccount(TDM& dm, int idn, const QString& account) {
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update personal set sberbank=? where idn=?"), {account.trimmed(), idn});
    });
}

// After a reset, the next register is numbered 1, because writeBankRegister adds 1 to the stored
// counter.
bool resetFileCounter(TDM& dm, int employer) {
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update rabotodat set sb_nomer_file=0 where idn=?"), {employer});
    });
}

QList<PaymentLine> employeesWithAccounts(TDM& dm, int employer, int year) {
    QList<PaymentLine> list;
    // The year's persons of the employer, as the per-year view lists them: a "1" in the month flags.
    // An employer that has no month-flag column yet has nobody.
    const QString flags = checkedName(QStringLiteral("RAB") + QString::number(employer));
    // Without the column, an empty list is returned instead of running a select that names it.
    if (!schema::columnExists(dm, QStringLiteral("TABEL_RAB"), flags))
        return list;
    // The like pattern is the literal "%1%", matching flags that hold a 1 anywhere. The year is
    // passed as text.
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select distinct p.idn, p.fam, p.ima, p.otch, p.sberbank, 0 from personal p, tabel_rab t"
                       " where p.idn=t.idn and t.god=? and t.") +
            flags +
            QStringLiteral(" like \"%1%\" and p.sberbank<>\"\" order by p.fam, p.ima, p.otch, p.idn"),
        {QString::number(year)});
    for (const fb::Row& r : t.rows)
        list.append(lineOf(r));
    return list;
}

} // namespace bank
