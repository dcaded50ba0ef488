/*
 * Edits one person's passport and address record in a single window. The constructor gives every
 * field a Tag property, installs the dialog as their event filter and loads the stored record
 * through showValues. From then on, focus changes drive the status-bar hint via enter() and the
 * series check via leaveSeries(). data() reverses showValues, gathering the trimmed field values
 * into a PassportData. save() first checks the three date boxes, then passes that data to
 * passport::savePassport inside one unit of work.
 */
#include "personnel/passport/TF_Pasp.h"

#include "app/date_box.h"
#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "data/TDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kSaveFailed = QStringLiteral("Во время выполнения проводки произошла ошибка. Совершен откат.");
const QString kSeriesMessage = QStringLiteral("Проверьте правильность ввода серии паспорта.\r\nНеобходим");
// data() compares the job box's text with kMainJob, and showValues selects index 0 or 1, so the
// order given to addItems must stay main first, secondary second.
const QString kMainJob = QStringLiteral("1 - основное место работы");
const QString kSecondJob = QStringLiteral("2 - неосновное место работы");

// Choices of the two kind combo boxes; a stored value outside these lists is appended on load by
// setCurrentText.
const char* const kSettlementKinds[] = {"ПГТ", "Д", "Г", "С", "П", "ГОРОДОК", "СТ", "ЛЕС-ВО", "ЗАСТАВА"};
const char* const kStreetKinds[] = {"УЛ",    "",         "ПЕР",    "Ш",           "ПР-КТ",  "БУЛЬВАР",
                                    "ТУПИК", "МЕСТЕЧКО", "ГОРДОН", "Ж/Д КАЗАРМА", "Ж/Д СТ", "СТАНИЦА"};

// The hints of the fields by their Tag; the district's names the employer's district.
QString hintOf(int tag, const passport::StandardTexts& standard) {
    // Tags 3, 20 and 22 belong to the date boxes and have no case, so they fall to the default and
    // show an empty message, like any other unlisted tag.
    switch (tag) {
    case 1:
        return QStringLiteral("Серия паспорта: например 24 00 - обязательно пробел между цифрами!!!");
    case 2:
        return QStringLiteral("Номер паспорта - 6 цифр");
    case 4:
        return QStringLiteral("Кем выдан паспорт - в точности как написано в паспорте");
    case 5:
        return QStringLiteral("Почтовый индекс по месту прописки - 6 цифр, если неизвестен - пустая строка");
    case 6:
        return QStringLiteral("Номер области по классификатору (F2)");
    case 7:
        return passport::districtHint(standard);
    case 8:
        return QStringLiteral("Сокращенное наименование города, поселка, деревни и т.п. (из классификатора)");
    case 9:
        return QStringLiteral("Наименование города, поселка, деревни, села...");
    case 10:
        return QStringLiteral("Сокращенное наименование улицы, переулка, шоссе и т.п. (из классификатора)");
    case 11:
        return QStringLiteral("Наименование улицы, проселка, переулка и т.п.");
    case 12:
        return QStringLiteral("Порядковый номер улицы (если таковой имеется), если нет - 0");
    case 13:
        return QStringLiteral("Номер дома, например: 23, 15А, 45/23, если нет - пустая строка");
    case 14:
        return QStringLiteral("Номер корпуса дома, если таковой есть, если нет - пустая строка");
    case 15:
        return QStringLiteral("Номер квартиры, если нет - пустая строка");
    case 16:
        return QStringLiteral("Фактическое местожительство:индекс (6 цифр) + адрес в произвольной форме");
    case 17:
        return QStringLiteral(
            "Место рождения по паспорту: город, поселок, деревня (без указания типа населенного "
            "пункта)");
    case 18:
        return QStringLiteral(
            "Место рождения по паспорту: район (без указания \"Р-Н\" или чего-то такого), если "
            "нет - пустая строка");
    case 19:
        return QStringLiteral("Место рождения по паспорту: область в формате \"ИВАНОВСКАЯ ОБЛАСТЬ\", "
                              "\"ВЛАДИМИРСКАЯ ОБЛАСТЬ\"");
    case 21:
        return QStringLiteral("Адрес прежнего места жительства - индекс");
    case 23:
        return QStringLiteral(
            "Адрес прежнего места жительства - Область, Район, Насел. пункт, Улица, Дом, Квартира");
    default:
        return QString();
    }
}

void setCurrentText(QComboBox* box, const QString& text) {
    // A kind stored before the list had it is shown as it is.
    if (box->findText(text) < 0)
        box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

} // namespace

