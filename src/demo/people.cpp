/*
 * Generates demo employees reproducibly from a seed. Each person draws from a stream forked by
 * their index, so one person's draws never shift another's. The first two people per birth band
 * are born exactly on that band's start and end dates. Later people pick a band by weight and a
 * birth date inside it. makePerson then fills the name by the band's sex, the age group, usually
 * an INN and insurance number, and sometimes a contract, disability flags or dependant flags.
 */
#include "demo/people.h"

#include "demo/names.h"
#include "personnel/check_digits.h"

namespace synth {

namespace {

// Each digit is drawn on its own, so leading zeros occur.
QString digits(Random& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + random.uniform(0, 9));
    return text;
}

// Month flags that switch on in a month of the year and stay on, as the card's "from this month"
// entries do: "000111111111".
QString fromMonth(int month, QChar on) {
    // For months 1..12 the result is always 12 characters long.
    return QString(month - 1, u'0') + QString(13 - month, on);
}

// Weighted choice; the bands must not be empty. With weights 4, 12, 24, 6, 18, 36 (total 100), a
// roll of 17 leaves 13 after the first band and 1 after the second, then goes to -23 on the third,
// which is chosen.
const BirthBand& pickBand(Random& random, const std::vector<BirthBand>& bands) {
    int total = 0;
    for (const BirthBand& b : bands)
        total += b.weight;
    int roll = random.uniform(1, total);
    for (const BirthBand& b : bands) {
        roll -= b.weight;
        if (roll <= 0)
            return b;
    }
    return bands.back();
}

QDate birthDate(Random& random, const BirthBand& band) {
    // A quarter of the dates fall within 42 days of either band end, split evenly between the two
    // ends.
    if (random.chance(0.25)) {
        // Within six weeks of one end of the band.
        return random.chance(0.5) ? random.date(band.from, band.from.addDays(42))
                                  : random.date(band.to.addDays(-42), band.to);
    }
    return random.date(band.from, band.to);
}

NewEmployee makePerson(Random& random, const BirthBand& band, const QDate& born, int year) {
    NewEmployee p;
    const PersonName name = makeName(random, band.female);
    p.fam = name.fam;
    p.ima = name.ima;
    p.otch = name.otch;
    p.pol = band.female ? QStringLiteral("Ж") : QStringLiteral("М");
    p.dateRoj = born;
    p.typeNalog = band.group;
    // A few newcomers have not brought their numbers yet: they are stored as "N".
    if (!random.chance(0.03))
        p.inn = completePersonInn(QStringLiteral("3722") + digits(random, 6));
    // Numbers up to 001-001-998 were issued before check numbers were: none is drawn from there.
    if (!random.chance(0.02))
        p.strNomer = completeInsuranceNumber(
            QStringLiteral("%1").arg(random.uniform(2000000, 199999999), 9, 10, QChar(u'0')));
    // One person in ten has a contract, numbered 1..250 and dated in the previous or the given
    // year; 70 % of contracts are of the kind ПРОЧЕЕ.
    if (random.chance(0.1)) {
        p.dogNom = QString::number(random.uniform(1, 250));
        p.dogDate = random.date(QDate(year - 1, 1, 1), QDate(year, 12, 31));
        p.dogVip = random.chance(0.7) ? QStringLiteral("ПРОЧЕЕ") : QStringLiteral("АВАНС");
    }
    // About 3 % are disabled, most of them from January.
    if (random.chance(0.03))
        p.isInvalid = fromMonth(random.chance(0.7) ? 1 : random.uniform(2, 12), u'1');
    // About 35 % have dependants; the count of 1 to 3 is itself the flag character written from
    // the start month on.
    if (random.chance(0.35)) {
        const QChar children(u'0' + random.uniform(1, 3));
        p.ijdiv = fromMonth(random.chance(0.8) ? 1 : random.uniform(2, 12), children);
    }
    return p;
}

} // namespace

std::vector<BirthBand> birthBands(int year) {
    const QDate youngest(year - 18, 12, 31);
    return {
        {false, QDate(1946, 1, 1), QDate(1952, 12, 31), QStringLiteral("1"), 4},
        {false, QDate(1953, 1, 1), QDate(1966, 12, 31), QStringLiteral("2"), 12},
        {false, QDate(1967, 1, 1), youngest, QStringLiteral("3"), 24},
        {true, QDate(1950, 1, 1), QDate(1956, 12, 31), QStringLiteral("1"), 6},
        {true, QDate(1957, 1, 1), QDate(1966, 12, 31), QStringLiteral("2"), 18},
        {true, QDate(1967, 1, 1), youngest, QStringLiteral("3"), 36},
    };
}

// Example for six bands: ends is 12. Person 0 is born on band 0's start date and person 1 on its
// end date, through person 11 on band 5's end date. A count below 12 covers only the first of
// these ends.
std::vector<NewEmployee> makePeople(std::uint64_t seed, int count, int year) {
    const std::vector<BirthBand> bands = birthBands(year);
    const Random base(seed);
    std::vector<NewEmployee> people;
    people.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Random random = base.fork(std::uint64_t(i));
        const int ends = int(bands.size()) * 2;
        if (i < ends) {
            const BirthBand& band = bands[size_t(i / 2)];
            people.push_back(makePerson(random, band, i % 2 ? band.to : band.from, year));
        } else {
            const BirthBand& band = pickBand(random, bands);
            people.push_back(makePerson(random, band, birthDate(random, band), year));
        }
    }
    return people;
}

} // namespace synth
