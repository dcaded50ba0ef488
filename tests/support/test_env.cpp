/*
 * Isolates tests: TempHome points VELTRON_HOME at a temporary folder for its lifetime, and a
 * file-scope server name decides whether databases are opened directly or through a server. Main
 * and demo databases are built once per process and copied to each caller's path. TestDb chains
 * these: home, copied database, data module opened, scripted dialogs installed.
 */
#include "test_env.h"

#include "cli/cli.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

TempHome::TempHome() {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // Whether the variable existed is kept apart from its value, so the destructor can unset it
    // instead of setting it to empty.
    m_hadPrevious = qEnvironmentVariableIsSet("VELTRON_HOME");
    m_previous = qgetenv("VELTRON_HOME");
    qputenv("VELTRON_HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome() {
    if (m_hadPrevious)
        qputenv("VELTRON_HOME", m_previous);
    else
        qunsetenv("VELTRON_HOME");
}

namespace {
QString g_server;
}

void useServerForDatabases(const QString& server) { g_server = server; }
bool usingServer() { return !g_server.isEmpty(); }
// With server "localhost/3050" and path /tmp/h/main.fdb the name is
// "localhost/3050:/tmp/h/main.fdb"; with no server the path is returned as is.
QString testDatabase(const QString& localPath) { return usingServer() ? g_server + u':' + localPath : localPath; }

fb::Credentials testCredentials() {
    fb::Credentials c;
    c.user = QStringLiteral("SYSDBA");
    if (usingServer()) {
        c.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
        c.password = qEnvironmentVariable("ISC_PASSWORD");
    }
    return c;
}

QString freshMainDatabase(const QString& targetPath) {
    // An empty master path means nothing is built yet, so the schema runs only on the first call;
    // the static folder keeps the master until the program ends.
    static QTemporaryDir cacheDir;
    static QString master;
    if (master.isEmpty()) {
        const QString path = cacheDir.path() + QStringLiteral("/master.fdb");
        schema::createMainDatabase(path, fb::Credentials());
        master = path;
    }
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    // An earlier file is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(targetPath);
    if (!QFile::copy(master, targetPath))
        throw std::runtime_error("cannot copy the test database");
    QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return targetPath;
}

TestDb::TestDb() : m_previousDialogs(Dialogs::install(&m_dialogs)) {
    m_path = freshMainDatabase(m_home.file(QStringLiteral("main.fdb")));
    m_dm.openMain(testDatabase(m_path), testCredentials());
}

TestDb::~TestDb() {
    m_dm.closeMain();
    Dialogs::install(m_previousDialogs);
}

void copyDemoDatabase(const QString& targetPath) {
    static QTemporaryDir cache;
    static QString master;
    if (master.isEmpty()) {
        const QString path = cache.path() + QStringLiteral("/demo.fdb");
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // master is set only after both commands succeed, so a failed build throws with their
        // error output and the next call tries again.
        if (runCli({QStringLiteral("create-db"), QStringLiteral("--main"), path}, out, err) != 0 ||
            runCli({QStringLiteral("demo"), QStringLiteral("--main"), path, QStringLiteral("--employees"),
                    QStringLiteral("24"), QStringLiteral("--year"), QStringLiteral("2012")},
                   out, err) != 0)
            throw std::runtime_error(errText.toStdString());
        master = path;
    }
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    QFile::remove(targetPath);
    if (!QFile::copy(master, targetPath))
        throw std::runtime_error("cannot copy the demo database");
    QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
