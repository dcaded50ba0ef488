#include "app/money_box.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const QRegularExpression kAmountPattern(QStringLiteral(R"(-?\d{0,12}([.,]\d{0,2})?)"));

QLineEdit* box(QWidget* owner, const QString& name) {
    auto* b = new QLineEdit(owner);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignRight);
    // Wide enough for "-1 234 567.89" in every style.
    b->setFixedWidth(100);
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
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

Money boxAmount(const QLineEdit* box) {
    bool ok = false;
    const Money m = Money::fromText(box->text(), &ok);
    return ok ? m : Money();
}

void showAmount(QLineEdit* box, Money amount) { box->setText(amount.toString(2)); }
