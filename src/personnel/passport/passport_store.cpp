/*
 * Reads and writes what the passport window edits for one person, spread over three tables:
 * ADRESSES holds the place of birth and the addresses, PASP the identity document and PERSONAL the
 * main-job flag. readPassport fetches all three, joined by IDN, into a PassportData. savePassport
 * writes that struct back with three updates inside the caller's unit. The actual address is shown
 * as one text but stored as a postcode and the rest, and splitActualAddress and joinActualAddress
 * convert between the two forms. copyPassportToTaxRecord copies the series, number, INN and
 * address line into the year's tax-office table.
 */
#include "personnel/passport/passport_store.h"

#include "data/TDM.h"
#include "data/fb/value.h"
#include "data/sql_names.h"
#include "personnel/personnel_store.h"

#include <QRegularExpression>

namespace passport {

namespace {

// Blanks around the text are trimmed first, so " 01.02.2003 " still parses. The format needs a
// two-digit day and month and a four-digit year, and any other text gives an invalid date.
QDate storedDate(const QString& text) {
    // AD_DATE and EX_DATE are texts; anything but a date leaves the date empty.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// This is the inverse of storedDate: an invalid or null date is written as an empty text, which
// storedDate reads back as an empty date.
QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

// The inner joins need a row for the person in each of ADRESSES, PASP and PERSONAL. Without one,
// the result has empty texts and mainJob true, and the region is not defaulted.
PassportData readPassport(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select a.mesto_r1, a.mesto_r2, a.mesto_r3, p.p_seria, p.p_nomer, p.p_kem, p.p_date, "
            "a.ad_index, a.ad_obl, a.ad_region, a.ad_gorod_id, a.ad_gorod, a.ad_pos_id, a.ad_pos, "
            "a.ad_street_id, a.ad_street, a.ad_street_num, a.ad_dom, a.ad_korp, a.ad_flat, "
            "a.ad_fact_index, a.ad_fact_adress, a.ad_date, a.ex_index, a.ex_adress, a.ex_date, s.mesto, "
            "a.ad_pfr "
            "from adresses a join pasp p on p.idn=a.idn join personal s on s.idn=a.idn where a.idn=?"),
        {idn});
    dm.Temp.close();
    PassportData d;
    if (t.rows.empty())
        return d;
    const fb::Row& r = t.rows.front();
    // v(i) is column i of the select list as trimmed text, so the indexes below follow the query's
    // column order. For example, v(10) is ad_gorod_id and v(12) is ad_pos_id. Adding a column in
    // the middle shifts every later index.
    auto v = [&](int i) { return r[size_t(i)].toString().trimmed(); };
    d.birth1 = v(0), d.birth2 = v(1), d.birth3 = v(2);
    d.series = v(3), d.number = v(4), d.issuer = v(5);
    // A null P_DATE leaves issued invalid, which savePassport writes back as null.
    d.issued = r[6].isNull() ? QDate() : r[6].toDate();
    d.postcode = v(7);
    // An empty AD_OBL becomes "37" here, and the next save writes that value into ad_obl.
    d.region = v(8).isEmpty() ? QStringLiteral("37") : v(8);
    d.district = v(9);
    // The town wins. A non-empty AD_GOROD makes kind and settlement come from the town columns,
    // otherwise they come from AD_POS_ID and AD_POS. This matches savePassport, which empties the
    // columns of the other kind.
    if (!v(11).isEmpty())
        d.kind = v(10), d.settlement = v(11);
    else
        d.kind = v(12), d.settlement = v(13);
    d.streetKind = v(14), d.street = v(15), d.streetNumber = v(16);
    d.house = v(17), d.building = v(18), d.flat = v(19);
    // An empty AD_FACT_INDEX leaves just the address, with no leading blank, because the join
    // trims its result.
    d.actual = joinActualAddress(v(20), v(21));
    d.registered = storedDate(v(22));
    d.previousPostcode = v(23), d.previousAddress = v(24);
    d.previousDate = storedDate(v(25));
    // Only PERSONAL.MESTO equal to "1" counts as the main job. Anything else, including an empty
    // value, reads as a secondary job, and savePassport writes "2" for it.
    d.mainJob = v(26) == u"1";
    d.addressLine = v(27);
    return d;
}

void savePassport(UnitOfWork& unit, int idn, const PassportData& d) {
    // Only a kind of exactly "Г" after trimming counts as a town, and an empty kind goes to the
    // settlement columns. For example, with kind "Г" the placeholders %1 to %4 become ad_gorod_id,
    // ad_gorod, ad_pos_id and ad_pos: kind and settlement go to the town columns and the
    // settlement columns are set to null.
    const bool town = d.kind.trimmed() == u"Г";
    // The shown text is split back into ad_fact_index and ad_fact_adress. A text without a leading
    // six-digit postcode is stored whole as the address, with an empty index.
    const ActualAddress actual = splitActualAddress(d.actual);
    // A person is registered in one place: a town (AD_GOROD*) or a settlement of another kind
    // (AD_POS*). The other kind's columns are emptied, so that what reopens, and what every
    // reader of the address takes (the town first), is the place saved last.
    unit.exec(QStringLiteral(
                  "update adresses set mesto_r1=?, mesto_r2=?, mesto_r3=?, ad_index=?, ad_obl=?, "
                  "ad_region=?, %1=?, %2=?, %3=null, %4=null, ad_street_id=?, ad_street=?, ad_street_num=?, "
                  "ad_dom=?, ad_korp=?, ad_flat=?, ad_fact_index=?, ad_fact_adress=?, ad_date=?, "
                  "ex_index=?, ex_adress=?, ex_date=? where idn=?")
                  .arg(town ? QStringLiteral("ad_gorod_id") : QStringLiteral("ad_pos_id"),
                       town ? QStringLiteral("ad_gorod") : QStringLiteral("ad_pos"),
                       town ? QStringLiteral("ad_pos_id") : QStringLiteral("ad_gorod_id"),
                       town ? QStringLiteral("ad_pos") : QStringLiteral("ad_gorod")),
              {d.birth1.trimmed(),
               d.birth2.trimmed(),
               d.birth3.trimmed(),
               d.postcode.trimmed(),
               d.region.trimmed(),
               d.district.trimmed(),
               d.kind.trimmed(),
               d.settlement.trimmed(),
               d.streetKind.trimmed(),
               d.street.trimmed(),
               d.streetNumber.trimmed(),
               d.house.trimmed(),
               d.building.trimmed(),
               d.flat.trimmed(),
               actual.postcode,
               actual.address,
               dateText(d.registered),
               d.previousPostcode.trimmed(),
               d.previousAddress.trimmed(),
               dateText(d.previousDate),
               idn});
    // P_TYPE is always written as "ПАСПОРТ". An invalid issue date is stored as a null value, and
    // a valid one as the start of that day.
    unit.exec(QStringLiteral("update pasp set p_type=?, p_seria=?, p_nomer=?, p_date=?, p_kem=? where idn=?"),
              {QStringLiteral("ПАСПОРТ"), d.series.trimmed(), d.number.trimmed(),
               d.issued.isValid() ? fb::Value(d.issued.startOfDay()) : fb::Value(), d.issuer.trimmed(), idn});
    unit.exec(QStringLiteral("update personal set mesto=? where idn=?"),
              {d.mainJob ? QStringLiteral("1") : QStringLiteral("2"), idn});
}

// For example, "24 00" gives true and "2400" gives false. Blanks only at the ends are trimmed away
// and do not count.
bool seriesHasBlank(const QString& series) {
    return series.trimmed().contains(u' ');
}

ActualAddress splitActualAddress(const QString& shown) {
    // The pattern is optional leading blanks, exactly six digits, then a blank or the end of the
    // text, then the rest. "153000 ул. Мира" gives "153000" and "ул. Мира". A seven-digit run does
    // not match, so the whole text becomes the address. DotMatchesEverythingOption lets the rest
    // span line breaks.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d{6})(?:\\s+|$)(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = leading.match(shown);
    if (m.hasMatch())
        return {m.captured(1), m.captured(2).trimmed()};
    return {QString(), shown.trimmed()};
}

QString joinActualAddress(const QString& postcode, const QString& address) {
    // With an empty postcode the result is just the trimmed address, and with both parts empty it
    // is an empty text.
    return (postcode.trimmed() + u' ' + address.trimmed()).trimmed();
}

bool copyPassportToTaxRecord(TDM& dm, int idn, int year, int employer) {
    // This runs before the unit opens. As the header says, it throws to the caller when the table
    // cannot be made.
    prepareTaxRecords(dm, year, employer);
    return dm.runUnit([&](UnitOfWork& unit) {
        const fb::Table t = unit.select(
            QStringLiteral("select p.p_seria, p.p_nomer, a.ad_pfr, s.inn from adresses a, pasp p, personal s "
                           "where s.idn=? and s.idn=a.idn and s.idn=p.idn"),
            {idn});
        // A person missing from any of the three tables leaves the record untouched, and the unit
        // still succeeds.
        if (t.rows.empty())
            return;
        const fb::Row& r = t.rows.front();
        const QString inn = r[3].toString().trimmed();
        // The table is named GNI, the year, an underscore and the employer number, checked by
        // checkedName. KODUDL is set to 21, and UDLICHN gets the series and number joined with a
        // blank. An INN of "N" is written as an empty INNFL.
        unit.exec(QStringLiteral("update %1 set kodudl=21, udlichn=?, innfl=?, adrmzh=? where idn=?")
                      .arg(checkedName(QStringLiteral("GNI%1_%2").arg(year).arg(employer))),
                  {r[0].toString().trimmed() + u' ' + r[1].toString().trimmed(),
                   inn == u"N" ? QString() : inn, r[2].toString().trimmed(), idn});
    });
}

} // namespace passport
