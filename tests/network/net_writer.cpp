// One "workstation" of the network test: adds rows to table W, each in its own unit of work
// with a key allocated as largest + 1. When another workstation took the same key first the unit
// fails and is retried, as a user would press the button again. Exit code 0 when every row went in.
#include "core/dialogs.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    qputenv("VELTRON_HOME", qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR"));
    fb::Credentials credentials;
    credentials.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    credentials.password = qEnvironmentVariable("ISC_PASSWORD");
    TDM dm;
    dm.openMain(args[1], credentials);
    const int rows = args[2].toInt();
    int conflicts = 0;
    for (int i = 0; i < rows; ++i) {
        for (int attempt = 0;; ++attempt) {
            try {
                dm.runUnitOrThrow([&](UnitOfWork& unit) {
                    unit.exec(QStringLiteral("insert into W (IDN, WHO) values (?, ?)"),
                              {unit.nextKey(QStringLiteral("W")), args[3]});
                });
                break;
            } catch (const fb::DbError&) {
                ++conflicts;
                if (attempt > 200)
                    return 1;
            }
        }
    }
    std::printf("%s: %d rows, %d conflicts retried\n", qPrintable(args[3]), rows, conflicts);
    return 0;
}
