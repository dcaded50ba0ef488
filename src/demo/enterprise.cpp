/*
 * Generates an invented enterprise for one year from a seed: two extra employers, fixed brigades,
 * priced articles and a workforce. All draws come from one Random seeded with the seed. Articles
 * use a fork with a fixed salt, and each worker uses a fork salted with the worker's index. The
 * people themselves come from makePeople with the same seed, so equal seed, size and year give an
 * equal result.
 */
#include "demo/enterprise.h"

#include "demo/people.h"
#include "demo/random.h"
#include "personnel/check_digits.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Employer numbers 2 and 3; each INN is built from a nine-digit stem by completeEmployerInn.
std::vector<Employer> addedEmployers() {
    return {
        {2, QStringLiteral("Общество с ограниченной ответственностью \"Льняная мануфактура\""),
         QStringLiteral("ООО \"Льняная мануфактура\""), completeEmployerInn(QStringLiteral("372201458")),
         QStringLiteral("372201001"), QStringLiteral("039-022-004512"),
         QStringLiteral("155900, Ивановская обл., г. Шуя, ул. Текстильщиков, д. 5"),
         QStringLiteral("Директор"), QStringLiteral("Громов Виктор Андреевич"),
         QStringLiteral("Главный бухгалтер"), QStringLiteral("Лебедева Ольга Николаевна"),
         QStringLiteral("(49351) 4-12-30"), QStringLiteral("24411000000"), 3722},
        {3, QStringLiteral("Общество с ограниченной ответственностью \"Швейный цех Заречье\""),
         QStringLiteral("ООО \"Швейный цех Заречье\""), completeEmployerInn(QStringLiteral("372203917")),
         QStringLiteral("372201001"), QStringLiteral("039-022-007781"),
         QStringLiteral("155902, Ивановская обл., г. Шуя, ул. Заречная, д. 41"),
         QStringLiteral("Генеральный директор"), QStringLiteral("Ершова Галина Павловна"),
         QStringLiteral("Главный бухгалтер"), QStringLiteral("Кудрявцева Марина Сергеевна"),
         QStringLiteral("(49351) 3-07-64"), QStringLiteral("24411000000"), 3722},
    };
}

// Worker::brigade is an index into this vector, so its order matters. Each of the employers 1 to 3
// has at least one brigade.
std::vector<Brigade> brigadesOfEmployers() {
    return {
        {1, QStringLiteral("Раскройный участок")},  {1, QStringLiteral("Швейная бригада № 1")},
        {1, QStringLiteral("Швейная бригада № 2")}, {1, QStringLiteral("Отделка и упаковка")},
        {2, QStringLiteral("Ткацкий участок")},     {2, QStringLiteral("Швейная бригада льна")},
        {2, QStringLiteral("Упаковка и ОТК")},      {3, QStringLiteral("Швейная бригада Заречье")},
        {3, QStringLiteral("Раскрой и упаковка")},
    };
}

// An operation's index is its position here and must line up with kOperationShare; index 1 is
// sewing.
const QStringList kOperations{QStringLiteral("Раскрой"), QStringLiteral("Пошив"),
                              QStringLiteral("Обработка петель"), QStringLiteral("ВТО"),
                              QStringLiteral("Упаковка")};

// Products with the minutes one piece takes to sew: the norms of the other operations follow.
struct Product {
    const char* name;
    double sewingMinutes;
};
constexpr Product kProducts[] = {
    {"Халат женский", 38},
    {"Сорочка мужская", 45},
    {"Комплект постельного белья 1,5-сп.", 22},
    {"Полотенце махровое 50х90", 4},
    {"Костюм рабочий летний", 70},
    {"Платье летнее", 34},
    {"Пижама детская", 26},
    {"Фартук хозяйственный", 9},
};
// Share of the sewing time each operation takes.
constexpr double kOperationShare[] = {0.25, 1.0, 0.15, 0.2, 0.08};

// What an hour of piece work pays, roughly: the rates follow wages over the years.
double hourlyTariff(int year) {
    // 75 in 2012, growing 9% a year: 2014 gives 75 × 1.1881 ≈ 89.11, and 2010 about 63.13.
    return 75.0 * std::pow(1.09, year - 2012);
}

double roundTo(double value, double unit) {
    // For example, roundTo(0.01234, 0.0001) gives 0.0123.
    return std::round(value / unit) * unit;
}

std::vector<Article> makeArticles(Random& random, int year) {
    std::vector<Article> articles;
    for (const Product& product : kProducts) {
        for (int op = 0; op < kOperations.size(); ++op) {
            // Sewing is always priced; each other operation is skipped with chance 0.4.
            if (op != 1 && random.chance(0.4))
                continue; // every product is sewn; the other operations are not priced for all
            // For a product of 38 minutes, operation 0 at factor 1.0 gives 38 × 60 × 0.25 = 570
            // seconds. In 2012 its rate is 570 / 3600 × 75 = 11.875.
            const double seconds =
                roundTo(product.sewingMinutes * 60 * kOperationShare[op] * random.uniformReal(0.9, 1.1), 1);
            const double rate = roundTo(seconds / 3600 * hourlyTariff(year), 0.0001);
            articles.push_back({QString::fromUtf8(product.name), op, seconds, rate});
        }
    }
    return articles;
}

int pickEmployer(Random& random) {
    const int roll = random.uniform(1, 100);
    // Rolls 1–50 go to employer 1, 51–80 to employer 2, and 81–100 to employer 3, a 50/30/20
    // split.
    return roll <= 50 ? 1 : roll <= 80 ? 2 : 3;
}

} // namespace

Enterprise makeEnterprise(std::uint64_t seed, int employees, int year) {
    // Articles and workers start empty and are filled below.
    Enterprise e{seed, year, addedEmployers(), brigadesOfEmployers(), kOperations, {}, {}};
    Random random(seed);
    Random articleRandom = random.fork(0xA271C1E5u);
    e.articles = makeArticles(articleRandom, year);

    const std::vector<NewEmployee> people = makePeople(seed, employees, year);
    e.workers.reserve(people.size());
    for (size_t i = 0; i < people.size(); ++i) {
        // Each worker draws from a fork keyed by its index.
        Random r = random.fork(0x3000000000ull + i);
        Worker w{people[i], pickEmployer(r), -1, {}};
        // Four in five are piece-workers in a brigade of their employer; the rest are staff
        // paid by the hour.
        if (r.chance(0.8)) {
            // Collects the indexes of the brigades belonging to the worker's employer; the list is
            // never empty, so pick always has a choice.
            std::vector<int> own;
            for (size_t b = 0; b < e.brigades.size(); ++b)
                if (e.brigades[b].employer == w.employer)
                    own.push_back(int(b));
            w.brigade = r.pick(own);
            // Draws 1 to 3 article indexes. A repeated draw is dropped, so a worker can end with
            // fewer kinds than were drawn.
            const int kinds = r.uniform(1, 3);
            for (int k = 0; k < kinds; ++k) {
                const int article = r.uniform(0, int(e.articles.size()) - 1);
                if (std::find(w.articles.begin(), w.articles.end(), article) == w.articles.end())
                    w.articles.push_back(article);
            }
        }
        // Workers not chosen for piece work keep brigade -1 and an empty article list.
        e.workers.push_back(std::move(w));
    }
    return e;
}

} // namespace synth
