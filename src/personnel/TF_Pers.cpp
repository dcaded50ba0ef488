/*
 * Card for adding a person or correcting one. It is built in the constructor and filled on its
 * first own show: blank with the next free idn when adding, or with the stored person of the
 * working year when correcting, whose loaded copy is kept to detect changes made elsewhere.
 * Leaving some fields by keyboard or mouse runs their rules from the event filter, which may show
 * a message and move the focus back. Save validates, then adds, corrects, or (from the
 * insurance-number lookup) carries an existing person into the working year. Each runs in one unit
 * whose step statements are logged afterwards.
 */
#include "personnel/TF_Pers.h"

#include "app/date_box.h"
#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "personnel/employee_card.h"
#include "personnel/failure_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The base of the title; activate appends the idn, or the new idn, after it.
const QString kCaption = QStringLiteral(" Персональные данные на работника");
const QString kCheckMismatch = QStringLiteral("Ошибка при вводе номера. Не сходиться контрольное число!");
const QString kInnTooShort = QStringLiteral("Длина ИНН для физического лица должна быть не менее 12 знаков!");
const QString kAddFailed =
    QStringLiteral("Не получилось добавить новое лицо. Ошибка в SQL-выражении, либо недоступен сервер.");
const QString kCarryFailed = QStringLiteral(
    "Не получилось перенести работника в текущий период. Совершен откат. Ошибка записана в лог.");
const QString kCorrectFailed = QStringLiteral(
    "Не получилось сохранить изменения персональных данных. Совершен откат. Ошибка записана в лог.");
// The name every log line of the card is written under.
const QString kWho = QStringLiteral("Admin");
const QString kAgeGroupUnknown = QStringLiteral("Не определился тип плательщика ЕСН по возрасту! Исправьте!");

// The full names caption the month check boxes and the short ones head the dependants fields;
// index m stands for month m + 1.
const char* const kMonths[12] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                 "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
const char* const kShortMonths[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                      "июл", "авг", "сен", "окт", "ноя", "дек"};

DateBox* dateBox(QWidget* owner, const QString& name) {
    auto* box = new DateBox(owner);
    box->setObjectName(name);
    return box;
}

