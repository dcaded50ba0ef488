/*
 * Checks that an exception thrown from a click handler is caught by the application's event loop,
 * shown once through the scripted dialogs, written to the error log, and leaves the program taking
 * further events. A second test checks which database error codes connectionLost() reports as a
 * lost connection. Each case builds its own button and connects its thrower to clicked, so the
 * exception leaves through the application's event delivery and not through the test's own call.
 */
#include "app/guarded_application.h"
#include "core/logs.h"
#include "core/registry.h"
#include "data/fb/db_error.h"
#include "support/test_env.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A button whose click handler throws what the test gives it, as a handler reading the
// database throws when the server has gone.
struct Failing {
    // Connected to clicked, so it runs on each full click; the test clicks twice, so it throws
    // twice.
    std::function<void()> thrower;
    // The one dialog message expected after the first click; each of the three kinds of error has
    // its own text.
    QString expectedText;
    // A substring the error log must contain. For a DbError carrying SQL it is the message, " : ",
    // then the statement, as the first case shows.
    QString loggedPart;
};

class EventLoopGuard : public ::testing::Test {
protected:
    // Scripted dialogs record each message instead of opening a box. The registry defaults are
    // written under the temporary home, which is built as a member before SetUp runs.
    void SetUp() override {
        previous = Dialogs::install(&dialogs);
        Registry registry;
        writeRegistryDefaults(registry);
    }
    void TearDown() override { Dialogs::install(previous); }

    // Yields an empty string when the log cannot be opened, so the contains() check fails and
    // prints the empty log.
    QString errorLog() const {
        QFile file(errorLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
};

TEST_F(EventLoopGuard, AFailingHandlerIsSaidAndLoggedAndTheProgramGoesOn) {
    // The cases only test the guard if the running application object is a GuardedApplication;
    // otherwise the first throw would leave the event loop unhandled.
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    const std::vector<Failing> cases = {
        {[] { throw fb::DbError(QStringLiteral("Error writing data to the connection."), QStringLiteral("select 1"), {335544727}); },
         QStringLiteral("Нет связи с базой данных (сервер остановлен или недоступен). Действие не выполнено. "
                        "Подробности - в журнале ошибок."),
         QStringLiteral("Error writing data to the connection. : select 1")},
        {[] { throw fb::DbError(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"), {}, {335544665}); },
         QStringLiteral("Ошибка при работе с базой данных. Действие не выполнено. Подробности - в журнале ошибок."),
         QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")},
        {[] { throw std::runtime_error("bad optional access"); },
         QStringLiteral("Внутренняя ошибка программы. Действие не выполнено. Подробности - в журнале ошибок."),
         QStringLiteral("bad optional access")},
    };
    // A fresh button per case, so the handlers connected for one error never fire for the next.
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.loggedPart.toStdString());
        dialogs.messages.clear();
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, c.thrower);
        int clicksAfter = 0;
        // pressed comes before clicked on every click, the throwing one included, so two clicks
        // give 2 only if the button kept getting mouse events after the first exception.
        QObject::connect(&button, &QPushButton::pressed, [&] { ++clicksAfter; });
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialogs.messages, QStringList{c.expectedText});
        EXPECT_TRUE(errorLog().contains(c.loggedPart)) << errorLog().toStdString();
        // The button, and the program, still answer.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicksAfter, 2);
        // The second click throws again and is reported again, so the message list grows from 1 to
        // 2.
        EXPECT_EQ(dialogs.messages.size(), 2);
    }
}

// Every listed code must give the stated answer; code 0 and the codes marked false must not count
// as a lost connection.
TEST(ConnectionLost, NetworkAndShutdownErrorsOnly) {
    const std::vector<std::pair<int, bool>> codes = {
        {335544721, true}, {335544726, true}, {335544727, true}, {335544528, true},
        {335544856, true}, {335544741, true}, {335544648, true}, {335544722, true},
        {335544665, false}, {335544336, false}, {0, false}};
    for (const auto& [code, lost] : codes)
        EXPECT_EQ(fb::DbError(QStringLiteral("x"), {}, {code}).connectionLost(), lost) << code;
}

} // namespace
