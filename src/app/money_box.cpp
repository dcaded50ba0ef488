/*
 * Builds the amount boxes the pay windows share and moves Money values in and out of them. Both
 * kinds of box come from one sizing helper, and only the editable kind gets the pattern validator.
 */
#include "app/money_box.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// With kAmountIntegerDigits at 10, this reads -?\d{0,10}([.,]\d{0,2})?, so "-1234567890,99" is
// accepted. So is "12.", because the decimals may have no digits.
const QRegularExpression kAmountPattern(
    QStringLiteral(R"(-?\d{0,%1}([.,]\d{0,2})?)").arg(kAmountIntegerDigits));

// The longest text a box accepts.
QString widestAmount() {
    // With 10 digits this gives "-9999999999.99", 14 characters, which the box width is measured
    // from.
    return u'-' + QString(kAmountIntegerDigits, u'9') + QStringLiteral(".99");
}

QLineEdit* box(QWidget* owner, const QString& name) {
    auto* b = new QLineEdit(owner);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignRight);
    // The frame and the text margins of the style come on top of the text itself.
    const QMargins margins = b->textMargins();
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(widestAmount()) + margins.left() + margins.right() + 12);
    return b;
}

} // namespace

QLineEdit* moneyBox(QWidget* owner, const QString& name) {
    QLineEdit* b = box(owner, name);
    b->setValidator(new QRegularExpressionValidator(kAmountPattern, b));
    return b;
}

QLineEdit* shownMoneyBox(QWidget* owner, const QString& name) {
    QLineEdit* b = box(owner, name);
    // Read-only boxes get no validator, since their text is set by the program rather than typed.
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

Money boxAmount(const QLineEdit* box) {
    bool ok = false;
    const Money m = Money::fromText(box->text(), &ok);
    // On failure, fromText clears ok and a default-constructed Money is returned. Text such as "-"
    // or "," then reads as 0.
    return ok ? m : Money();
}

void showAmount(QLineEdit* box, Money amount) { box->setText(amount.toString(2)); }