// maxLength caps what may be typed: 40 for the name parts and 12 for the contract number.
QLineEdit* lineEdit(QWidget* owner, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// The masked fields keep blanks where nothing is typed, so that the digits stay in their places.
QString maskedText(const QLineEdit* edit) {
    // displayText shows '_' in every untyped place of the mask. With those turned into blanks,
    // "123-4__-___ __" keeps its length, and each digit stays where it was typed.
    QString text = edit->displayText();
    text.replace(u'_', u' ');
    return text;
}

// Only the first three characters count, and each must be a digit. "123-" followed by blanks
// passes; a blank in the first place fails, and so does text shorter than three characters.
bool threeDigits(const QString& text) {
    if (text.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    return true;
}

} // namespace

// Builds the widgets only; nothing is read from the database until the first show.
TF_Pers::TF_Pers(TDM& dm, Mode mode, int idn, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_mode(mode), m_idn(idn) {
    setObjectName(QStringLiteral("F_Pers"));
    setWindowTitle(kCaption);
    build();
}

void TF_Pers::build() {
    m_fam = lineEdit(this, QStringLiteral("Fam"), 40);
    m_ima = lineEdit(this, QStringLiteral("Ima"), 40);
    m_otch = lineEdit(this, QStringLiteral("Otch"), 40);
    m_dateRoj = dateBox(this, QStringLiteral("Date_Roj"));
    m_pol = new QComboBox(this);
    m_pol->setObjectName(QStringLiteral("POL"));
    m_pol->addItems({QStringLiteral("М"), QStringLiteral("Ж")});
    m_pfr = new QLineEdit(this);
    m_pfr->setObjectName(QStringLiteral("PFR"));
    // '0' asks for a digit, '9' allows one, and '_' fills each empty place, while the literal '-'
    // and blank keep their positions.
    m_pfr->setInputMask(QStringLiteral("000-000-000 99;_"));
    m_inn = new QLineEdit(this);
    m_inn->setObjectName(QStringLiteral("INN"));
    m_inn->setInputMask(QStringLiteral("000000000000;_"));
    m_dogNom = lineEdit(this, QStringLiteral("E_Dog_Nom"), 12);
    m_dogVip = new QComboBox(this);
    m_dogVip->setObjectName(QStringLiteral("E_Dog_Vip"));
    m_dogVip->setEditable(true);
    m_dogVip->addItems({QStringLiteral("ПРОЧЕЕ"), QStringLiteral("АВАНС")});
    // The payment kind offers the two listed values but takes any typed text of up to six
    // characters.
    m_dogVip->lineEdit()->setMaxLength(6);
    m_dogDate = dateBox(this, QStringLiteral("E_Dog_Date"));

    auto* person = new QGridLayout;
    for (int column = 0; column < 3; ++column)
        person->setColumnStretch(column, 1);
    // The caption goes in `row` and the field under it in `row + 1`, spanning `span` columns; the
    // INN spans two.
    const auto labelled = [&](int row, int column, const QString& caption, QWidget* field, int span = 1) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        person->addWidget(label, row, column);
        person->addWidget(field, row + 1, column, 1, span);
    };
    labelled(0, 0, QStringLiteral("фамилия"), m_fam);
    labelled(0, 1, QStringLiteral("имя"), m_ima);
    labelled(0, 2, QStringLiteral("отчество"), m_otch);
    labelled(2, 0, QStringLiteral("дата рождения"), m_dateRoj);
    labelled(2, 1, QStringLiteral("пол"), m_pol);
    labelled(4, 0, QStringLiteral("номер страхового свидетельства ПФР"), m_pfr);
    labelled(4, 1, QStringLiteral("индивидуальный номер налогоплательщика (ИНН)"), m_inn, 2);

    auto* contract = new QHBoxLayout;
    for (const auto& [caption, field] : {std::pair<QString, QWidget*>{QStringLiteral("Договор №:"), m_dogNom},
                                         {QStringLiteral("Вид выплаты:"), m_dogVip},
                                         {QStringLiteral("Дата договора:"), m_dogDate}}) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        contract->addWidget(label);
        contract->addWidget(field, 1);
    }

    // Builds twelve boxes in two rows of six, month index m at row m / 6 and column m % 6. Each is
    // named stem plus month number, so "Inv9" is September of the invalidity group.
    const auto monthGroup = [this](const QString& title, const QString& stem,
                                   std::array<QCheckBox*, 12>& boxes) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(stem + QStringLiteral("Group"));
        auto* grid = new QGridLayout(group);
        for (int m = 0; m < 12; ++m) {
            boxes[size_t(m)] = new QCheckBox(QString::fromUtf8(kMonths[m]), group);
            boxes[size_t(m)]->setObjectName(stem + QString::number(m + 1));
            grid->addWidget(boxes[size_t(m)], m / 6, m % 6);
        }
        return group;
    };
    QGroupBox* invalid = monthGroup(QStringLiteral(" Является (являлся) инвалидом 3 группы): "),
                                    QStringLiteral("Inv"), m_invalid);
    QGroupBox* upr = monthGroup(QStringLiteral(" Идет по упрощенному налогообложению: "),
                                QStringLiteral("Upr"), m_uprNalog);

    auto* dependants = new QGroupBox(QStringLiteral("Кол-во иждивенцев (для 1-НДФЛ) в  тек. году"), this);
    dependants->setObjectName(QStringLiteral("IjdivGroup"));
    auto* dependantsGrid = new QGridLayout(dependants);
    for (int m = 0; m < 12; ++m) {
        auto* label = new QLabel(QString::fromUtf8(kShortMonths[m]), dependants);
        label->setAlignment(Qt::AlignCenter);
        dependantsGrid->addWidget(label, 0, m);
        auto* g = new QLineEdit(dependants);
        g->setObjectName(QStringLiteral("g%1").arg(m + 1));
        // The mask takes one optional digit, so a month holds 0 to 9 dependants or nothing; each
        // field starts at "0".
        g->setInputMask(QStringLiteral("9;_"));
        g->setText(QStringLiteral("0"));
        g->setAlignment(Qt::AlignCenter);
        g->setMaximumWidth(32);
        dependantsGrid->addWidget(g, 1, m);
        m_ijdiv[size_t(m)] = g;
    }

    // The text depends on the mode here and is set again by activate.
    m_save = new QPushButton(m_mode == Mode::Adding ? QStringLiteral("Добавить работника")
                                                    : QStringLiteral("Сохранить изменения"),
                             this);
    m_save->setObjectName(QStringLiteral("Btn_Save"));
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Отказаться от записи"), this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &TF_Pers::save);
    connect(m_cancel, &QPushButton::clicked, this, &TF_Pers::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(person);
    layout->addLayout(contract);
    layout->addWidget(invalid);
    layout->addWidget(upr);
    layout->addWidget(dependants);
    layout->addLayout(buttons);

    // Tab runs through the person, the contract, the two month groups, the dependants and then the
    // buttons. The leave rules rely on which field follows which: birth date then sex, INN then
    // contract number.
    QList<QWidget*> order{m_fam, m_ima, m_otch,   m_dateRoj, m_pol,
                          m_pfr, m_inn, m_dogNom, m_dogVip,  m_dogDate};
    for (QCheckBox* box : m_invalid)
        order << box;
    for (QCheckBox* box : m_uprNalog)
        order << box;
    for (QLineEdit* g : m_ijdiv)
        order << g;
    order << m_save << m_cancel;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The filter watches only the fields that have a leave rule, plus the INN for entering it;
    // each of the twelve dependants fields is watched on its own.
    for (QWidget* field :
         {static_cast<QWidget*>(m_otch), static_cast<QWidget*>(m_dateRoj), static_cast<QWidget*>(m_pfr),
          static_cast<QWidget*>(m_inn), static_cast<QWidget*>(m_dogVip)})
        field->installEventFilter(this);
    for (QLineEdit* g : m_ijdiv)
        g->installEventFilter(this);
    EnterMovesFocus::install(this);
}

