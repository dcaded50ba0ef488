#pragma once

#include "personnel/employee_store.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace synth {

// An employer row (RABOTODAT) with believable, invented details.
struct Employer {
    int number; // RABOTODAT.IDN
    QString fullName, shortName, inn, kpp, pfr, address;
    QString headPost, headName, accountantPost, accountantName;
    QString phone, okato;
    int districtCode;
};

struct Brigade {
    int employer;
    QString name;
};

// A kind of work on one product: its norm (seconds per piece) and piece rate (roubles).
struct Article {
    QString product;
    int operation; // index into Enterprise::operations
    double norm;
    double rate;
};

struct Worker {
    NewEmployee person;
    int employer;              // 1..3
    int brigade = -1;          // index into Enterprise::brigades; -1 for staff outside the brigades
    std::vector<int> articles; // indexes into Enterprise::articles; empty for time-paid staff
};

// A whole enterprise for one year, as values: employers 2 and 3 (employer 1 is the one every
// created database holds), their brigades, the articles with their rates, and the workforce.
// The same seed, size and year give the same enterprise.
struct Enterprise {
    std::uint64_t seed;
    int year;
    std::vector<Employer> employers;
    std::vector<Brigade> brigades;
    QStringList operations;
    std::vector<Article> articles;
    std::vector<Worker> workers;
};

Enterprise makeEnterprise(std::uint64_t seed, int employees, int year);

} // namespace synth
