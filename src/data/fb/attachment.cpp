#include "data/fb/attachment.h"

#include "data/fb/api.h"
#include "data/fb/db_error.h"

#include <QFile>

namespace fb {

using namespace Firebird;
using detail::guarded;
using detail::master;
using detail::util;

namespace {

QByteArray encodedPath(const QString& path) {
    // A server path is sent as it is; a local one in the file system's encoding.
    if (isServerPath(path))
        return path.toUtf8();
    // Firebird reads a ':' anywhere in a location as the end of a host name (its engine too,
    // even behind a link): such a file can only be refused, in words that name the cause
    // rather than a host that does not exist.
    if (path.contains(u':'))
        throw DbError(QStringLiteral("the database file %1 is on this machine, but its path holds ':', which "
                                     "Firebird takes for a server's address: rename the file or its folder")
                          .arg(path));
    return QFile::encodeName(path);
}

template <class Open>
IAttachment* withDpb(const Credentials& credentials, bool creating, Open&& open) {
    return guarded([&](ThrowStatusWrapper* st) {
        IXpbBuilder* dpb = util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(st, isc_dpb_user_name, credentials.user.toUtf8().constData());
        if (!credentials.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, credentials.password.toUtf8().constData());
        dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
        if (creating) {
            dpb->insertInt(st, isc_dpb_sql_dialect, 1);
            dpb->insertString(st, isc_dpb_set_db_charset, "WIN1251");
            dpb->insertInt(st, isc_dpb_page_size, 8192);
        }
        IAttachment* result = nullptr;
        try {
            result = open(st, dpb->getBufferLength(st), dpb->getBuffer(st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        return result;
    });
}

} // namespace

Attachment::~Attachment() { close(); }

Attachment::Attachment(Attachment&& other) noexcept : m_handle(other.m_handle), m_path(other.m_path) {
    other.m_handle = nullptr;
}

Attachment& Attachment::operator=(Attachment&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_path = other.m_path;
        other.m_handle = nullptr;
    }
    return *this;
}

Attachment Attachment::create(const QString& path, const Credentials& credentials) {
    const QByteArray file = encodedPath(path);
    Attachment result;
    result.m_handle = withDpb(credentials, true, [&](ThrowStatusWrapper* st, unsigned length, const unsigned char* dpb) {
        return master()->getDispatcher()->createDatabase(st, file.constData(), length, dpb);
    });
    result.m_path = path;
    return result;
}

Attachment Attachment::open(const QString& path, const Credentials& credentials) {
    const QByteArray file = encodedPath(path);
    Attachment result;
    result.m_handle = withDpb(credentials, false, [&](ThrowStatusWrapper* st, unsigned length, const unsigned char* dpb) {
        return master()->getDispatcher()->attachDatabase(st, file.constData(), length, dpb);
    });
    result.m_path = path;
    return result;
}

void Attachment::close() {
    if (!m_handle)
        return;
    IAttachment* handle = m_handle;
    m_handle = nullptr;
    try {
        guarded([&](ThrowStatusWrapper* st) { handle->detach(st); });
    } catch (const DbError&) {
        // Detaching with work still open fails; the handle is dropped all the same and the
        // server rolls the work back.
        handle->release();
    }
}

} // namespace fb