void TF_Pers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first non-spontaneous show fills the card, so showing it again keeps what was
    // typed.
    if (event->spontaneous() || m_activated)
        return;
    m_activated = true;
    activate();
}

void TF_Pers::activate() {
    const Session& s = session();
    m_invalid[0]->setText(QStringLiteral("январь"));
    m_uprNalog[0]->setText(QStringLiteral("январь"));
    if (m_mode == Mode::Adding) {
        for (QLineEdit* edit : {m_fam, m_ima, m_otch, m_inn, m_pfr, m_dogNom})
            edit->clear();
        m_dogVip->setCurrentIndex(-1);
        m_dogVip->setEditText(QString());
        m_dateRoj->setDate(QDate::currentDate());
        m_dogDate->setDate(QDate::currentDate());
        try {
            // The new number is the largest idn in PERSONAL plus one: with 417 the highest, the
            // title shows 418. It is only shown; add keeps the idn that addEmployee returns.
            m_newIdn = int(m_dm.Temp.scalar(QStringLiteral("select max(idn) from personal")).toInt()) + 1;
            m_dm.Temp.close();
        } catch (const fb::DbError& e) {
            reportFailure(QStringLiteral("Не удалось определить номер нового работника."), e);
        }
        setWindowTitle(kCaption + QStringLiteral(".   новый идн.=") + QString::number(m_newIdn));
        m_save->setText(QStringLiteral("Добавить работника"));
    } else {
        setWindowTitle(kCaption + QStringLiteral(".   идн.=") + QString::number(m_idn));
        try {
            // The loaded person stays in m_opened as the copy that correct compares the stored row
            // against before writing. With no row, the fields stay as they were.
            m_opened = loadEmployee(m_dm, m_idn, s.year());
            if (m_opened)
                fill(*m_opened);
        } catch (const fb::DbError& e) {
            reportFailure(QStringLiteral("Не удалось прочитать данные работника."), e);
        }
        m_save->setText(QStringLiteral("Сохранить изменения"));
    }
    m_fam->setFocus();
}

