/*
 * Builds the detail panel's three texts through the caller's field getter. Every part is trimmed
 * and empty parts are dropped. A labelled part such as "серия " or "д. " appears only when its
 * value is present. The address falls back to the stored address line when none of its split parts
 * is filled.
 */
#include "personnel/person_details.h"

#include <QStringList>

namespace {

// For example, {"А", " ", "Б "} with ", " gives "А, Б", and a list of only blank parts gives an
// empty text.
QString joined(const QStringList& parts, const QString& separator) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(separator);
}

QString prefixed(const QString& prefix, const QString& value) {
    // For example, ("№ ", " 123") gives "№ 123". A blank value gives an empty text, so joined
    // drops the label along with it.
    return value.trimmed().isEmpty() ? QString() : prefix + value.trimmed();
}

} // namespace

PersonDetails personDetails(const std::function<QString(const QString& column)>& field) {
    const auto f = [&](const char* column) { return field(QString::fromLatin1(column)).trimmed(); };
    PersonDetails d;
    d.placeOfBirth = joined({f("MESTO_R1"), f("MESTO_R2"), f("MESTO_R3")}, QStringLiteral(", "));
    d.passport = joined({f("P_TYPE"), prefixed(QStringLiteral("серия "), f("P_SERIA")),
                         prefixed(QStringLiteral("№ "), f("P_NOMER")),
                         prefixed(QStringLiteral("выдан "), f("P_DATE")), f("P_KEM")},
                        QStringLiteral(" "));
    // A town is kept with its kind in AD_GOROD_ID, any other settlement in AD_POS_ID.
    const QString settlement = f("AD_GOROD").isEmpty()
                                   ? joined({f("AD_POS_ID"), f("AD_POS")}, QStringLiteral(" "))
                                   : joined({f("AD_GOROD_ID"), f("AD_GOROD")}, QStringLiteral(" "));
    d.address = joined({f("AD_INDEX"), f("AD_REGION"), settlement,
                        joined({f("AD_STREET_ID"), f("AD_STREET")}, QStringLiteral(" ")),
                        prefixed(QStringLiteral("д. "), f("AD_DOM")),
                        prefixed(QStringLiteral("корп. "), f("AD_KORP")),
                        prefixed(QStringLiteral("кв. "), f("AD_FLAT"))},
                       QStringLiteral(", "));
    // When every split part is empty, AD_PFR stands alone, and the two forms are never mixed in
    // one text.
    if (d.address.isEmpty())
        d.address = f("AD_PFR");
    return d;
}
