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

// The system's reason for a failed call (an errno value) in the clerk's words: a full disk or an
// exhausted quota is said as such, any other reason as the system words it. Empty for 0.
QString systemReasonText(int errnum);

// A file that the system would not let be written (a full disk, a device error, no permission):
// the message names the file the clerk knows (`target`, never the temporary it was written
// under) and the system's reason; `detail` (the failed call, the temporary) goes to the error log
// with it, which this function writes as it makes the error. Not the fault of any value written,
// so callers never attribute it to the record they were writing.
ExportError writeFailure(const QString& target, int errnum, const QString& detail);
