#pragma once

#include "warehouse/stock_rules.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class TDM;

// The SQL of the finished-goods warehouse: the articles of an employer (SPR_ART_SKLAD) and their
// movements (SKLAD). Reads run in the browse transaction; every write is one unit of work.
namespace warehouse {

struct StockArticle {
    int idn = 0;
    QString naim;
    int employer = 0; // RABOTODAT: the employer whose list holds it
};

// The employer's articles, by name.
std::vector<StockArticle> employerArticles(TDM& dm, int employer);
std::optional<StockArticle> readArticle(TDM& dm, int idn);

// Adds an article to the employer's list (its key read inside the unit); the new key, or nothing
// when the unit failed (said and logged).
std::optional<int> addArticle(TDM& dm, const QString& name, int employer);
bool renameArticle(TDM& dm, int idn, const QString& name);

// The balance of the article on `day` (movements up to and including it); 0 without movements.
double balanceOn(TDM& dm, int article, const QDate& day);
// The most an issue dated `day` may take now (see issueLimit of the rules).
double issueLimit(TDM& dm, int article, const QDate& day);

enum class MoveStatus {
    Written,
    OverBalance, // an issue above what may be issued: nothing written
    Failed,      // the unit failed: said and logged, nothing written
};

struct MoveResult {
    MoveStatus status = MoveStatus::Failed;
    double limit = 0; // for an issue: what might have been issued, read inside the unit
};

// A receipt of `pieces` (above 0) on `day`, in one unit.
MoveResult recordReceipt(TDM& dm, int article, const QDate& day, int pieces);
// An issue of `pieces` (above 0) on `day`: the article's movements are read inside the unit that
// writes it, and nothing is written when the issue is above the limit.
MoveResult recordIssue(TDM& dm, int article, const QDate& day, int pieces);

// What the stock card shows: the balance before the period and the movements from `from` to
// `to` (both days included), by date.
struct StockCardData {
    QString naim;
    double opening = 0;
    std::vector<Movement> movements;
};
StockCardData readStockCard(TDM& dm, int article, const QDate& from, const QDate& to);

// One article of the balance sheet with its balance on the day.
struct SheetLine {
    int idn = 0;
    QString naim;
    double balance = 0;
};
// The employer's articles by name, each with its balance on `day`, in one query.
std::vector<SheetLine> readBalanceSheet(TDM& dm, int employer, const QDate& day);

} // namespace warehouse
