/*
 * Dialog that builds a person's address from five editable classifier lists (region, district,
 * town, settlement, street) plus house, building, flat and postcode, and saves it as one line.
 * Control flows through focus: an event filter calls leave on FocusOut, which passes the chosen
 * name to m_lookup and refills the lists below it, and enter on FocusIn. rebuildLines composes the
 * result lines from the current texts. save checks the first line and writes it in a unit of work.
 */
#include "personnel/kladr/TF_Kladr.h"

#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "data/TDM.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using kladr::ClassifierLookup;

namespace {

// The maximum length caps house, building and flat at 6 characters and the postcode at 7.
QLineEdit* shortEdit(const char* name, int length, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(length);
    return edit;
}

} // namespace

TF_Kladr::TF_Kladr(TDM& dm, int idn, QWidget* parent) : QDialog(parent), m_dm(dm), m_idn(idn), m_lookup(dm) {
    setObjectName(QStringLiteral("F_Kladr"));
    setWindowTitle(QStringLiteral("Классификатор адресов"));
    auto* outer = new QHBoxLayout(this);
    auto* form = new QGridLayout;
    outer->addLayout(form, 1);
    // This order fills m_lists. The code indexes m_lists by ClassifierLookup's list values, so the
    // two orders must agree.
    const struct {
        const char* name;
        const char* label;
    } lists[] = {{"Reg", "Регион"}, {"Raion", "Район"}, {"Gorod", "Город"}, {"Nasp", "Населенный пункт"},
                 {"Ul", "Улица"}};
    int row = 0;
    for (const auto& l : lists) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(l.name));
        box->setEditable(true);
        // Typed text never adds an item to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(320);
        // textEdited fires only for user edits, not for setText, so uppercasing does not loop. The
        // cursor is put back because setText moves it to the end.
        connect(box->lineEdit(), &QLineEdit::textEdited, box->lineEdit(),
                [edit = box->lineEdit()](const QString& t) {
                    const int at = edit->cursorPosition();
                    edit->setText(t.toUpper());
                    edit->setCursorPosition(at);
                });
        m_lists[row] = box;
        form->addWidget(new QLabel(QString::fromUtf8(l.label), this), row, 0);
        form->addWidget(box, row++, 1);
    }
    m_house = shortEdit("Dom", 6, this);
    m_building = shortEdit("Korp", 6, this);
    m_flat = shortEdit("Kvart", 6, this);
    m_index = shortEdit("Indexx", 7, this);
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"Дом", m_house}, {"Корпус", m_building}, {"Квартира", m_flat}, {"Почтовый индекс", m_index}};
    for (const auto& [label, edit] : edits) {
        form->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        form->addWidget(edit, row++, 1);
    }
    auto* saveButton = new QPushButton(QStringLiteral(" Сохранить"), this);
    saveButton->setObjectName(QStringLiteral("BtnSave"));
    auto* cancel = new QPushButton(QStringLiteral(" Отмена"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    form->addWidget(saveButton, row, 0);
    form->addWidget(cancel, row, 1, Qt::AlignLeft);
    connect(saveButton, &QPushButton::clicked, this, &TF_Kladr::save);
    connect(cancel, &QPushButton::clicked, this, &TF_Kladr::reject);

    auto* side = new QVBoxLayout;
    outer->addLayout(side);
    auto* hintBox = new QGroupBox(QStringLiteral(" подсказка "), this);
    m_hint = new QLabel(hintBox);
    m_hint->setObjectName(QStringLiteral("OldAdress"));
    (new QVBoxLayout(hintBox))->addWidget(m_hint);
    auto* resultBox = new QGroupBox(QStringLiteral(" результат "), this);
    m_line = new QLabel(resultBox);
    m_line->setObjectName(QStringLiteral("Lab"));
    m_line->setWordWrap(true);
    m_line2 = new QLabel(resultBox);
    m_line2->setObjectName(QStringLiteral("Lab2"));
    m_line2->setWordWrap(true);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultLayout->addWidget(m_line);
    resultLayout->addWidget(m_line2);
    side->addWidget(hintBox);
    side->addWidget(resultBox);

    // Tab goes street → house → building → flat → save → cancel, with the postcode last.
    setTabOrder(m_lists[4], m_house);
    setTabOrder(m_house, m_building);
    setTabOrder(m_building, m_flat);
    setTabOrder(m_flat, saveButton);
    setTabOrder(saveButton, cancel);
    setTabOrder(cancel, m_index);
    // Only these eight fields are filtered, so leaving the postcode or a button neither touches
    // the lookup nor rebuilds the lines.
    for (QWidget* w : std::initializer_list<QWidget*>{m_lists[0], m_lists[1], m_lists[2], m_lists[3], m_lists[4],
                                                     m_house, m_building, m_flat})
        w->installEventFilter(this);
    EnterMovesFocus::install(this);

    // Activation: the regions, the stored address of the person as the hint, the line saved.
    m_lookup.loadRegions();
    show(ClassifierLookup::Regions);
    m_index->clear();
    m_hint->setText(kladr::storedAddressHint(dm, idn));
    // The result line starts with the stored ad_pfr, so saving without changes writes it back.
    const fb::Value stored = dm.Temp.scalar(QStringLiteral("select ad_pfr from adresses where idn=?"), {idn});
    dm.Temp.close();
    m_line->setText(stored.toString().trimmed());
    m_lists[0]->setFocus();
}

QString TF_Kladr::text(List which) const {
    return m_lists[which]->currentText().trimmed();
}

void TF_Kladr::show(List which) {
    QComboBox* box = m_lists[which];
    // Signals are blocked while refilling, so clearing and refilling emit nothing. Index -1 and
    // empty edit text leave nothing selected.
    box->blockSignals(true);
    box->clear();
    box->addItems(m_lookup.names(which));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->blockSignals(false);
}

bool TF_Kladr::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed only on widgets. It returns the base result, so the event still
    // reaches the field.
    if (event->type() == QEvent::FocusOut)
        leave(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusIn)
        enter(static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

void TF_Kladr::enter(QWidget* field) {
    // Entering Towns with no district typed lists the towns of the whole region.
    if (field == m_lists[ClassifierLookup::Towns] && text(ClassifierLookup::Districts).isEmpty()) {
        m_lookup.townsOfRegion();
        show(ClassifierLookup::Towns);
    }
}

void TF_Kladr::leave(QWidget* field) {
    // Errors are shown as a message, so no exception leaves the event filter.
    try {
        leaveList(field);
        // A name typed in part stands for the row it found: the line shows that row.
        for (int l = 0; l < ClassifierLookup::ListCount; ++l)
            if (field == m_lists[l] && m_lookup.chosen(List(l)) && !text(List(l)).isEmpty())
                m_lists[l]->setEditText(m_lookup.chosen(List(l))->naim);
    } catch (const std::exception& e) {
        Dialogs::current().message(QString::fromUtf8(e.what()));
    }
}

void TF_Kladr::leaveList(QWidget* field) {
    {
        // Leaving a level refills every list below it. For example, leaving the region empties
        // district, town, settlement and street.
        if (field == m_lists[ClassifierLookup::Regions]) {
            m_lookup.leaveRegion(text(ClassifierLookup::Regions));
            for (List l : {ClassifierLookup::Districts, ClassifierLookup::Towns, ClassifierLookup::Settlements,
                           ClassifierLookup::Streets})
                show(l);
        } else if (field == m_lists[ClassifierLookup::Districts]) {
            m_lookup.leaveDistrict(text(ClassifierLookup::Districts));
            for (List l : {ClassifierLookup::Towns, ClassifierLookup::Settlements, ClassifierLookup::Streets})
                show(l);
        } else if (field == m_lists[ClassifierLookup::Towns]) {
            // Leaving the town refills only the street list; the settlement list keeps its
            // contents.
            m_lookup.leaveTown(text(ClassifierLookup::Towns));
            show(ClassifierLookup::Streets);
            m_index->setText(m_lookup.postcode());
        } else if (field == m_lists[ClassifierLookup::Settlements]) {
            if (!text(ClassifierLookup::Settlements).isEmpty()) {
                m_lookup.leaveSettlement(text(ClassifierLookup::Settlements));
                show(ClassifierLookup::Streets);
            } else {
                // An empty settlement is still passed on, as an empty name, and the streets are
                // not refilled.
                m_lookup.leaveSettlement(QString());
            }
            m_index->setText(m_lookup.postcode());
            // The lines are rebuilt only here and on leaving house, building or flat, not on
            // leaving the other lists.
            rebuildLines();
        } else if (field == m_lists[ClassifierLookup::Streets]) {
            m_lookup.leaveStreet(text(ClassifierLookup::Streets));
            m_index->setText(m_lookup.postcode());
        } else if (field == m_house || field == m_building || field == m_flat) {
            rebuildLines();
        }
    }
}

void TF_Kladr::rebuildLines() {
    QStringList parts;
    for (int l = 0; l < ClassifierLookup::ListCount; ++l)
        parts << m_lists[l]->currentText().toUpper();
    parts << m_house->text() << m_building->text() << m_flat->text();
    m_line->setText(kladr::addressLine(m_index->text(), parts));
    // The second line uses the same parts, with the region name replaced by its code.
    parts[0] = m_lookup.regionCode();
    m_line2->setText(kladr::addressLine(m_index->text(), parts));
}

void TF_Kladr::save() {
    // A line that cannot be stored is refused before any write; the window keeps the address so
    // that the clerk can mend it. A write that fails (said by the unit) keeps it too.
    const QString line = m_line->text().trimmed();
    // A non-empty reason means the line is refused.
    if (const QString why = kladr::addressLineRefusal(line); !why.isEmpty()) {
        Dialogs::current().message(why);
        return;
    }
    // When the unit fails, runUnit returns false and the dialog stays open.
    if (!m_dm.runUnit([&](UnitOfWork& unit) { kladr::saveAddressLine(unit, m_idn, line); }))
        return;
    accept();
}

void TF_Kladr::reject() {
    // Both the cancel button and Escape go through this confirmation.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        QDialog::reject();
}
