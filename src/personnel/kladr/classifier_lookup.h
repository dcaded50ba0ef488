#pragma once

#include "data/fb/query.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDM;
class UnitOfWork;

namespace kladr {

// One entry of a list: NAIM is NAME + " " + SOCR as the lists show it.
struct Entry {
    QString naim, code, ocatd, indexx;
};

// The lists of the classifier window and the rows chosen in them, without the window. Every list
// keeps its rows' codes, so the streets and postcodes come from the row the user chose (a town of
// the same name in another region has its own); names are matched without regard to case.
class ClassifierLookup {
public:
    explicit ClassifierLookup(TDM& dm); // the classifier database must be open

    enum List { Regions, Districts, Towns, Settlements, Streets, ListCount };
    const std::vector<Entry>& list(List which) const { return m_lists[which]; }
    QStringList names(List which) const;
    // The chosen row of a list, or null.
    const Entry* chosen(List which) const;

    // The first row whose name begins with `text` (any case), or -1.
    static int find(const std::vector<Entry>& entries, const QString& text);
    // Moves the list's chosen row to the text; without a match the row stays where it was.
    bool moveTo(List which, const QString& text);

    void loadRegions();
    // Leaving the region: the region's districts; the lower lists emptied.
    void leaveRegion(const QString& text);
    // Leaving the district: its towns and settlements (by the district's territorial code).
    void leaveDistrict(const QString& text);
    // Entering the town with no district: the towns of the chosen region (by its code).
    void townsOfRegion();
    // Leaving the town: the town's streets; the postcode is the town's (empty without a match).
    void leaveTown(const QString& text);
    // Leaving the settlement: with a match, its postcode and its streets.
    void leaveSettlement(const QString& text);
    // Leaving the street with no settlement: the street's postcode within the town (empty without).
    void leaveStreet(const QString& text);

    // The first two characters of the chosen region's code.
    QString regionCode() const;
    QString postcode() const { return m_postcode; }
    void setPostcode(const QString& postcode) { m_postcode = postcode; }

private:
    TDM& m_dm;
    fb::Query m_query;
    std::vector<Entry> m_lists[ListCount];
    int m_chosen[ListCount] = {-1, -1, -1, -1, -1};
    QString m_postcode;

    void fill(List which, const QString& sql, const fb::Params& params = {});
    void clear(List which);
};

// The address line: ten elements, nine commas (empty, postcode, region, district, town,
// settlement, street, house, building, flat); every text but the postcode trimmed.
QString addressLine(const QString& postcode, const QStringList& parts);
// Whether the line can be saved: exactly nine commas.
bool isCompleteLine(const QString& line);
// ADRESSES.AD_PFR (and the tax record's ADRMZH) hold at most this many characters.
constexpr int kAddressLineLength = 200;
// Why the line (trimmed) cannot be stored: not nine commas, or longer than the column; empty
// when it can.
QString addressLineRefusal(const QString& line);
// The line into ADRESSES.AD_PFR of the person.
void saveAddressLine(UnitOfWork& unit, int idn, const QString& line);

// The stored address of a person as the window's hint shows it.
QString storedAddressHint(TDM& dm, int idn);

} // namespace kladr
