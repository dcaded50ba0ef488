// The timesheet's store against a created database: a month written and read back, the hours the
// salary card takes, adding and deleting single entries, a closed month refusing every write,
// and the working calendar.
#include "core/logs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/month_closing.h"
#include "payroll/timesheet/timesheet_store.h"
#include "payroll/timesheet/working_calendar.h"
#include "support/test_env.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace timesheet;

namespace {

// Kinds of the reference data: 6 "Я" day work, 7 "С" overtime, 11 "Ц" idle time (the card's
// hours), 1 "В" day off, 4 "Б" sick leave.
const QString kWork = QStringLiteral("Я ");
const QString kOvertime = QStringLiteral("С ");

class TimesheetStoreTest : public ::testing::Test {
protected:
    TDM& dm() { return db.dm(); }
    void write(const Month& m, const std::vector<Entry>& entries) {
        dm().runUnitOrThrow([&](UnitOfWork& u) { MonthWriter(u).write(m, entries); });
    }
    qint64 rows() { return dm().Temp.scalar(QStringLiteral("select count(*) from tabel")).toInt(); }
    QString errorLog() {
        QFile f(errorLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TestDb db;
};

} // namespace

TEST_F(TimesheetStoreTest, MonthWrittenAndReadBack) {
    // February of a leap year: the 29th is a day of the month.
    const std::vector<Entry> february = {{1, 6, 8},  {1, 7, 2}, {2, 6, 8},  {3, 4, 0},
                                         {4, 11, 8}, {5, 1, 0}, {29, 6, 7}, {29, 6, 1}};
    write({10, 2012, 2, 1}, february);
    write({10, 2012, 3, 1}, {{1, 6, 5}});
    write({11, 2012, 2, 1}, {{1, 6, 3}});

    std::vector<Entry> byDay = february;
    std::swap(byDay[6], byDay[7]); // read back by day, kind and hours
    EXPECT_EQ(monthEntries(dm(), 10, 2012, 2), byDay);
    // The salary card's hours: kinds 6, 7 and 11 only, of that person and month.
    EXPECT_EQ(cardHours(dm(), 10, 2012, 2), 8 + 2 + 8 + 8 + 7 + 1);
    EXPECT_EQ(cardHours(dm(), 10, 2012, 3), 5);
    EXPECT_EQ(cardHours(dm(), 10, 2012, 4), 0);

    std::vector<KindTotal> totals = monthTotals(dm(), 10, 2012, 2);
    std::sort(totals.begin(), totals.end(),
              [](const KindTotal& a, const KindTotal& b) { return a.kind < b.kind; });
    EXPECT_EQ(totals, (std::vector<KindTotal>{{1, 1, 0}, {4, 1, 0}, {6, 4, 24}, {7, 1, 2}, {11, 1, 8}}));

    const fb::Table day = dayEntries(dm(), 10, 2012, 2, 1);
    ASSERT_EQ(day.rows.size(), 2u);
    QStringList described;
    for (const fb::Row& row : day.rows)
        described << row[size_t(day.column(QStringLiteral("OPISANIE")))].toString();
    described.sort();
    EXPECT_EQ(described, (QStringList{"Сверхурочная работа", "Явка: работа в дневное время"}));
}

TEST_F(TimesheetStoreTest, MonthWithAWrongEntryIsWrittenNotAtAll) {
    struct Case {
        const char* what;
        Month month;
        Entry bad;
    };
    const Case cases[] = {
        {"30 February", {10, 2012, 2, 1}, {30, 6, 8}},
        {"29 February of a common year", {10, 2011, 2, 1}, {29, 6, 8}},
        {"31 April", {10, 2012, 4, 1}, {31, 6, 8}},
        {"more hours than a day has", {10, 2012, 3, 1}, {2, 6, 25}},
        {"negative hours", {10, 2012, 3, 1}, {2, 6, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(write(c.month, {{1, 6, 8}, c.bad}), std::invalid_argument) << c.what;
        EXPECT_EQ(rows(), 0) << c.what;
    }
}

TEST_F(TimesheetStoreTest, ADayHoldsOneKindOfTimeAnotherMarkReplacesItOnlyWhenAsked) {
    // What the day holds, the mark added: refused (nothing written, the day's entries said) or
    // added beside them; then, asked to replace, the day holds the new mark alone (with the
    // presence it may stand beside). Kinds: 6 "Я", 7 "С", 3 "О" vacation, 4 "Б", 1 "В".
    const QString kVacation = QStringLiteral("О "), kSick = QStringLiteral("Б ");
    const struct Case {
        const char* what;
        std::vector<Entry> held;
        QString symbol;
        std::vector<Entry> taken;     // what the refusal names; empty: added beside
        std::vector<Entry> replaced;  // the day after "replace"
    } cases[] = {
        {"a vacation on a day of 8 hours' presence", {{5, 6, 8}}, kVacation, {{5, 6, 8}}, {{5, 3, 8}}},
        {"presence on a vacation day", {{5, 3, 8}}, kWork, {{5, 3, 8}}, {{5, 6, 8}}},
        {"sick leave on a vacation day", {{5, 3, 8}}, kSick, {{5, 3, 8}}, {{5, 4, 8}}},
        {"day work again", {{5, 6, 8}}, kWork, {{5, 6, 8}}, {{5, 6, 8}}},
        {"a vacation on a day of work and overtime", {{5, 6, 8}, {5, 7, 2}}, kVacation, {{5, 6, 8}, {5, 7, 2}}, {{5, 3, 8}}},
        {"overtime beside day work", {{5, 6, 8}}, kOvertime, {}, {}},
        {"an empty day", {}, kVacation, {}, {}},
    };
    const Month m{10, 2012, 3, 1};
    for (const Case& c : cases) {
        dm().runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("delete from tabel")); });
        write(m, c.held);
        std::vector<Entry> taken;
        const AddResult added = addEntry(dm(), m, 5, c.symbol, 8, OnTakenDay::Refuse, &taken);
        std::sort(taken.begin(), taken.end(), [](const Entry& a, const Entry& b) { return a.kind < b.kind; });
        EXPECT_EQ(taken, c.taken) << c.what;
        if (!c.taken.empty()) {
            EXPECT_EQ(added, AddResult::DayTaken) << c.what;
            EXPECT_EQ(monthEntries(dm(), 10, 2012, 3), c.held) << c.what << ": nothing written";
            EXPECT_EQ(addEntry(dm(), m, 5, c.symbol, 8, OnTakenDay::Replace), AddResult::Written) << c.what;
            EXPECT_EQ(monthEntries(dm(), 10, 2012, 3), c.replaced) << c.what;
        } else {
            EXPECT_EQ(added, AddResult::Written) << c.what;
            EXPECT_EQ(monthEntries(dm(), 10, 2012, 3).size(), c.held.size() + 1) << c.what;
        }
    }
    // However often a day is marked, its hours count once: 8 hours of presence, not 16.
    dm().runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("delete from tabel")); });
    EXPECT_EQ(addEntry(dm(), m, 6, kWork, 8), AddResult::Written);
    EXPECT_EQ(addEntry(dm(), m, 6, kVacation, 8), AddResult::DayTaken);
    EXPECT_EQ(addEntry(dm(), m, 6, kWork, 8), AddResult::DayTaken);
    const std::vector<KindTotal> totals = monthTotals(dm(), 10, 2012, 3);
    EXPECT_EQ(totals, (std::vector<KindTotal>{{6, 1, 8}}));
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
}

