/*
 * Starts the program. It answers --version and --help before any Qt object exists, and writes the
 * default registry settings when asked to. It then loads the working year and user name into the
 * session and shows an empty main window, with a hint, until the user connects.
 */
#include "app/registry.h"
#include "app/session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[]) {
    // "/reestr" must be the first argument, exactly, to write the default settings.
    const bool writeDefaults = argc > 1 && QByteArray(argv[1]) == "/reestr";
    // Every argument is scanned, so --version or --help anywhere ends the program before any
    // settings are written.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version") {
            std::printf("veltron %s\n", VELTRON_VERSION);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("Usage: veltron [/reestr]\n"
                        "  /reestr    write the default settings, then start\n"
                        "  --version  print the version\n");
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("\"ВЕЛТРОН\""));
    QApplication::setApplicationVersion(QStringLiteral(VELTRON_VERSION));

    Registry registry;
    if (writeDefaults) {
        try {
            writeRegistryDefaults(registry);
        } catch (const std::exception&) {
            // Defaults that cannot be written end the program with exit code 1, before the window
            // is shown.
            QMessageBox::critical(nullptr, QString(), QStringLiteral("Ошибка при создании значений реестра! Выход."));
            return 1;
        }
    }
    // Only the first four characters of the stored value become the working year.
    session().CurrYear = registry.readString(reg::Common, QStringLiteral("CurrentYear")).left(4);
    session().UserName = registry.readString(reg::Role, QStringLiteral("User"));

    QMainWindow window;
    window.setObjectName(QStringLiteral("F_Main"));
    window.setWindowTitle(QStringLiteral("\"Велтрон\" версия 2012..."));
    auto* hint = new QLabel(QStringLiteral("Первый шаг: меню \"Соединиться\", второй: - выбор периода (кнопки месяцев)"));
    hint->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(hint);
    window.resize(1024, 738);
    window.show();
    return app.exec();
}