// A sex other than "Ж" shows as "М". The flag strings and the dependants string are read one
// character per month, and a month past a string's end shows empty.
void TF_Pers::fill(const NewEmployee& p) {
    m_fam->setText(p.fam);
    m_ima->setText(p.ima);
    m_otch->setText(p.otch);
    // A birth date the database does not hold shows empty: saving then asks for one.
    m_dateRoj->setDate(p.dateRoj);
    m_pol->setCurrentText(p.pol == u"Ж" ? QStringLiteral("Ж") : QStringLiteral("М"));
    // "N" stands for a number not known yet.
    m_pfr->setText(p.strNomer == u"N" ? QString() : p.strNomer);
    m_inn->setText(p.inn == u"N" ? QString() : p.inn);
    m_dogNom->setText(p.dogNom);
    m_dogVip->setEditText(p.dogVip);
    m_dogDate->setDate(p.dogDate);
    for (int m = 1; m <= 12; ++m) {
        m_invalid[size_t(m - 1)]->setChecked(monthFlagged(p.isInvalid, m));
        m_uprNalog[size_t(m - 1)]->setChecked(monthFlagged(p.uprNalog, m));
        m_ijdiv[size_t(m - 1)]->setText(p.ijdiv.mid(m - 1, 1));
    }
}

QString TF_Pers::typedInsuranceNumber() const {
    return maskedText(m_pfr);
}

QString TF_Pers::typedInn() const {
    return maskedText(m_inn);
}

NewEmployee TF_Pers::fields() const {
    NewEmployee p;
    p.fam = m_fam->text().trimmed();
    p.ima = m_ima->text().trimmed();
    p.otch = m_otch->text().trimmed();
    p.pol = m_pol->currentText();
    p.dateRoj = m_dateRoj->date();
    // The region prefix alone is no INN.
    p.inn = checkInnEntry(typedInn()) == InnEntry::Empty ? QString() : typedInn().trimmed();
    p.strNomer = typedInsuranceNumber().trimmed();
    p.dogNom = m_dogNom->text().trimmed();
    p.dogVip = m_dogVip->currentText().trimmed();
    p.dogDate = m_dogDate->date();
    std::array<bool, 12> invalid{}, upr{};
    p.ijdiv.clear();
    // Dependants typed as "2", an emptied field, "1" and nine "0" give "201000000000".
    for (size_t m = 0; m < 12; ++m) {
        invalid[m] = m_invalid[m]->isChecked();
        upr[m] = m_uprNalog[m]->isChecked();
        // A field emptied by the user counts as no dependants, so every month keeps its place.
        p.ijdiv += m_ijdiv[m]->text().isEmpty() ? QStringLiteral("0") : m_ijdiv[m]->text();
    }
    p.isInvalid = monthFlagsOf(invalid);
    p.uprNalog = monthFlagsOf(upr);
    return p;
}

bool TF_Pers::eventFilter(QObject* watched, QEvent* event) {
    // Entering the INN puts in the prefix; returning false lets the line edit take the focus as
    // usual.
    if (event->type() == QEvent::FocusIn && watched == m_inn) {
        enterInn();
        return false;
    }
    if (event->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    // Only the user leaving a field runs its rule: not the card moving the focus itself, a
    // message box or drop-down taking it, or the way out of the card.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason &&
        reason != Qt::ShortcutFocusReason)
        return false;
    // Clicking Cancel moves the focus to it before the click, so no rule holds the user on the way
    // out.
    if (QApplication::focusWidget() == m_cancel)
        return false;
    if (watched == m_otch)
        leavePatronymic();
    else if (watched == m_dateRoj) {
        // Text that is no date is the box's own to tell; an empty one is asked for when saving.
        if (m_dateRoj->typed().kind == TypedDate::Kind::Date)
            leaveBirthDate();
    } else if (watched == m_pfr)
        leaveInsuranceNumber();
    else if (watched == m_inn)
        leaveInn();
    else if (watched == m_dogVip)
        leavePaymentKind();
    else
        for (int m = 1; m <= 12; ++m)
            if (watched == m_ijdiv[size_t(m - 1)])
                leaveDependants(m);
    return false;
}

