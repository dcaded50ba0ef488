#pragma once

#include <QString>

#include <functional>

class TDM;

namespace kladr {

// What the import reads. With both files named, the classifier's distribution files (KLADR.DBF,
// STREET.DBF) replace KLADR_FULL, STREET and REGION first; with none, the lookup tables are
// rebuilt from KLADR_FULL as it stands and STREET and REGION are left alone.
struct ImportRequest {
    QString kladrFile;
    QString streetFile;
    // Told after each loaded row and before each rebuilt table: the stage's caption, the rows
    // done and the stage's total (0 when unknown).
    std::function<void(const QString& caption, int done, int total)> progress;
};

struct ImportResult {
    QString error;     // empty when the import committed
    QString failedSql; // the statement that failed, for the error log
    int places = 0, streets = 0, regions = 0, districts = 0, towns = 0, settlements = 0;
    bool ok() const { return error.isEmpty(); }
};

// The classifier import on the data module's classifier database (open). Everything, deletes
// and inserts of every table, is one unit: a failure anywhere (a damaged file in the middle)
// leaves every table as it was. Shows nothing.
ImportResult importClassifier(TDM& dm, const ImportRequest& request);

// The distribution files in a folder, whatever the case of their names ("" when absent).
QString classifierFile(const QString& dir, const QString& name);

} // namespace kladr
