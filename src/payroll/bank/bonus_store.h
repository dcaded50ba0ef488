#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDM;

// The bonus table SPR_TYPE_ARTIKUL: bonus groups with their percent and period. The salary card
// joins it by "№ п/п" (ID) to each article's group, so an ID is kept unique here: a second row
// of the same ID would double the bonus wherever the table is joined. Each posted row is its own
// unit of work.
namespace bank {

struct BonusGroup {
    std::optional<int> id; // "№ п/п"; nothing while the row is new and has none
    QString name;          // "Название"
    std::optional<int> percent; // "Процент"
    QDate begin, end;      // "Начало действия", "Конец действия"
};

// Every row, by ID.
QList<BonusGroup> bonusGroups(TDM& dm);

inline const QString kDuplicateId = QStringLiteral("№ п/п должен быть уникален: такой номер уже есть в таблице.");

// Stores a row: `originalId` is the ID the row had when it was read (nothing for a new row). An
// empty or repeated ID is refused with the reason (nothing written); a database failure is shown
// and returns its rollback text. Empty when stored.
QString postBonusGroup(TDM& dm, std::optional<int> originalId, const BonusGroup& row);
// Deletes the row of that ID; false when it failed (shown).
bool deleteBonusGroup(TDM& dm, int id);

} // namespace bank
