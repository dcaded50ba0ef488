#include "app/guarded_application.h"
#include "app/open_saved_form.h"
#include "program/subsystems.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

// Widget tests need an application object; without a display they run on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/veltron-test-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    GuardedApplication app(argc, argv); // as the program's, so handlers' failures are said
    installSubsystems(); // every main window a test builds has the program's pages
    setSavedFormOpener({}); // a saved form is never opened on the machine running the tests
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
