#pragma once

#include "data/fb/query.h"

#include <QString>
#include <QStringList>

#include <optional>

class TDM;

// The reference tables the administrator edits in a grid: the employers (RABOTODAT) and the
// contribution rates (TYPE_STRAH), every row and column. A row is found again by its key columns
// as they were read; the employer's number IDN is read-only here (1…n without gaps is kept by the
// employer dialog, and it names per-employer columns and views). Each posted change is a unit of
// work of its own.
struct ReferenceTable {
    QString table;
    QStringList keys;     // the columns that find a row
    QStringList readOnly; // columns the grid does not edit
    QString order;
};

// The tables by the inner page's entries: "Организации" and "Тарифы (ПФР, ФСС и т.п.)"; null for
// any other text.
const ReferenceTable* referenceTableFor(const QString& entry);

// Every row, in key order. Throws fb::DbError.
fb::Table readReference(TDM& dm, const ReferenceTable& ref);

// Posts one changed value of a row read by readReference: `row` holds the row as read (its key
// values find it), `column` the column's name, `text` the typed value (empty is NULL; the server
// converts it to the column's type). Runs as one unit; on failure the unit is rolled back, the
// rollback message shown and the statement logged. Returns whether it committed.
// Refuses (false, nothing run) a read-only or unknown column.
bool postReferenceValue(TDM& dm, const ReferenceTable& ref, const fb::Table& read, int row, const QString& column,
                        const QString& text);

// The references of the main page "Справочники", read-only.
enum class MainReference {
    Brigades,  // "Бригады (наим. фильтра)": the employer's brigades (SPR_BRIG) by their number
    Articles,  // "Артикулы": the articles with their group, norm, rate and validity
    Rates,     // "Тарифы ПФР и ЕСН": the contribution rates of the year (TYPE_STRAH)
    Personnel, // "Персонал (общий)": every person of the database, of every employer and year
};

// The reference of an entry of the page's combo box (compared after trimming); none for another text.
std::optional<MainReference> mainReferenceFor(const QString& entry);

// Its rows for the working year and employer. Throws fb::DbError.
fb::Table readMainReference(TDM& dm, MainReference which, int year, int employer);
