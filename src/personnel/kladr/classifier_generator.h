#pragma once

#include <QString>

namespace kladr {

// A synthetic classifier in the layout of the distribution files: KLADR.DBF (NAME C 40, SOCR C 10,
// CODE C 13, INDEX C 6, GNINMB C 4, UNO C 2, OCATD C 11, STATUS C 1) and STREET.DBF (NAME C 40,
// SOCR C 10, CODE C 17, INDEX C 6, GNINMB C 4, UNO C 4, OCATD C 11), in CP866. The same request
// gives the same files. Regions, districts, towns and settlements nest by code and territorial
// code as in the real classifier, and the same town names recur in every region, so a lookup by
// name alone would find the wrong town.
struct GenerateRequest {
    QString outDir;
    int places = 250000;
    int streets = 1000000;
};

struct GenerateResult {
    QString error;
    QString kladrFile, streetFile;
    int places = 0, streets = 0;
    bool ok() const { return error.isEmpty(); }
};

GenerateResult generateClassifier(const GenerateRequest& request);

} // namespace kladr
