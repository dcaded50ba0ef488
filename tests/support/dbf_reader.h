#pragma once

// The tables the DBF layer writes, read back by dbfread (read_dbf.py) through Debian's own Python:
// the `python3` first on the PATH may be another interpreter that lacks Debian's modules.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace dbfread {

struct Table {
    QJsonObject json;

    int ldid() const { return json[u"ldid"].toInt(); }
    QString encoding() const { return json[u"encoding"].toString(); }
    int count() const { return json[u"count"].toInt(); }
    QJsonArray fields() const { return json[u"fields"].toArray(); }
    QStringList fieldNames() const {
        QStringList names;
        for (const auto& f : fields())
            names.append(f.toObject()[u"name"].toString());
        return names;
    }
    QJsonObject record(int i) const { return json[u"records"].toArray()[i].toObject(); }
    QString raw(int i, const QString& field) const {
        return json[u"raw"].toArray()[i].toObject()[field].toString();
    }
};

// Fails the test (and returns an empty table) when dbfread cannot read the file.
inline Table read(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELTRON_TESTS_DIR "/support/read_dbf.py"), path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return {QJsonDocument::fromJson(out).object()};
}

// The file's bytes, read directly: the header as it stands, without any reader's interpretation.
inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the folder holds: a temporary left behind shows up here.
inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace dbfread