// OtherFocusReason is not one the filter reacts to. Moving the focus back after a message
// therefore does not run the leave rule of the field it moves from.
void TF_Pers::moveFocus(QWidget* target) {
    target->setFocus(Qt::OtherFocusReason);
}

void TF_Pers::leavePatronymic() {
    // Leaving the patronymic can change the sex without asking; the current choice is passed to
    // sexFromPatronymic along with the patronymic.
    m_pol->setCurrentText(sexFromPatronymic(m_otch->text(), m_pol->currentText()));
}

void TF_Pers::leaveBirthDate() {
    // Going on with the keyboard skips the sex, which the patronymic has set.
    const bool forward = QApplication::focusWidget() == m_pol;
    if (m_mode == Mode::Adding) {
        try {
            // When adding, a person with the same name and birth date already in the base is shown
            // with its idn and its marks for 2002 to 2005, and the focus returns to the surname.
            const std::optional<FoundPerson> found =
                findByNameAndBirth(m_dm, m_fam->text(), m_ima->text(), m_otch->text(), m_dateRoj->date());
            if (!found) {
                if (forward)
                    moveFocus(m_pfr);
            } else {
                Dialogs::current().message(
                    QStringLiteral("Такой работник уже есть в базе под номером ") +
                    QString::number(found->idn) + QStringLiteral("\r\nгод 2002: ") + found->y2002 +
                    QStringLiteral("\r\nгод 2003: ") + found->y2003 + QStringLiteral("\r\nгод 2004: ") +
                    found->y2004 + QStringLiteral("\r\nгод 2005: ") + found->y2005 +
                    QStringLiteral("\r\nЕсли он не виден в списке \"Отдел кадров\", то выполните:") +
                    QStringLiteral("\r\n1. меню \"Период\" - период, в котором стоит \"Y\" (см. выше);") +
                    QStringLiteral("\r\n2. меню \"Сервис\"->\"Объявление периода для \"невидимого\"."));
                moveFocus(m_fam);
            }
        } catch (const fb::DbError&) {
            Dialogs::current().message(QStringLiteral("Ошибка при проверке."));
        }
        // Temp is closed whether the lookup found a person, found none or failed.
        m_dm.Temp.close();
    }
    // Checked in both modes: a birth year of 1998 or later shows the message and puts the focus
    // back on the date.
    if (m_dateRoj->date().year() > 1997) {
        Dialogs::current().message(QStringLiteral("Слишком мал возраст. Проверьте"));
        moveFocus(m_dateRoj);
    }
}

void TF_Pers::leaveInsuranceNumber() {
    const QString typed = typedInsuranceNumber();
    // A wrong check number keeps the focus in the field, whether adding or correcting.
    if (insuranceCheckFails(typed)) {
        Dialogs::current().message(kCheckMismatch);
        moveFocus(m_pfr);
        return;
    }
    if (m_mode != Mode::Adding)
        return;
    std::optional<FoundPerson> found;
    try {
        // Only when adding: a person already holding this number is shown and, on confirmation,
        // carried into the working year instead of being added.
        found = findByInsuranceNumber(m_dm, typed);
    } catch (const fb::DbError&) {
        // The lookup only helps; adding goes on without it.
    }
    m_dm.Temp.close();
    if (!found)
        return;
    Dialogs::current().message(
        QStringLiteral("Работник с таким № уже есть в базе:") + QStringLiteral("\r\nинд. номер: ") +
        QString::number(found->idn) + QStringLiteral("\r\nстр. номер: ") + found->strNomer +
        QStringLiteral("\r\n фамилия:") + found->fam + QStringLiteral("\r\n     имя:") + found->ima +
        QStringLiteral("\r\nотчество:") + found->otch);
    if (Dialogs::current().confirm(QStringLiteral("Желаете перенести работника в текущий период?")))
        carry(found->idn);
}

