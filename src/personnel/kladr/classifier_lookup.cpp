/*
 * Keeps the address window's five lists as entry vectors, each with a chosen index (-1 for none),
 * and refills lower lists as higher ones are left. A region gives its districts by
 * territorial-code prefix, and a district gives its towns and settlements. A town or settlement
 * gives its streets by code and sets the postcode. Free functions build, check and store the
 * address line and read the stored address for the hint.
 */
#include "personnel/kladr/classifier_lookup.h"

#include "data/TDM.h"

namespace kladr {

namespace {

const QString kNaim = QStringLiteral("name || \" \" || socr");

} // namespace

ClassifierLookup::ClassifierLookup(TDM& dm) : m_dm(dm) {
    // The lists browse the classifier as last committed (an import finished a moment ago included).
    m_query.bindTo(dm.Kladr, dm.Tr_Kladr);
}

QStringList ClassifierLookup::names(List which) const {
    QStringList result;
    for (const Entry& e : m_lists[which])
        result << e.naim;
    return result;
}

const Entry* ClassifierLookup::chosen(List which) const {
    const int i = m_chosen[which];
    return i >= 0 && i < int(m_lists[which].size()) ? &m_lists[which][size_t(i)] : nullptr;
}

int ClassifierLookup::find(const std::vector<Entry>& entries, const QString& text) {
    // Blank text matches nothing. Otherwise the first row in list order whose text starts with it
    // wins, so a short prefix picks the earliest of similar names.
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].naim.startsWith(wanted, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

bool ClassifierLookup::moveTo(List which, const QString& text) {
    const int i = find(m_lists[which], text);
    if (i < 0)
        return false;
    m_chosen[which] = i;
    return true;
}

void ClassifierLookup::fill(List which, const QString& sql, const fb::Params& params) {
    clear(which);
    // Columns are read by position: text, code, territorial code, postcode. The region query
    // supplies an empty postcode.
    const fb::Table t = m_query.fetchAll(sql, params);
    for (const fb::Row& row : t.rows)
        m_lists[which].push_back(
            {row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString()});
    m_query.close();
}

void ClassifierLookup::clear(List which) {
    m_lists[which].clear();
    m_chosen[which] = -1;
}

void ClassifierLookup::loadRegions() {
    fill(Regions,
         QStringLiteral("select %1, code, ocatd, \"\" from region order by code").arg(kNaim));
}

void ClassifierLookup::leaveRegion(const QString& text) {
    // A miss keeps the earlier region chosen, and its districts are reloaded below; the lower
    // lists are emptied either way.
    moveTo(Regions, text);
    for (List l : {Districts, Towns, Settlements, Streets})
        clear(l);
    if (const Entry* region = chosen(Regions))
        fill(Districts,
             QStringLiteral("select %1, code, ocatd, indexx from raion where ocatd starting with ? order by name")
                 .arg(kNaim),
             {region->ocatd.left(2)});
}

void ClassifierLookup::leaveDistrict(const QString& text) {
    // With no districts loaded nothing is cleared, so towns filled by townsOfRegion stay.
    if (m_lists[Districts].empty())
        return;
    moveTo(Districts, text);
    for (List l : {Towns, Settlements, Streets})
        clear(l);
    const Entry* district = chosen(Districts);
    if (!district)
        return;
    // These are the region and district digits, so territorial code 01002000000 gives 01002.
    const QString prefix = district->ocatd.left(5);
    fill(Towns,
         QStringLiteral("select %1, code, ocatd, indexx from gorod where ocatd starting with ? order by name").arg(kNaim),
         {prefix});
    fill(Settlements,
         QStringLiteral("select %1, code, ocatd, indexx from nasp where ocatd starting with ? order by name").arg(kNaim),
         {prefix});
}

void ClassifierLookup::townsOfRegion() {
    const Entry* region = chosen(Regions);
    if (!region)
        return;
    // Uses the first three characters of the region's code, so region code 01000000000 gives 010.
    fill(Towns,
         QStringLiteral("select %1, code, ocatd, indexx from gorod where code starting with ? order by name").arg(kNaim),
         {region->code.left(3)});
}

void ClassifierLookup::leaveTown(const QString& text) {
    clear(Streets);
    m_postcode.clear();
    // Blank or unmatched text leaves no streets and an empty postcode. A miss does not undo the
    // earlier town choice.
    if (text.trimmed().isEmpty() || !moveTo(Towns, text))
        return;
    const Entry* town = chosen(Towns);
    m_postcode = town->indexx;
    // A town's own streets: their codes continue its code with settlement digits zero.
    fill(Streets,
         QStringLiteral("select %1, code, ocatd, indexx from street where code starting with ? order by name")
             .arg(kNaim),
         {town->code.left(11)});
}

void ClassifierLookup::leaveSettlement(const QString& text) {
    if (text.trimmed().isEmpty())
        m_chosen[Settlements] = -1;
    // Blank text drops the settlement so that leaveStreet sets the postcode again. Unmatched text
    // keeps the earlier settlement, postcode and streets.
    if (text.trimmed().isEmpty() || !moveTo(Settlements, text))
        return;
    const Entry* place = chosen(Settlements);
    m_postcode = place->indexx;
    fill(Streets,
         QStringLiteral("select %1, code, ocatd, indexx from street where code starting with ? order by name")
             .arg(kNaim),
         {place->code.left(11)});
}

void ClassifierLookup::leaveStreet(const QString& text) {
    // A settlement's postcode stands: its streets carry the settlement's own.
    if (chosen(Settlements))
        return;
    m_postcode = moveTo(Streets, text) ? chosen(Streets)->indexx : QString();
}

QString ClassifierLookup::regionCode() const {
    const Entry* region = chosen(Regions);
    return region ? region->code.left(2) : QString();
}

QString addressLine(const QString& postcode, const QStringList& parts) {
    // The postcode goes after a leading comma, so the first element is empty. Eight parts then
    // give nine commas, e.g. ,101021,region,...,flat. A part that contains a comma breaks the
    // count.
    QString line = u',' + postcode;
    for (const QString& part : parts)
        line += u',' + part.trimmed();
    return line;
}

bool isCompleteLine(const QString& line) {
    return line.count(u',') == 9;
}

QString addressLineRefusal(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!isCompleteLine(trimmed))
        return QStringLiteral("Не заполнена строка адреса или заполнена с ошибками - переопределите адрес.");
    // The comma check comes first. Length is counted on the trimmed line in UTF-16 code units.
    if (trimmed.size() > kAddressLineLength)
        return QStringLiteral("Строка адреса длиннее %1 знаков (в ней %2): такая не сохраняется. Сократите "
                              "наименования или номера и сохраните снова.")
            .arg(kAddressLineLength)
            .arg(trimmed.size());
    return {};
}

void saveAddressLine(UnitOfWork& unit, int idn, const QString& line) {
    // Runs in the caller's unit, so nothing is committed here.
    unit.exec(QStringLiteral("update adresses set ad_pfr=? where idn=?"), {line.trimmed(), idn});
}

QString storedAddressHint(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select ad_region, ad_gorod_id, ad_gorod, ad_pos_id, ad_pos, ad_street_id, ad_street_num, "
                       "ad_street, ad_dom, ad_korp, ad_flat from adresses where idn=?"),
        {idn});
    dm.Temp.close();
    if (t.rows.empty())
        return {};
    const fb::Row& r = t.rows.front();
    auto v = [&](int i) { return r[size_t(i)].toString().trimmed(); };
    const QString num = v(6);
    // A street number other than empty or 0 becomes an ordinal, so 3 gives 3-я before the street.
    // House, building and flat lines appear only when they are filled.
    QString hint = v(0) + QStringLiteral(" \n") + v(1) + u' ' + v(2) + QStringLiteral(" \n") + v(3) + u' ' + v(4) +
                   QStringLiteral(" \n") + v(5) + u' ' + (num != u"0" && !num.isEmpty() ? num + QStringLiteral("-я ") + v(7) : v(7));
    if (!v(8).isEmpty())
        hint += QStringLiteral("\n д.") + v(8);
    if (!v(9).isEmpty())
        hint += QStringLiteral("\n корп.") + v(9);
    if (!v(10).isEmpty())
        hint += QStringLiteral("\n кв.") + v(10);
    return hint;
}

} // namespace kladr
