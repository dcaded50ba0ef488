#pragma once

// A benchmark's own world: a temporary home for settings and logs (removed at the end), the
// default settings written, and a created main database opened in a data module.

#include "core/registry.h"
#include "data/TDM.h"
#include "data/schema.h"

#include <QTemporaryDir>

struct BenchDatabase {
    QTemporaryDir dir;
    TDM dm;

    BenchDatabase() {
        qputenv("VELTRON_HOME", dir.path().toUtf8()); // settings and logs go with the database
        Registry registry;
        writeRegistryDefaults(registry);
        const QString path = dir.filePath(QStringLiteral("main.fdb"));
        schema::createMainDatabase(path, fb::Credentials{});
        dm.openMain(path, fb::Credentials{});
    }
};
