#pragma once

#include <QDate>
#include <QString>

class TDM;
class UnitOfWork;

namespace passport {

// What the passport window edits of one person: identity document, place of birth, registered,
// actual and previous address, main or secondary job. Texts are kept trimmed.
struct PassportData {
    QString birth1, birth2, birth3;
    QString series, number, issuer;
    QDate issued; // null: no date
    QString postcode, region, district;
    QString kind, settlement; // kind "Г" is a town (AD_GOROD*), any other a settlement (AD_POS*); saving
                              // one empties the other's columns
    QString streetKind, street, streetNumber;
    QString house, building, flat;
    QString actual; // the actual address as shown: postcode, blank, address
    QDate registered;
    QString previousPostcode, previousAddress;
    QDate previousDate;
    bool mainJob = true;
    QString addressLine; // AD_PFR, shown only: the classifier window and the address-line window write it
};

PassportData readPassport(TDM& dm, int idn);
// The three updates of the window's save, inside the caller's unit.
void savePassport(UnitOfWork& unit, int idn, const PassportData& data);

// A series is written with a blank between its two pairs of digits ("24 00").
bool seriesHasBlank(const QString& series);
// The actual address as stored: a leading six-digit postcode apart from the rest.
struct ActualAddress {
    QString postcode, address;
};
ActualAddress splitActualAddress(const QString& shown);
QString joinActualAddress(const QString& postcode, const QString& address);

// Passport and address into the tax-office record of the year (its table made first when missing).
// False when the unit failed (said and logged by the unit); throws when the table cannot be made.
bool copyPassportToTaxRecord(TDM& dm, int idn, int year, int employer);

} // namespace passport
