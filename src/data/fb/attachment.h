#pragma once

#include "core/db_settings.h"

#include <QString>

namespace Firebird {
class IAttachment;
}

namespace fb {

using Credentials = DbCredentials;

// One connection to a database. A plain path opens the file with the embedded engine (one
// process at a time); "host:path" or "host/port:path" goes through a Firebird server.
// Every connection speaks UTF-8 to the server whatever the database character set is.
class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(Attachment&& other) noexcept;
    Attachment& operator=(Attachment&& other) noexcept;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // A new dialect-1 database with the WIN1251 character set and 8 KiB pages.
    static Attachment create(const QString& path, const Credentials& credentials);
    static Attachment open(const QString& path, const Credentials& credentials);

    bool isOpen() const { return m_handle != nullptr; }
    QString path() const { return m_path; }
    void close();

    Firebird::IAttachment* handle() const { return m_handle; }

private:
    Firebird::IAttachment* m_handle = nullptr;
    QString m_path;
};

} // namespace fb
