/*
 * Dialog that adds, corrects, copies or makes a planned change to one article. The constructor
 * fills the fields from readArticle, or from defaults in New mode. save() turns the typed product,
 * operation and group names into ids, offering to add an unknown name to its dictionary. It then
 * calls saveArticle with the mode and the planned period of the start date, and logs the result. A
 * successful save closes the window through accept(), and a refusal keeps the typed values.
 * Closing any other way than the Cancel button first asks whether to leave without saving.
 */
#include "piecework/TF_Art.h"

#include "app/date_box.h"
#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/session.h"
#include "piecework/piece_rules.h"
#include "data/TDM.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace piecework;

namespace {

QString caption(EditMode mode) {
    switch (mode) {
    case EditMode::New:
        return QStringLiteral("Добавление нового элемента справочника");
    case EditMode::Correct:
        return QStringLiteral("Редактирование элемента справочника \"Артикулы\"");
    case EditMode::Planned:
        return QStringLiteral("Плановое изменение реквизитов артикула");
    // Copy mode uses the caption after the switch.
    case EditMode::Copy:
        break;
    }
    return QStringLiteral("Создание нового элемента справочника на основе данного");
}

QComboBox* nameBox(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    // NoInsert keeps typed text out of the list; a new name joins the list only once resolve() has
    // added it to the dictionary.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setMinimumWidth(320);
    return box;
}

QLineEdit* numberBox(QWidget* parent, const char* name, int decimals) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight);
    // Up to five whole digits, then a point or comma and up to `decimals` digits. With 2 decimals
    // "12345,67" is accepted, while "123456" or "1.234" is not.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,5}([.,]\\d{0,%1})?").arg(decimals)), e));
    return e;
}

Money amountOf(const QLineEdit* e) { return Money::fromText(e->text()); }

} // namespace

