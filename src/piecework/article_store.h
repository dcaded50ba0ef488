#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class TDM;

// The reference of articles (SPR_ARTIKUL) with its three name lists: product names, operations
// and article groups (the rows with PARENT 1). Reads go through the browse transaction; every
// write is one unit of work.
namespace piecework {

struct Article {
    int idn = 0;
    QString naim;
    Money norma; // seconds per piece
    Money rasc;  // the piece rate, four decimals
    Money rasc2;
    QDate start, end;
    int parent = 0;   // the article group
    int tp = 0;       // the bonus group (SPR_TYPE_ARTIKUL.ID)
    int operacia = 0; // SPR_ARTIKUL_OPERACIA.IDN
    int idnNaim = 0;  // SPR_ARTIKUL_NAIM.IDN
    int data1 = 0;    // the period of a planned change, yyyymm
    QString operationName;
};

// The articles valid in some day of the month (the page "Артикулы-Тарифы"), by name.
std::vector<Article> monthArticles(TDM& dm, int year, int month);
// The articles the production card offers: after February 2009 those of the article group valid
// in the month, earlier those of the rate brigade.
std::vector<Article> outputArticles(TDM& dm, int year, int month, int group, int rateBrigade);
std::optional<Article> readArticle(TDM& dm, int idn);

// The article groups (the rows with PARENT 1) as (id, name), by id.
std::vector<std::pair<int, QString>> articleGroups(TDM& dm);
// The group the production card offers articles of when the piece-work page is shown: 550 when
// it is one of `groups`, else the first of them (0 when there are none). The page's group box
// shows this group, so that what the box says is what the card offers.
inline constexpr int kStartingArticleGroup = 550;
int startingArticleGroup(const std::vector<std::pair<int, QString>>& groups);

// The three lists that grow when a new name is typed.
enum class NameList { Product, Operation, Group };
QStringList names(TDM& dm, NameList list);
// The id of a name typed exactly so (case and inner spaces count); nullopt when unknown.
std::optional<int> findName(TDM& dm, NameList list, const QString& name);
// The name of an id; empty when unknown.
QString nameOf(TDM& dm, NameList list, int id);
// Adds the name with the largest id + 1 read in the inserting unit; the new id, or nullopt when
// the unit failed (said and logged). An operation records the employer that added it.
std::optional<int> addName(TDM& dm, NameList list, const QString& name, int employer);

// The bonus groups an article may belong to: those that are not sick-leave rates ("б/л").
QStringList articleBonusGroups(TDM& dm);
std::optional<int> bonusGroupId(TDM& dm, const QString& name);
QString bonusGroupName(TDM& dm, int id);

// The four ways the article window saves.
enum class EditMode { New = 1, Correct = 2, Planned = 3, Copy = 4 };

struct ArticleSave {
    bool saved = false;
    int idn = 0;      // the row written (new or corrected)
    QString refusal;  // why nothing was written, when the draft was refused before writing
    QString logText;  // what the base log records of the save
};

// Saves the draft. New and copy insert a row; correction updates `currentIdn`; a planned change
// inserts the new version (DATA1 = `plannedPeriod`) and ends `currentIdn` on the day before the
// new start, in one unit; a row that has ended before then keeps its end (an end only moves earlier). A planned change needs a group and a start after the current row's
// start. Dates are stored without time. A failed unit is said and logged (saved false, no refusal).
ArticleSave saveArticle(TDM& dm, EditMode mode, const Article& draft, int currentIdn, int plannedPeriod = 0);

// Ends the article's validity on `day` (the page's button ends it on 31.10.2010).
bool endArticle(TDM& dm, int idn, const QDate& day);

} // namespace piecework
