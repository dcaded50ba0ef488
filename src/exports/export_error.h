#pragma once

#include <QString>

#include <exception>

// Why an export wrote nothing: `message()` is what the clerk reads (Russian, names the field and
// the value that stopped the export); `detail()` is for the error log (paths, the failed call,
// the system's reason) and is never shown as the only explanation.
class ExportError : public std::exception {
public:
    explicit ExportError(QString message, QString detail = {});

    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }
    // Both, for logs and test output.
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_what;
};

// What the clerk reads when an output file could not be written or put in place.
QString cannotWriteFileText(const QString& target);