void TF_Pers::enterInn() {
    // The prefix goes in only when the field is empty or blank, so an INN already typed is left
    // alone.
    if (!typedInn().trimmed().isEmpty())
        return;
    m_inn->setText(kInnPrefix);
    // The line edit places the caret itself once the focus has arrived; put it after the prefix then.
    QTimer::singleShot(0, m_inn, [this] { m_inn->setCursorPosition(int(kInnPrefix.size())); });
    // The caret is placed both now and once the event loop runs, after the line edit has placed it
    // on its own.
    m_inn->setCursorPosition(int(kInnPrefix.size()));
}

void TF_Pers::leaveInn() {
    // Read before any message box moves the focus elsewhere.
    const bool forward = QApplication::focusWidget() == m_dogNom;
    switch (checkInnEntry(typedInn())) {
    case InnEntry::Empty:
        // With nothing or only the prefix typed, the field is emptied, so no partial INN stays.
        m_inn->clear();
        break;
    case InnEntry::TooShort:
        Dialogs::current().message(kInnTooShort);
        moveFocus(m_inn);
        return;
    case InnEntry::WrongCheck:
        Dialogs::current().message(kCheckMismatch);
        moveFocus(m_inn);
        return;
    case InnEntry::Valid:
        break;
    }
    // Tabbing from a valid or empty INN into the contract number sends the focus on to the first
    // dependants field.
    if (forward)
        moveFocus(m_ijdiv[0]);
}

void TF_Pers::leavePaymentKind() {
    // A contract number with an empty payment kind sends the user back to the number; a payment
    // kind without a number is accepted.
    if (!m_dogNom->text().trimmed().isEmpty() && m_dogVip->currentText().trimmed().isEmpty()) {
        Dialogs::current().message(
            QStringLiteral("Наличие номера договора определяет необходимость определения вида платежа!"));
        moveFocus(m_dogNom);
    }
}

void TF_Pers::leaveDependants(int month) {
    // dependantsFrom gets the card's current twelve-character string, the month that was left and
    // its text. Its characters from `month` through 12 overwrite those fields, and the months
    // before stay as typed.
    const QString after = dependantsFrom(fields().ijdiv, month, m_ijdiv[size_t(month - 1)]->text());
    for (int m = month; m <= 12; ++m)
        m_ijdiv[size_t(m - 1)]->setText(after.mid(m - 1, 1));
}

bool TF_Pers::validate() {
    // Every check runs and may set `failed`, and a later failure overwrites an earlier one. The
    // focus therefore goes to the last failing field in the order surname, name, patronymic, birth
    // date, insurance number, contract date.
    QWidget* failed = nullptr;
    if (m_fam->text().trimmed().isEmpty())
        failed = m_fam;
    if (m_ima->text().trimmed().isEmpty())
        failed = m_ima;
    if (m_otch->text().trimmed().isEmpty())
        failed = m_otch;
    // The birth date decides the age group and so the contribution rates: none is never guessed.
    if (!m_dateRoj->checkTyped()) {
        failed = m_dateRoj;
    } else if (!m_dateRoj->date().isValid()) {
        Dialogs::current().message(kAgeGroupUnknown);
        failed = m_dateRoj;
    }
    // Here the insurance number needs only its first three digits; the check-number test belongs
    // to the leave rule.
    if (!threeDigits(typedInsuranceNumber())) {
        Dialogs::current().message(QStringLiteral("Необходимо ввести регистрационный номер ПФР"));
        failed = m_pfr;
    }
    if (!m_dogDate->checkTyped())
        failed = m_dogDate;
    if (failed)
        moveFocus(failed);
    return failed == nullptr;
}

