/*
 * Copies one employee into the year's GNI register kept for the 2003 report. attachRegister2003
 * connects the employee pop-up menu's item once; its trigger reads the current IDN from the
 * Personal browse and calls askCopyToRegister2003. That function confirms, refuses an employee
 * already copied and asks both month-flag strings before anything is written. copyToRegister2003
 * then reads the employee's card, makes sure the register table and the second employer's column
 * exist, and writes the register row and the TABEL_RAB row in one unit of work.
 */
#include "filing/ndfl/ndfl_register2003.h"

#include "app/browse_query.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "filing/filing_reads.h"
#include "filing/ndfl/ndfl_rules.h"

#include <QAction>
#include <QMenu>

namespace ndfl {

namespace {

// The register table name is made from this pattern by ensurePeriodTable with the year and
// employer.
const QString kRegisterPattern = QStringLiteral("GNI{YEAR}_{EMPLOYER}");
// The pop-up item is found by this exact text, so the text must match the menu's own.
const QString kMenuItem = QStringLiteral("Перенести в ГНИ-2003 (только для отчета 2003!!!)");
// The document kinds of the register: a Russian passport, and the older passport whose series
// holds a "-".
constexpr int kPassport = 21;
constexpr int kOldPassport = 1;

// Every field is trimmed except adPfr, which is kept exactly as read.
struct Card {
    QString fam, ima, otch, inn, strNomer, adPfr, seria, nomer;
    QDate birth;
};

// The address and passport come through left joins, so a missing row yields empty strings. When
// there are several matching rows, only the first is used. nullopt means there is no PERSONAL row
// for the IDN.
std::optional<Card> readCard(TDM& dm, int idn) {
    const fb::Table t = filing::fetch(
        dm,
        QStringLiteral("select p.fam, p.ima, p.otch, p.inn, p.str_nomer, a.ad_pfr, c.p_seria, c.p_nomer, %1 "
                       "from personal p left join adresses a on a.idn=p.idn left join pasp c on c.idn=p.idn "
                       "where p.idn=?")
            .arg(filing::dayNumber(QStringLiteral("p.date_roj"))),
        {idn});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    return Card{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed(),
                r[3].toString().trimmed(), r[4].toString().trimmed(), r[5].toString(),
                r[6].toString().trimmed(), r[7].toString().trimmed(), filing::dateOfNumber(r[8])};
}

// An answer of twelve "0"/"1", asked until valid; empty when the user cancelled.
std::optional<QString> askMonths(const QString& prompt, const QString& value) {
    // Each retry offers back the user's last answer, including the invalid one, for correction.
    QString offered = value;
    for (;;) {
        const std::optional<QString> answer = Dialogs::current().input(QStringLiteral("Месяцы работы"), prompt, offered);
        if (!answer)
            return std::nullopt;
        if (validMonthFlags(answer->trimmed()))
            return answer->trimmed();
        Dialogs::current().message(QStringLiteral("Нужно двенадцать знаков \"0\" или \"1\", по одному на месяц."));
        offered = *answer;
    }
}

} // namespace

// The INN marker "N" in this field gives an empty result. Otherwise separators are cut out by
// position: "123-456-789 01" becomes "12345678901", and a shorter string yields fewer digits.
QString insuranceDigits(const QString& strNomer) {
    if (strNomer.trimmed() == kNoInn)
        return {};
    return strNomer.mid(0, 3) + strNomer.mid(4, 3) + strNomer.mid(8, 3) + strNomer.mid(12, 2);
}

bool inRegister2003(TDM& dm, int year, int employer, int idn) {
    // Only the presence of the IDN in the register table is tested.
    const QString table = schema::ensurePeriodTable(dm, kRegisterPattern, year, 0, employer);
    return !filing::fetch(dm, QStringLiteral("select idn from %1 where idn=?").arg(table), {idn}).rows.empty();
}

bool copyToRegister2003(TDM& dm, int year, int employer, int idn, const QString& rab1, const QString& rab2) {
    const std::optional<Card> card = readCard(dm, idn);
    // Returns false with nothing written when the card is missing or either flag string is not
    // twelve "0"/"1" characters.
    if (!card || !validMonthFlags(rab1) || !validMonthFlags(rab2))
        return false;
    const QString table = schema::ensurePeriodTable(dm, kRegisterPattern, year, 0, employer);
    // The second answer is the month flags of the group's second employer, whose column a
    // database that never met that employer lacks.
    if (!schema::ensureEmployerColumns(dm, 2))
        return false;
    return dm.runUnit([&](UnitOfWork& u) {
        const int nref = u.nextKey(table, QStringLiteral("NREF"));
        // An INN of "N" is stored empty. The name is stored as "fam,ima,otch", the series and
        // number are joined with a space, and an invalid birth date is stored as null.
        u.exec(QStringLiteral("insert into %1 (idn, nref, innfl, famfl, kodudl, udlichn, daterojd, adrmzh, "
                              "nomstrsvid) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(table),
               {idn, nref, card->inn == kNoInn ? QString() : card->inn,
                QStringList{card->fam, card->ima, card->otch}.join(u','),
                card->seria.contains(u'-') ? kOldPassport : kPassport, card->seria + u' ' + card->nomer,
                card->birth.isValid() ? fb::Value(card->birth) : fb::Value(), card->adPfr,
                insuranceDigits(card->strNomer)});
        // The year goes into TABEL_RAB.GOD as text.
        u.exec(QStringLiteral("insert into tabel_rab (idn, god, rab1, rab2) values (?, ?, ?, ?)"),
               {idn, QString::number(year), rab1, rab2});
    });
}

void askCopyToRegister2003(PageHost& host, int idn) {
    TDM* dm = host.dm();
    const Session& s = session();
    // Nothing happens without a data module, a current employer or an employee.
    if (!dm || s.CurrOrg <= 0 || idn <= 0)
        return;
    const std::optional<Card> card = readCard(*dm, idn);
    if (!card)
        return;
    if (!Dialogs::current().confirm(QStringLiteral("Вы уверены в необходимости перенести данные о: ") + u'\n' + u'"' +
                                    card->fam + u' ' + card->ima + u' ' + card->otch +
                                    QStringLiteral("\" в отчет \"2003\"?")))
        return;
    // Checked after confirmation and before the month questions, so a duplicate never reaches the
    // questions.
    if (inRegister2003(*dm, s.year(), s.CurrOrg, idn)) {
        Dialogs::current().message(QStringLiteral("Такой работник уже есть в базе отчета 2003.") + u'\n' +
                                   QStringLiteral(" Внимательнее."));
        return;
    }
    // Both answers before anything is written: a cancelled question leaves no half-made copy.
    const std::optional<QString> rab1 =
        askMonths(QStringLiteral("Месяцы работы у первого работодателя группы (например 000000000001):"),
                  QStringLiteral("000000000001"));
    if (!rab1)
        return;
    const std::optional<QString> rab2 =
        askMonths(QStringLiteral("Месяцы работы у второго работодателя группы (например 000000000000):"),
                  QStringLiteral("000000000000"));
    if (!rab2)
        return;
    // The result is not checked here.
    copyToRegister2003(*dm, s.year(), s.CurrOrg, idn, *rab1, *rab2);
}

void attachRegister2003(PageHost& host) {
    // The pop-up is looked up by object name under the host window; without it nothing is
    // attached.
    auto* popup = host.hostWindow()->findChild<QMenu*>(QStringLiteral("PopupPersonal"));
    if (!popup)
        return;
    for (QAction* action : popup->actions())
        if (action->text() == kMenuItem && !action->property("ndflAttached").toBool()) {
            action->setProperty("ndflAttached", true);
            // host is captured by reference, so it must outlive the menu action.
            QObject::connect(action, &QAction::triggered, popup, [&host] {
                BrowseQuery& personal = host.Personal();
                // A closed or empty browse gives IDN 0, which askCopyToRegister2003 rejects.
                const int idn = personal.isOpen() && personal.rowCount() > 0
                                    ? int(personal.field(QStringLiteral("IDN")).toInt())
                                    : 0;
                askCopyToRegister2003(host, idn);
            });
        }
}

} // namespace ndfl