TF_Art::TF_Art(TDM& dm, EditMode mode, int currentIdn, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_mode(mode), m_current(currentIdn) {
    setObjectName(QStringLiteral("F_Art"));
    setWindowTitle(caption(mode));
    auto* form = new QFormLayout(this);
    m_naim = nameBox(this, "Naim", names(dm, NameList::Product), true);
    m_oper = nameBox(this, "Oper", names(dm, NameList::Operation), true);
    m_norm = numberBox(this, "Norm_min", 2);
    m_rate = numberBox(this, "Rasc1", 4);
    m_rate2 = numberBox(this, "Rasc2", 3);
    m_rate2->setEnabled(false);
    m_start = new DateBox(this);
    m_start->setObjectName(QStringLiteral("Start"));
    m_end = new DateBox(this);
    m_end->setObjectName(QStringLiteral("Konec"));
    m_group = nameBox(this, "Combo_Art_Sort", names(dm, NameList::Group), true);
    m_bonus = nameBox(this, "Combo_Art_Type", articleBonusGroups(dm), false);
    form->addRow(QStringLiteral("Наименование изделия"), m_naim);
    form->addRow(QStringLiteral("Тип операции"), m_oper);
    form->addRow(QStringLiteral("Затраты времени (сек)"), m_norm);
    form->addRow(QStringLiteral("Расценок 1:"), m_rate);
    form->addRow(QStringLiteral("Расценок 2:"), m_rate2);
    form->addRow(QStringLiteral("Вступает с :"), m_start);
    form->addRow(QStringLiteral("действует до:"), m_end);
    form->addRow(QStringLiteral("относится к:"), m_group);
    form->addRow(QStringLiteral("Группа по премии:"), m_bonus);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Сохранить"), this);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Отказаться"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Turning off autoDefault keeps Enter from pressing a focused button, so Enter is left to
    // EnterMovesFocus.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    // The button calls the base reject directly and closes without a question; Esc and the
    // window's close button reach the overridden reject(), which asks first.
    connect(cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    const Session& s = session();
    // A new article, or one without an id, starts on the first day of the session's month and
    // year, with fallbacks to the current year and January, and runs to 2030-12-31.
    if (mode == EditMode::New || currentIdn <= 0) {
        m_start->setDate(QDate(s.year() > 0 ? s.year() : QDate::currentDate().year(), s.CurrMonth > 0 ? s.CurrMonth : 1, 1));
        m_end->setDate(QDate(2030, 12, 31));
        m_naim->setCurrentIndex(-1);
    } else if (const std::optional<Article> a = readArticle(dm, currentIdn)) {
        m_naim->setCurrentText(a->naim);
        m_oper->setCurrentText(nameOf(dm, NameList::Operation, a->operacia));
        m_norm->setText(a->norma.toString(2));
        m_rate->setText(a->rasc.toString(4));
        m_rate2->setText(a->rasc2.toString(3));
        // Only Correct keeps the stored start date; Copy and Planned start today. When readArticle
        // finds nothing, every field stays empty.
        m_start->setDate(mode == EditMode::Correct ? a->start : QDate::currentDate());
        m_end->setDate(a->end);
        m_group->setCurrentText(nameOf(dm, NameList::Group, a->parent));
        m_bonus->setCurrentText(bonusGroupName(dm, a->tp));
    }
    EnterMovesFocus::install(this);
    m_naim->setFocus();
}

std::optional<int> TF_Art::resolve(QComboBox* box, NameList list, const QString& question) {
    const QString text = box->currentText().trimmed();
    // An empty name fails silently, without a message or a change of focus, so the save stops with
    // no hint.
    if (text.isEmpty())
        return std::nullopt;
    if (const std::optional<int> id = findName(m_dm, list, text))
        return id;
    // A name not in the dictionary is added only after the clerk agrees and addName returns an id.
    // If the clerk declines or the add fails, focus goes back to the box and the save stops.
    if (Dialogs::current().confirm(question, QStringLiteral("Внимание!")))
        if (const std::optional<int> id = addName(m_dm, list, text, session().CurrOrg)) {
            box->addItem(text);
            return id;
        }
    box->setFocus();
    return std::nullopt;
}

bool TF_Art::save() {
    if (!m_start->checkTyped() || !m_end->checkTyped())
        return false;
    Article a;
    a.naim = m_naim->currentText().trimmed();
    a.norma = amountOf(m_norm);
    a.rasc = amountOf(m_rate);
    a.rasc2 = amountOf(m_rate2);
    a.start = m_start->date();
    a.end = m_end->date();
    // Returning true makes the Ok handler close the window, so a planned change without a group is
    // dropped after the message.
    if (m_mode == EditMode::Planned && m_group->currentText().trimmed().isEmpty()) {
        Dialogs::current().message(QStringLiteral("Не выбрана группа артикулов: плановое изменение не записано."));
        return true; // nothing to save: the window closes, as after a save
    }
    // The names are resolved one after another; the first failure stops the save before the later
    // questions are asked, while names added earlier stay added.
    const std::optional<int> product =
        resolve(m_naim, NameList::Product, QStringLiteral("Введено новое название изделия. Занести в Справочник?"));
    if (!product)
        return false;
    const std::optional<int> operation =
        resolve(m_oper, NameList::Operation, QStringLiteral("Введено новое название операции. Занести в Справочник?"));
    if (!operation)
        return false;
    const std::optional<int> group =
        resolve(m_group, NameList::Group, QStringLiteral("Введено новое название группы артикулов. Занести в Справочник?"));
    if (!group)
        return false;
    a.idnNaim = *product;
    a.operacia = *operation;
    a.parent = *group;
    a.tp = bonusGroupId(m_dm, m_bonus->currentText()).value_or(0);
    // The planned period is taken from the start date's year and month, or 0 when the start date
    // is invalid.
    const ArticleSave saved = saveArticle(m_dm, m_mode, a, m_current,
                                          a.start.isValid() ? plannedPeriod(a.start.year(), a.start.month()) : 0);
    // A refusal keeps the dialog open, with the typed values intact for correction.
    if (!saved.refusal.isEmpty()) {
        Dialogs::current().message(saved.refusal);
        return false;
    }
    if (!saved.saved)
        return false; // the rollback was said; the window keeps what was typed
    WriteBaseLog(saved.idn, session().UserName,
                 QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh-mm-ss ")) +
                     QStringLiteral(" -  записано в спр. артикулов: ") + saved.logText);
    // The id returned by the save becomes the current article, so a later save from this dialog
    // refers to it.
    m_current = saved.idn;
    return true;
}

void TF_Art::reject() {
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        QDialog::reject();
}
