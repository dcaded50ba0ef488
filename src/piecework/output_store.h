#pragma once

#include "core/money.h"
#include "data/helpers/month_checks.h"
#include "piecework/piece_rules.h"

#include <QDateTime>
#include <QString>

#include <optional>

class TDM;
class UnitOfWork;

// The month's output of one employee and article (SDELNO) and its audit rows (SDELNO_LOG).
// Every read, replacement and deletion names the employer: the same person may work for two
// employers, and each sees and changes only its own row.
namespace piecework {

struct OutputKey {
    int idn = 0;
    int year = 0;
    int month = 0;
    int employer = 0;
    int article = 0;
};

struct OutputCard {
    DayPieces days{};
    MilliPieces total = 0; // the sum of the days
    Money pay;             // total × rate, to kopecks
};

// The card with its total and pay computed at `rate`.
OutputCard pricedCard(const DayPieces& days, Money rate);

// The stored row; nullopt when the article has none this month.
std::optional<OutputCard> readOutput(TDM& dm, const OutputKey& key);

// Replaces the row (with its total and pay as given) inside the caller's unit.
void writeOutputRow(UnitOfWork& u, const OutputKey& key, const OutputCard& card);
// Appends the audit row inside the caller's unit.
void writeOutputLog(UnitOfWork& u, const OutputKey& key, const OutputCard& card, const QString& computer,
                    const QDateTime& at);
// The text the workstation's production log records of an audit row.
QString outputLogText(const OutputKey& key, const OutputCard& card, const QString& computer, const QDateTime& at);

// Saves the card and its audit row in one unit, after reading the month's closing inside it.
// Failed: rolled back, said and logged.
MonthWrite saveOutput(TDM& dm, const OutputKey& key, const OutputCard& card, const QString& computer,
                      const QDateTime& at);
bool deleteOutput(TDM& dm, const OutputKey& key);

// The month's hours on the salary card (F5 on the page "Сдельщики"); nullopt without a card.
std::optional<Money> readCardHours(TDM& dm, int idn, int year, int month, int employer);
enum class HoursWrite { Written, NoCard, MonthClosed, Failed };
HoursWrite saveCardHours(TDM& dm, int idn, int year, int month, int employer, Money hours);

// Whether the employee is dismissed by the employer in the year: no output can be entered.
bool isDismissed(TDM& dm, int idn, int year, int employer);

// The workstation's production log (virab.log): lines appended after a save committed, in the
// DOS code page as the office's tools read it. A line that cannot be converted is said.
void appendProductionLog(const QStringList& lines);


// Who the production card is for: the name and the brigade kept for the employer.
struct OutputEmployee {
    QString fio; // surname, first name and patronymic, each trimmed, one blank between
    int brigade = 0;
};
OutputEmployee readOutputEmployee(TDM& dm, int idn, int employer);

// The article group the production card offers articles of (the page's group field sets it).
int& currentArticleGroup();


// The audit rows of an employee's output for this employer: of one month (0: all months of the
// year) and one article (0: all), oldest first.
struct OutputLogRow {
    QString computer;
    QDateTime at;
    int month = 0;
    int article = 0;
    DayPieces days{};
};
std::vector<OutputLogRow> readOutputLog(TDM& dm, int idn, int year, int month, int article, int employer);
// The articles the employee has audit rows of in the year (for the log's article list).
std::vector<std::pair<int, QString>> loggedArticles(TDM& dm, int idn, int year, int employer);

} // namespace piecework
