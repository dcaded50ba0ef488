/*
 * Writes a synthetic KLADR.DBF and STREET.DBF into the requested folder. Regions are written one
 * by one, each followed by its districts, and each district by two towns and its settlements;
 * every town and settlement is kept as a street owner. Once the place file is committed, the
 * requested streets are shared out over those owners in the order they were written. Names, codes
 * and postcodes all come from the loop counters. An ExportError from either writer ends generation
 * and is returned as the result's error.
 */
#include "personnel/kladr/classifier_generator.h"

#include "exports/dbf/writer.h"
#include "exports/export_error.h"

#include <QDir>

#include <vector>

namespace kladr {

namespace {

// The place file's CODE is 13 characters: add puts two zero digits after each 11-character code.
const QList<dbf::Field> kKladrFields = {
    dbf::Field::text("NAME", 40),  dbf::Field::text("SOCR", 10), dbf::Field::text("CODE", 13),
    dbf::Field::text("INDEX", 6),  dbf::Field::text("GNINMB", 4), dbf::Field::text("UNO", 2),
    dbf::Field::text("OCATD", 11), dbf::Field::text("STATUS", 1)};
const QList<dbf::Field> kStreetFields = {
    dbf::Field::text("NAME", 40),  dbf::Field::text("SOCR", 10),  dbf::Field::text("CODE", 17),
    dbf::Field::text("INDEX", 6),  dbf::Field::text("GNINMB", 4), dbf::Field::text("UNO", 4),
    dbf::Field::text("OCATD", 11)};

const char16_t* const kSyllables[] = {u"Бор", u"Лес", u"Ель", u"Мир", u"Кам", u"Вол", u"Сос", u"Дуб", u"Рад",
                                      u"Зор", u"Лип", u"Ряб", u"Клен", u"Ольх", u"Гор", u"Сел"};
const char16_t* const kEndings[] = {u"ово", u"ино", u"ск", u"ки", u"ец", u"ное", u"ищи", u"ь"};
const char16_t* const kSettlementKinds[] = {u"д", u"с", u"п", u"пгт", u"х"};
const char16_t* const kStreetKinds[] = {u"ул", u"пер", u"ш", u"пр-кт", u"б-р", u"туп"};

// A name made from the number, the same number giving the same name everywhere.
QString nameOf(int n) {
    // With 16 syllables and 8 endings, the name is built in steps. The first syllable is n mod 16.
    // From n = 16 a lowercased second syllable (n/16) mod 16 follows. The ending is (n/256) mod 8.
    // From n = 2048 the suffix -(n/2048+1) is added. For example, n = 41 gives syllable 9,
    // syllable 2 and ending 0.
    const int s = int(std::size(kSyllables)), e = int(std::size(kEndings));
    QString name = QString::fromUtf16(kSyllables[n % s]);
    if (n / s > 0)
        name += QString::fromUtf16(kSyllables[(n / s) % s]).toLower();
    name += QString::fromUtf16(kEndings[(n / (s * s)) % e]);
    if (n >= s * s * e)
        name += QStringLiteral("-%1").arg(n / (s * s * e) + 1);
    return name;
}

// Zero-pads to at least width digits, so digits(7, 3) gives 007; a wider value is not cut.
QString digits(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A town or settlement kept for the street pass; its streets extend its code and copy its other
// fields.
struct Place {
    QString code11, ocatd, index, gninmb;
};

} // namespace

GenerateResult generateClassifier(const GenerateRequest& request) {
    GenerateResult result;
    try {
        QDir().mkpath(request.outDir);
        result.kladrFile = QDir(request.outDir).filePath(QStringLiteral("KLADR.DBF"));
        result.streetFile = QDir(request.outDir).filePath(QStringLiteral("STREET.DBF"));
        dbf::Writer kladr = dbf::Writer::create(result.kladrFile, kKladrFields, dbf::CodePage::Cp866);
        // Regions, each with districts, each with two towns and its settlements: sized so that
        // the whole comes near the number of places asked for.
        const int places = qMax(8, request.places);
        // With the default 250000 places this gives 83 regions and 30 districts. Settlements per
        // district are (250000-83-7470)/2490 = 97, so the total is 83 + 83*30*100 = 249083 rows.
        const int regions = qBound(2, places / 3000, 89);
        const int districts = qBound(1, places / regions / 100, 99);
        const int settlements = qMax(1, (places - regions - regions * districts * 3) / (regions * districts));
        std::vector<Place> streetOwners;
        // Each row counted here is what the loop guards compare with places, so generation stops
        // at the requested size.
        auto add = [&](const QString& name, const QString& socr, const QString& code11, const QString& ocatd,
                       const QString& index, const QString& gninmb) {
            kladr.append({{"NAME", name}, {"SOCR", socr}, {"CODE", code11 + QStringLiteral("00")}, {"INDEX", index},
                          {"GNINMB", gninmb}, {"OCATD", ocatd}, {"STATUS", u"0"}});
            ++result.places;
        };
        for (int r = 1; r <= regions && result.places < places; ++r) {
            const QString ss = digits(r, 2);
            add(nameOf(r + 40) + QStringLiteral("ская"), QStringLiteral("обл"), ss + QStringLiteral("000000000"), ss + QStringLiteral("000000000"),
                QString(), digits(r, 2) + QStringLiteral("00"));
            for (int d = 1; d <= districts && result.places < places; ++d) {
                const QString rrr = digits(d, 3);
                const QString gninmb = ss + digits(d % 100, 2);
                // The district's settlements share the postcode 100000 + r*1000 + d*10, so region
                // 1, district 2 gives 101020. Towns add their number, so town 1 there gets 101021.
                const QString index = digits(100000 + r * 1000 + d * 10, 6);
                add(nameOf(d + 200) + QStringLiteral("ский"), QStringLiteral("р-н"), ss + rrr + QStringLiteral("000000"),
                    ss + rrr + QStringLiteral("000000"), QString(), gninmb);
                for (int g = 1; g <= 2 && result.places < places; ++g) {
                    // The same town names in every region: a lookup must go by the row chosen.
                    const Place town{ss + rrr + digits(g, 3) + QStringLiteral("000"), ss + rrr + digits(100 + g, 3) + QStringLiteral("000"),
                                     digits(100000 + r * 1000 + d * 10 + g, 6), gninmb};
                    add(nameOf(d * 2 + g), QStringLiteral("г"), town.code11, town.ocatd, town.index, gninmb);
                    streetOwners.push_back(town);
                }
                for (int p = 1; p <= settlements && result.places < places; ++p) {
                    // Settlement codes keep the town digits at 000 and put the settlement number
                    // last, which keeps them out of the import's town filter.
                    const Place place{ss + rrr + QStringLiteral("000") + digits(p, 3), ss + rrr + digits(500 + p % 500, 3) + QStringLiteral("000"),
                                      index, gninmb};
                    add(nameOf(p * 7 + d), QString::fromUtf16(kSettlementKinds[p % std::size(kSettlementKinds)]),
                        place.code11, place.ocatd, place.index, gninmb);
                    streetOwners.push_back(place);
                }
            }
        }
        kladr.commit();

        dbf::Writer streets = dbf::Writer::create(result.streetFile, kStreetFields, dbf::CodePage::Cp866);
        const int owners = int(streetOwners.size());
        for (int i = 0; i < owners && owners > 0; ++i) {
            const Place& owner = streetOwners[size_t(i)];
            // Street counts are shared evenly, and the first streets mod owners owners get one
            // more: 10 streets over 4 owners give 3, 3, 2, 2. The 9999 cap fits the four code
            // digits.
            const int mine = request.streets / owners + (i < request.streets % owners ? 1 : 0);
            for (int u = 1; u <= mine && u <= 9999; ++u) {
                streets.append({{"NAME", nameOf(u * 3 + i % 5) + QStringLiteral("ая")},
                                {"SOCR", QString::fromUtf16(kStreetKinds[u % std::size(kStreetKinds)])},
                                {"CODE", owner.code11 + digits(u, 4) + QStringLiteral("00")},
                                {"INDEX", digits((owner.index.toInt() + u) % 1000000, 6)},
                                {"GNINMB", owner.gninmb},
                                {"OCATD", owner.ocatd}});
                ++result.streets;
            }
        }
        streets.commit();
    } catch (const ExportError& e) {
        result.error = e.message();
    }
    return result;
}

} // namespace kladr