TF_Pasp::TF_Pasp(TDM& dm, int idn, const QString& name, const passport::StandardTexts& standard,
                 QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idn(idn), m_standard(standard) {
    setObjectName(QStringLiteral("F_Pasp"));
    setWindowTitle(QStringLiteral(" Паспортные данные и прописка:          ") + name);
    auto* outer = new QVBoxLayout(this);
    // Edits sized to their columns: what fits is what is stored.
    const auto edit = [this](const char* objectName, int tag, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(objectName));
        // The Tag property marks a widget for the event filter and chooses its hint in hintOf.
        e->setProperty("Tag", tag);
        e->setMaxLength(length);
        // textEdited fires only on user edits, not on setText, so this handler does not call
        // itself and loaded values are shown as stored. The cursor position is saved first because
        // setText moves it to the end.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
        return e;
    };
    const auto date = [this](const char* objectName, int tag) {
        auto* d = new DateBox(this);
        d->setObjectName(QString::fromLatin1(objectName));
        d->setProperty("Tag", tag);
        return d;
    };
    const auto kinds = [this](const char* objectName, int tag, const auto& list) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setProperty("Tag", tag);
        for (const char* kind : list)
            box->addItem(QString::fromUtf8(kind));
        return box;
    };

    m_birth1 = edit("MR_1", 17, 40);
    m_birth2 = edit("MR_2", 18, 40);
    m_birth3 = edit("MR_3", 19, 40);
    auto* birth = new QGroupBox(QStringLiteral("Место рождения"), this);
    auto* birthForm = new QFormLayout(birth);
    birthForm->addRow(QStringLiteral("Нас. пункт"), m_birth1);
    birthForm->addRow(QStringLiteral("Район"), m_birth2);
    birthForm->addRow(QStringLiteral("Область"), m_birth3);

    // Max lengths bound the input: the series takes up to 10 characters, the number 6, and the
    // region below 2.
    m_series = edit("P_Ser", 1, 10);
    m_number = edit("P_Nom", 2, 6);
    // Date boxes hold the issue, registration and previous-address dates; save() stops at one
    // whose typed text fails checkTyped.
    m_issued = date("P_Date", 3);
    m_issuer = edit("P_Kem", 4, 80);
    // Unchecked when the window opens, so the series check runs unless the clerk ticks this box.
    m_ignoreSeries = new QCheckBox(QStringLiteral("игронировать ошибки серии паспорта"), this);
    m_ignoreSeries->setObjectName(QStringLiteral("CheckBox1"));
    auto* pasp = new QGroupBox(QStringLiteral("Паспорт"), this);
    auto* paspForm = new QGridLayout(pasp);
    paspForm->addWidget(new QLabel(QStringLiteral("Серия"), pasp), 0, 0);
    paspForm->addWidget(m_series, 0, 1);
    paspForm->addWidget(new QLabel(QStringLiteral("Номер"), pasp), 0, 2);
    paspForm->addWidget(m_number, 0, 3);
    paspForm->addWidget(new QLabel(QStringLiteral("Дата выдачи"), pasp), 0, 4);
    paspForm->addWidget(m_issued, 0, 5);
    paspForm->addWidget(new QLabel(QStringLiteral("Кем выдан"), pasp), 1, 0);
    paspForm->addWidget(m_issuer, 1, 1, 1, 5);
    paspForm->addWidget(m_ignoreSeries, 2, 1, 1, 5);

    m_postcode = edit("E_Ind", 5, 6);
    m_region = edit("E_Obl", 6, 2);
    m_district = edit("E_Raion", 7, 40);
    m_kind = kinds("E_Gor_Id", 8, kSettlementKinds);
    m_settlement = edit("E_Gor", 9, 50);
    m_streetKind = kinds("E_Ul_Id", 10, kStreetKinds);
    m_street = edit("E_Ul", 11, 50);
    m_streetNumber = edit("E_Ul_Num", 12, 2);
    m_house = edit("E_Dom", 13, 6);
    m_building = edit("E_Korp", 14, 5);
    m_flat = edit("E_Kv", 15, 3);
    m_registered = date("E_Date", 20);
    // Postcode, blank, address: AD_FACT_INDEX and AD_FACT_ADRESS.
    m_actual = edit("E_Fact", 16, 87);
    auto* address = new QGroupBox(QStringLiteral("Прописка"), this);
    auto* grid = new QGridLayout(address);
    const auto place = [&](int row, int column, const char* label, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), address), row, column);
        grid->addWidget(field, row, column + 1, 1, span);
    };
    place(0, 0, "Индекс", m_postcode);
    place(0, 2, "Область", m_region);
    place(0, 4, "Район", m_district);
    place(1, 0, "Нас. пункт", m_kind);
    place(1, 2, "", m_settlement, 3);
    place(2, 0, "Улица", m_streetKind);
    place(2, 2, "", m_street, 3);
    place(3, 0, "№ улицы", m_streetNumber);
    place(3, 2, "Дата прописки", m_registered);
    place(4, 0, "Дом", m_house);
    place(4, 2, "Корпус", m_building);
    place(4, 4, "Квартира", m_flat);
    place(5, 0, "Фактически", m_actual, 5);

    m_previousPostcode = edit("Ex_Ind", 21, 6);
    m_previousDate = date("Ex_Date", 22);
    m_previousAddress = edit("Ex_Prop", 23, 80);
    auto* previous = new QGroupBox(QStringLiteral("Прежнее место жительства"), this);
    auto* previousGrid = new QGridLayout(previous);
    previousGrid->addWidget(new QLabel(QStringLiteral("Индекс"), previous), 0, 0);
    previousGrid->addWidget(m_previousPostcode, 0, 1);
    previousGrid->addWidget(new QLabel(QStringLiteral("Дата"), previous), 0, 2);
    previousGrid->addWidget(m_previousDate, 0, 3);
    previousGrid->addWidget(new QLabel(QStringLiteral("Адрес"), previous), 1, 0);
    previousGrid->addWidget(m_previousAddress, 1, 1, 1, 3);

    // The address line is only shown in a label; no field here edits it.
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("ST"));
    m_line->setToolTip(
        QStringLiteral("Строка, предназначенная для печати в форме СЗВ-3 (кто-бы знал - зачем?)"));
    m_line->setFrameShape(QFrame::Panel);
    m_line->setFrameShadow(QFrame::Sunken);
    m_job = new QComboBox(this);
    m_job->setObjectName(QStringLiteral("ComboMesto"));
    m_job->addItems({kMainJob, kSecondJob});

    auto* saveButton = new QPushButton(QStringLiteral("Сохранить"), this);
    saveButton->setObjectName(QStringLiteral("Btn_Save"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(saveButton, &QPushButton::clicked, this, &TF_Pasp::save);
    connect(cancel, &QPushButton::clicked, this, &TF_Pasp::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_job, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);

    outer->addWidget(birth);
    outer->addWidget(pasp);
    outer->addWidget(address);
    outer->addWidget(previous);
    outer->addWidget(m_line);
    outer->addLayout(buttons);
    outer->addWidget(m_status);

    // Widgets made by the edit, date and kinds helpers carry a Tag and get the filter. The check
    // box, the job box and the label were given none, so they show no hint.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("Tag").isValid())
            w->installEventFilter(this);
    EnterMovesFocus::install(this);
    showValues(passport::readPassport(dm, idn));
    m_birth1->setFocus();
}

void TF_Pasp::showValues(const passport::PassportData& d) {
    m_birth1->setText(d.birth1);
    m_birth2->setText(d.birth2);
    m_birth3->setText(d.birth3);
    m_series->setText(d.series);
    m_number->setText(d.number);
    m_issued->setDate(d.issued);
    m_issuer->setText(d.issuer);
    m_postcode->setText(d.postcode);
    m_region->setText(d.region);
    m_district->setText(d.district);
    // setCurrentText keeps a kind that is absent from the list visible. Otherwise data() would
    // read back whatever entry happened to be current and save that instead.
    setCurrentText(m_kind, d.kind);
    m_settlement->setText(d.settlement);
    setCurrentText(m_streetKind, d.streetKind);
    m_street->setText(d.street);
    m_streetNumber->setText(d.streetNumber);
    m_house->setText(d.house);
    m_building->setText(d.building);
    m_flat->setText(d.flat);
    m_actual->setText(d.actual);
    m_registered->setDate(d.registered);
    m_previousPostcode->setText(d.previousPostcode);
    m_previousDate->setDate(d.previousDate);
    m_previousAddress->setText(d.previousAddress);
    m_line->setText(d.addressLine);
    m_job->setCurrentIndex(d.mainJob ? 0 : 1);
}

passport::PassportData TF_Pasp::data() const {
    passport::PassportData d;
    // Every text is trimmed, so blanks typed around a value are never stored; date boxes give
    // their date as is.
    d.birth1 = m_birth1->text().trimmed();
    d.birth2 = m_birth2->text().trimmed();
    d.birth3 = m_birth3->text().trimmed();
    d.series = m_series->text().trimmed();
    d.number = m_number->text().trimmed();
    d.issued = m_issued->date();
    d.issuer = m_issuer->text().trimmed();
    d.postcode = m_postcode->text().trimmed();
    d.region = m_region->text().trimmed();
    d.district = m_district->text().trimmed();
    d.kind = m_kind->currentText().trimmed();
    d.settlement = m_settlement->text().trimmed();
    d.streetKind = m_streetKind->currentText().trimmed();
    d.street = m_street->text().trimmed();
    d.streetNumber = m_streetNumber->text().trimmed();
    d.house = m_house->text().trimmed();
    d.building = m_building->text().trimmed();
    d.flat = m_flat->text().trimmed();
    d.actual = m_actual->text().trimmed();
    d.registered = m_registered->date();
    d.previousPostcode = m_previousPostcode->text().trimmed();
    d.previousDate = m_previousDate->date();
    d.previousAddress = m_previousAddress->text().trimmed();
    // Compared by text rather than by index; with the two fixed items both give the same answer.
    d.mainJob = m_job->currentText() == kMainJob;
    // The label is not editable, so this returns the line loaded by showValues unchanged.
    d.addressLine = m_line->text();
    return d;
}

bool TF_Pasp::eventFilter(QObject* watched, QEvent* event) {
    // Runs for every tagged widget; the event is still passed on below, so the field receives its
    // focus as usual.
    if (event->type() == QEvent::FocusIn)
        enter(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut && watched == m_series && !leaveSeries())
        // Back to the series once the focus has settled where it was going.
        QTimer::singleShot(0, m_series, [series = m_series] { series->setFocus(); });
    return QDialog::eventFilter(watched, event);
}

void TF_Pasp::enter(QWidget* field) {
    // Example: entering E_Ind, tag 5, shows the six-digit postcode hint; entering a date box shows
    // an empty message.
    m_status->showMessage(hintOf(field->property("Tag").toInt(), m_standard));
}

bool TF_Pasp::leaveSeries() {
    const QString series = m_series->text().trimmed();
    // An empty series is a passport not entered yet, not one entered wrongly.
    if (m_ignoreSeries->isChecked() || series.isEmpty() || passport::seriesHasBlank(series))
        return true;
    Dialogs::current().message(kSeriesMessage);
    return false;
}

void TF_Pasp::keyPressEvent(QKeyEvent* event) {
    // F3 is consumed here and never reaches QDialog; other keys, Escape among them, go to the
    // default handling, which calls reject().
    if (event->key() == Qt::Key_F3) {
        fillStandardTexts();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Pasp::fillStandardTexts() {
    // Nothing changes when the clerk declines.
    if (!Dialogs::current().confirm(QStringLiteral("Добавить стнадартные поля?"),
                                    QStringLiteral("Внимание!")))
        return;
    // Overwrites without looking at what is there. The standard settlement fills both the birth
    // place and the registered settlement, the kinds become ПГТ and УЛ, and the street number
    // becomes 0, the hint's value for no number. Postcode, region, registered district, house,
    // building, flat, actual address and dates keep their values.
    m_birth1->setText(m_standard.settlement);
    m_birth2->setText(m_standard.district);
    m_birth3->setText(m_standard.region);
    m_issuer->setText(m_standard.issuer);
    setCurrentText(m_kind, QStringLiteral("ПГТ"));
    m_settlement->setText(m_standard.settlement);
    setCurrentText(m_streetKind, QStringLiteral("УЛ"));
    m_street->setText(m_standard.street);
    m_streetNumber->setText(QStringLiteral("0"));
}

bool TF_Pasp::save() {
    // A date box holding no date is told about, never saved as some other date or as none.
    for (DateBox* box : {m_issued, m_registered, m_previousDate})
        if (!box->checkTyped()) {
            box->setFocus();
            return false;
        }
    const passport::PassportData d = data();
    // kSaveFailed is the message given to runUnit for a failed unit; on failure the window stays
    // open with what was typed.
    if (!m_dm.runUnit([&](UnitOfWork& unit) { passport::savePassport(unit, m_idn, d); }, kSaveFailed))
        return false;
    accept();
    return true;
}

void TF_Pasp::reject() {
    // As in the family window, Отмена, Escape and closing all arrive here, so leaving unsaved
    // needs a yes.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"),
                                   QStringLiteral("Внимание!")))
        QDialog::reject();
}