TEST_F(TimesheetStoreTest, DeletingTakesTheDaysRowsOfTheKind) {
    const Month m{10, 2012, 3, 1};
    EXPECT_EQ(addEntry(dm(), m, 5, kWork, 8), AddResult::Written);
    EXPECT_EQ(addEntry(dm(), m, 5, kOvertime, 2), AddResult::Written);
    EXPECT_EQ(addEntry(dm(), m, 6, kWork, 8), AddResult::Written);
    EXPECT_EQ(deleteEntries(dm(), m, 5, kWork), WriteResult::Written);
    EXPECT_EQ(monthEntries(dm(), 10, 2012, 3), (std::vector<Entry>{{5, 7, 2}, {6, 6, 8}}));
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
}

TEST_F(TimesheetStoreTest, UnknownCodeOrDayRollsBackWithTheMessage) {
    const Month m{10, 2012, 3, 1};
    EXPECT_EQ(addEntry(dm(), m, 5, QStringLiteral("Ъ "), 8), AddResult::Failed);
    EXPECT_EQ(addEntry(dm(), m, 32, kWork, 8), AddResult::Failed);
    EXPECT_EQ(deleteEntries(dm(), m, 5, QString()), WriteResult::Failed);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(db.dialogs().messages, QStringList(3, kRollbackMessage));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Ъ"))) << errorLog().toStdString();
}