void TF_Pers::save() {
    if (!validate())
        return;
    if (m_mode == Mode::Adding)
        add();
    else
        correct();
}

void TF_Pers::add() {
    const Session& s = session();
    NewEmployee p = fields();
    // cardAgeGroup is called with true here and with false in correct, where an undetermined group
    // is reported; here the group is taken as it comes.
    p.typeNalog = cardAgeGroup(p.pol, p.dateRoj, true).group;
    try {
        // The employee tables of the year and employer are prepared outside the unit; a failure is
        // reported and nothing is added.
        prepareEmployeeTables(m_dm, s.year(), s.CurrOrg);
    } catch (const std::exception& e) {
        reportFailure(kAddFailed, e);
        return;
    }
    int idn = 0;
    QStringList steps;
    const bool added = m_dm.runUnit(
        [&](UnitOfWork& unit) {
            // addEmployee hands back each step's number and statement, and they are only collected
            // here.
            idn = addEmployee(unit, p, s.year(), s.CurrOrg, [&](int step, const QString& statement) {
                steps << QStringLiteral("добавление %1 шаг: ").arg(step) + statement;
            });
        },
        kAddFailed);
    // The steps are logged once the transaction is over, so no log message can hold it open.
    for (const QString& line : steps)
        WriteBaseLog(m_idn, kWho, line);
    if (!added)
        return;
    WriteBaseLog(m_idn, kWho, QStringLiteral("Добавлен новый работник: ") + personDescription(p));
    // m_savedIdn holds the idn that addEmployee returned, not the number the title showed.
    m_savedIdn = idn;
    accept();
}

void TF_Pers::correct() {
    const Session& s = session();
    NewEmployee p = fields();
    const CardAgeGroup group = cardAgeGroup(p.pol, p.dateRoj, false);
    // An undetermined group is reported but does not stop the save.
    if (group.undetermined)
        Dialogs::current().message(kAgeGroupUnknown);
    p.typeNalog = group.group;
    bool changedElsewhere = false;
    try {
        // The unit writes the failed statement to the error log.
        m_dm.runUnitOrThrow([&](UnitOfWork& unit) {
            // Read in the unit that writes: another workstation's correction either committed
            // before (and is seen here) or waits on this unit's row lock and fails.
            if (m_opened && loadEmployee(unit, m_idn, s.year()) != m_opened) {
                changedElsewhere = true;
                return;
            }
            correctEmployee(unit, m_idn, p, s.year());
        });
    } catch (const std::exception& e) {
        Dialogs::current().message(failureText(kCorrectFailed, e));
        return;
    }
    // Nothing was written; the user chooses between saving over the other change and seeing it.
    if (changedElsewhere) {
        resolveChangeElsewhere();
        return;
    }
    WriteBaseLog(m_idn, kWho, QStringLiteral("Исправлены перс. данные на: ") + personDescription(p));
    // m_savedIdn is set only after a save that went through.
    m_savedIdn = m_idn;
    // Saved: the card closes as it does after adding (a failure keeps it open).
    accept();
}

void TF_Pers::resolveChangeElsewhere() {
    // On yes, the stored person becomes the new comparison copy, so the repeated correct writes
    // unless the row changes yet again.
    if (Dialogs::current().confirm(kPersonChangedElsewhere)) {
        // Saving over it is a choice made knowing of the other correction.
        try {
            m_opened = loadEmployee(m_dm, m_idn, session().year());
        } catch (const fb::DbError& e) {
            reportFailure(QStringLiteral("Не удалось прочитать данные работника."), e);
            return;
        }
        correct();
        return;
    }
    // On no, the card shows the stored values, with what the user typed kept in tooltips.
    reloadKeepingTyped();
}

