/*
 * Starts the program: reads the command-line switches, answers --version and --help on standard
 * output without creating any window, then builds the guarded application, gives it its name,
 * version, icon and Qt's Russian texts, and installs the widget dialogs and every subsystem. A
 * splash screen is painted and the event queue is run once so that it shows while the main window
 * is being built. The splash is deleted once the window exists, and a window that did not start
 * ends the process with 1. The employer and sign-in dialogs are hooked in only after that, and the
 * event loop runs until the program quits.
 */
#include "app/TF_Main.h"
#include "app/guarded_application.h"
#include "app/TSplashForm.h"
#include "app/start_args.h"
#include "app/signin/TF_Mod.h"
#include "app/signin/TF_Org.h"
#include "app/program_icon.h"
#include "app/widget_dialogs.h"
#include "program/qt_translations.h"
#include "program/subsystems.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

namespace {

// The employer and sign-in dialogs of a connection, shown modally.
void installSignInDialogs(TF_Main& window) {
    // Each call builds a fresh modal dialog on the stack and returns whether the window may go on:
    // false once the dialog says the program must quit.
    window.chooseEmployer = [&window] {
        TF_Org dialog(*window.dm(), &window);
        QObject::connect(&dialog, &TF_Org::employerChosen, &window,
                         [&window](const QString& name) { window.setPanel(1, name); });
        dialog.exec();
        return !dialog.mustQuit();
    };
    window.signIn = [&window] {
        TF_Mod dialog(&window);
        dialog.exec();
        return !dialog.mustQuit();
    };
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartArgs args = parseStartArgs(arguments);
    if (args.version) {
        std::printf("veltron %s\n", VELTRON_VERSION);
        return 0;
    }
    if (args.help) {
        std::printf("Usage: veltron [/reestr]\n"
                    "Payroll, personnel and tax reporting.\n\n"
                    "  /reestr    write the default settings before starting (first argument only)\n"
                    "  --help     show this text\n"
                    "  --version  print the version\n\n"
                    "Settings: $VELTRON_HOME/registry.ini (else ~/.config/Tervalink/registry.ini).\n");
        return 0;
    }

    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("\"ВЕЛТРОН\""));
    QApplication::setApplicationVersion(QStringLiteral(VELTRON_VERSION));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(programIcon(128))));
    installQtTranslations();

    // Static, so the object whose address is handed to Dialogs::install stays alive until the
    // process ends, not just until main returns.
    static WidgetDialogs dialogs;
    Dialogs::install(&dialogs);
    installSubsystems();

    auto* splash = new TSplashForm;
    splash->show();
    splash->repaint();
    app.processEvents();

    TF_Main window(args.writeDefaults);
    delete splash;
    if (!window.startedOk())
        return 1;
    installSignInDialogs(window);
    window.show();
    return app.exec();
}
