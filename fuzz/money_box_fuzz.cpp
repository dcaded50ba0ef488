// What a money box does with typed text: the box's validator decides what may stand in it, and
// every text it lets stand is read as the amount it shows, never silently as another.
#include "app/money_box.h"
#include "fuzz_check.h"

#include <QApplication>
#include <QLineEdit>
#include <QValidator>

#include <cstdlib>

namespace {
QLineEdit* theBox = nullptr;

bool hasDigit(const QString& text) {
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    theBox = moneyBox(nullptr, QStringLiteral("Edit_Sum"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString text = fuzz::typed(data, size);
    int position = int(text.size());
    const QValidator::State state = theBox->validator()->validate(text, position);
    if (state != QValidator::Acceptable)
        return 0;

    theBox->setText(text);
    const Money amount = boxAmount(theBox);
    bool ok = false;
    const Money parsed = Money::fromText(text, &ok);
    // The only texts read as 0 without being amounts are the unfinished "", "-", "." and "-,".
    FUZZ_CHECK(ok || !hasDigit(text), "the box holds an amount it cannot read: " + text);
    FUZZ_CHECK(!ok || parsed == amount, "the box reads another amount than it holds: " + text);
    FUZZ_CHECK(amount.units() % 100 == 0, "more than two decimals read from the box: " + text);
    FUZZ_CHECK(amount.units() / Money::kScale < qint64(1e10) && amount.units() / Money::kScale > -qint64(1e10),
               "more digits than the export columns hold: " + text);

    // What the box shows for that amount it accepts and reads as the same amount.
    showAmount(theBox, amount);
    QString shown = theBox->text();
    position = int(shown.size());
    FUZZ_CHECK(theBox->validator()->validate(shown, position) == QValidator::Acceptable,
               "the box refuses what it shows: " + shown);
    FUZZ_CHECK(boxAmount(theBox) == amount, "shown amount reads back as another: " + shown);
    return 0;
}