void TF_Pers::reloadKeepingTyped() {
    // Read before fill overwrites the widgets.
    const NewEmployee typed = fields();
    try {
        m_opened = loadEmployee(m_dm, m_idn, session().year());
    } catch (const fb::DbError& e) {
        reportFailure(QStringLiteral("Не удалось прочитать данные работника."), e);
        return;
    }
    if (!m_opened)
        return;
    fill(*m_opened);
    // The stored values are read back through fields() rather than taken from m_opened, so both
    // sides are trimmed and formatted alike; an "N" number shows empty on both.
    const NewEmployee stored = fields();
    const auto dateText = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    const struct {
        QWidget* field;
        QString typed, stored;
    } fieldsOfCard[] = {
        {m_fam, typed.fam, stored.fam},
        {m_ima, typed.ima, stored.ima},
        {m_otch, typed.otch, stored.otch},
        {m_pol, typed.pol, stored.pol},
        {m_dateRoj, dateText(typed.dateRoj), dateText(stored.dateRoj)},
        {m_pfr, typed.strNomer, stored.strNomer},
        {m_inn, typed.inn, stored.inn},
        {m_dogNom, typed.dogNom, stored.dogNom},
        {m_dogVip, typed.dogVip, stored.dogVip},
        {m_dogDate, dateText(typed.dogDate), dateText(stored.dogDate)},
    };
    for (const auto& f : fieldsOfCard)
        f.field->setToolTip(f.typed != f.stored ? QStringLiteral("Вы ввели: ") + f.typed : QString());
    for (int m = 0; m < 12; ++m) {
        // Month boxes and dependants compare one character of their strings: dependants typed "2"
        // where "0" is stored show "Вы ввели: 2" on that month's field.
        const auto flagHint = [&](QWidget* box, const QString& typedFlags, const QString& storedFlags) {
            const QString t = typedFlags.mid(m, 1), st = storedFlags.mid(m, 1);
            box->setToolTip(t != st ? QStringLiteral("Вы ввели: ") + t : QString());
        };
        flagHint(m_invalid[size_t(m)], typed.isInvalid, stored.isInvalid);
        flagHint(m_uprNalog[size_t(m)], typed.uprNalog, stored.uprNalog);
        flagHint(m_ijdiv[size_t(m)], typed.ijdiv, stored.ijdiv);
    }
}

void TF_Pers::carry(int idn) {
    const Session& s = session();
    const NewEmployee p = fields();
    // Only the card's month flags and dependants go with the carried person; the typed name and
    // numbers serve only the log line.
    YearFlags flags;
    flags.isInvalid = p.isInvalid;
    flags.uprNalog = p.uprNalog;
    flags.ijdiv = p.ijdiv;
    try {
        prepareEmployeeTables(m_dm, s.year(), s.CurrOrg);
    } catch (const std::exception& e) {
        reportFailure(kCarryFailed, e);
        return;
    }
    QStringList steps;
    const bool carried = m_dm.runUnit(
        [&](UnitOfWork& unit) {
            carryIntoYear(unit, idn, s.year(), s.CurrOrg, flags, [&](int step, const QString& statement) {
                steps << (step == 1
                              ? QStringLiteral("перенос работника в текущий период 1 шаг (tabel_rab): ")
                              : QStringLiteral("перенос работника в текущий период 2 шаг (pers_ext): ")) +
                             statement;
            });
        },
        kCarryFailed);
    // The steps are logged under the carried person's idn once the unit is over.
    for (const QString& line : steps)
        WriteBaseLog(idn, kWho, line);
    if (!carried)
        return;
    WriteBaseLog(idn, kWho, QStringLiteral("перенесен работник: ") + personDescription(p));
    // The idn handed back is the carried person's, not the card's.
    m_savedIdn = idn;
    accept();
}

void TF_Pers::reject() {
    // Both Escape and the cancel button come here, so leaving always asks first; "no" keeps the
    // card open with what was typed.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?")))
        QDialog::reject();
}