TEST_F(TimesheetStoreTest, ClosedMonthRefusesEveryWrite) {
    const Month march{10, 2012, 3, 1};
    write(march, {{1, 6, 8}});
    ASSERT_TRUE(MonthClosing::writeRows(dm(), 2012, 3, 1, true));

    EXPECT_EQ(addEntry(dm(), march, 2, kWork, 8), AddResult::MonthClosed);
    EXPECT_EQ(deleteEntries(dm(), march, 1, kWork), WriteResult::MonthClosed);
    EXPECT_THROW(write(march, {{3, 6, 8}}), MonthClosedError);
    EXPECT_EQ(monthEntries(dm(), 10, 2012, 3), (std::vector<Entry>{{1, 6, 8}}));
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "the caller says how it refuses";

    // The closing is the employer's and the month's: other months and employers stay open.
    EXPECT_EQ(addEntry(dm(), {10, 2012, 4, 1}, 2, kWork, 8), AddResult::Written);
    EXPECT_EQ(addEntry(dm(), {10, 2012, 3, 2}, 2, kWork, 8), AddResult::Written);
    // Opened again, the month takes entries.
    ASSERT_TRUE(MonthClosing::writeRows(dm(), 2012, 3, 1, false));
    EXPECT_EQ(deleteEntries(dm(), march, 1, kWork), WriteResult::Written);
    EXPECT_EQ(monthEntries(dm(), 10, 2012, 3), (std::vector<Entry>{{2, 6, 8}}));
}

namespace {

// Records what the input box was opened with.
class InputRecorder : public ScriptedDialogs {
public:
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override {
        captions << caption;
        defaults << value;
        return ScriptedDialogs::input(caption, prompt, value);
    }
    QStringList captions, defaults;
};

class WorkingCalendarTest : public TimesheetStoreTest {
protected:
    void SetUp() override { previous = Dialogs::install(&dialogs); }
    void TearDown() override { Dialogs::install(previous); }
    std::optional<int> stored(int year, int month) { return workingDays(dm(), year, month); }
    qint64 calendarRows(int year, int month) {
        return dm()
            .Temp
            .scalar(QStringLiteral("select count(*) from spr_rab_calend where god=? and mes=?"),
                    {year, month})
            .toInt();
    }

    InputRecorder dialogs;
    Dialogs* previous = nullptr;
};

} // namespace

TEST_F(WorkingCalendarTest, AnswerReplacesTheMonthsNumber) {
    ASSERT_EQ(stored(2012, 2), 20);
    dialogs.inputAnswers.push_back(QStringLiteral("29")); // every day of a leap February
    EXPECT_TRUE(editWorkingCalendar(dm(), 2012, 2, QStringLiteral("февраль 2012 год")));
    EXPECT_EQ(dialogs.captions, QStringList{kWorkingDaysCaption});
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Период:февраль 2012 год")});
    EXPECT_EQ(dialogs.defaults, QStringList{QStringLiteral("20")});
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Сделано!")});
    EXPECT_EQ(stored(2012, 2), 29);
    EXPECT_EQ(calendarRows(2012, 2), 1);
    EXPECT_EQ(stored(2012, 3), 21) << "other months keep theirs";

    // A month the calendar lacks: an empty default, then a row of its own.
    ASSERT_EQ(stored(2015, 1), std::nullopt);
    dialogs.inputAnswers.push_back(QStringLiteral("15"));
    EXPECT_TRUE(editWorkingCalendar(dm(), 2015, 1, QStringLiteral("январь 2015 год")));
    EXPECT_EQ(dialogs.defaults.last(), QString());
    EXPECT_EQ(stored(2015, 1), 15);
    EXPECT_EQ(calendarRows(2015, 1), 1);
}

TEST_F(WorkingCalendarTest, WrongAnswerRollsBackCancelChangesNothing) {
    const QString wrongInput = kRollbackMessage + QStringLiteral("\r\n  может быть - ошибка ввода цифр.");
    for (const char* answer : {"двадцать", "", "29"}) { // 29 days in the February of a common year
        dialogs.messages.clear();
        dialogs.inputAnswers.push_back(QString::fromUtf8(answer));
        EXPECT_FALSE(editWorkingCalendar(dm(), 2011, 2, QStringLiteral("февраль 2011 год"))) << answer;
        EXPECT_EQ(dialogs.messages, QStringList{wrongInput}) << answer;
        EXPECT_EQ(stored(2011, 2), 19) << answer;
    }
    EXPECT_TRUE(errorLog().contains(QStringLiteral("двадцать"))) << errorLog().toStdString();

    dialogs.messages.clear();
    EXPECT_FALSE(editWorkingCalendar(dm(), 2011, 2, QStringLiteral("февраль 2011 год"))); // cancelled
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(stored(2011, 2), 19);

    // No working month chosen: nothing to ask about.
    EXPECT_FALSE(editWorkingCalendar(dm(), 2012, 0, QString()));
    EXPECT_EQ(dialogs.messages, QStringList{kChooseMonthFirst});
    EXPECT_EQ(calendarRows(2012, 0), 0);
}
