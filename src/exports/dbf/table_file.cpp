#include "exports/dbf/table_file.h"

#include "exports/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace dbf {

namespace {

// Header bytes of a dBase table that the code below reads or changes.
constexpr qint64 kFlagsByte = 28; // bit 0: a structural (.cdx) index belongs to the table
constexpr char kStructuralIndexFlag = 0x01;

// What the hooks below noted since the table last collected it. Every call into shapelib for a
// table happens on the thread that holds the table, so one record per thread is enough.
struct Noted {
    int errnum = 0;
    QString call;    // the first failed call
    QString library; // what shapelib said about it
};
thread_local Noted t_noted;

void note(const char* call) {
    const int errnum = errno;
    if (t_noted.call.isEmpty()) {
        t_noted.errnum = errnum;
        t_noted.call = QString::fromLatin1(call);
    }
}

FILE* fileOf(SAFile file) { return reinterpret_cast<FILE*>(file); }

SAFile hookOpen(const char* name, const char* access) {
    FILE* f = std::fopen(name, access);
    if (!f)
        note("open");
    return reinterpret_cast<SAFile>(f);
}

SAOffset hookRead(void* p, SAOffset size, SAOffset count, SAFile file) {
    const SAOffset n = std::fread(p, size, count, fileOf(file));
    if (n < count && std::ferror(fileOf(file)))
        note("read");
    return n;
}

SAOffset hookWrite(void* p, SAOffset size, SAOffset count, SAFile file) {
    const SAOffset n = std::fwrite(p, size, count, fileOf(file));
    if (n < count)
        note("write");
    return n;
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence) {
    const int r = std::fseek(fileOf(file), long(offset), whence);
    if (r != 0)
        note("seek");
    return SAOffset(r);
}

SAOffset hookTell(SAFile file) { return SAOffset(std::ftell(fileOf(file))); }

int hookFlush(SAFile file) {
    const int r = std::fflush(fileOf(file));
    if (r != 0)
        note("flush");
    return r;
}

// shapelib ignores what closing says; the data still buffered is written only now.
int hookClose(SAFile file) {
    const int r = std::fclose(fileOf(file));
    if (r != 0)
        note("close");
    return r;
}

// shapelib removes a code-page file that may not exist: not a failure.
int hookRemove(const char* name) { return std::remove(name); }

// Instead of printing to standard error, the library's words go with the failure they explain.
void hookError(const char* message) {
    if (!t_noted.library.isEmpty())
        t_noted.library += QStringLiteral("; ");
    t_noted.library += QString::fromUtf8(message);
}

double hookAtof(const char* text) { return std::atof(text); }

SAHooks* hooks() {
    static SAHooks h = [] {
        SAHooks s;
        SASetupDefaultHooks(&s);
        s.FOpen = hookOpen;
        s.FRead = hookRead;
        s.FWrite = hookWrite;
        s.FSeek = hookSeek;
        s.FTell = hookTell;
        s.FFlush = hookFlush;
        s.FClose = hookClose;
        s.Remove = hookRemove;
        s.Error = hookError;
        s.Atof = hookAtof;
        return s;
    }();
    return &h;
}

QString shown(const QString& path, const QString& shownAs) { return shownAs.isEmpty() ? path : shownAs; }

[[noreturn]] void failAt(const QString& path, const QString& detail) {
    throw ExportError(QStringLiteral("Не удалось записать таблицу %1").arg(QDir::toNativeSeparators(path)),
                      detail);
}

// The system's reason noted since the last reset, as a failure of `what` at `path`; the noted
// record is cleared.
TableFile::IoFailure takeNoted(const QString& path) {
    TableFile::IoFailure f;
    if (!t_noted.call.isEmpty()) {
        f.errnum = t_noted.errnum;
        f.detail = QStringLiteral("%1 of %2 failed").arg(t_noted.call, path);
        if (!t_noted.library.isEmpty())
            f.detail += QStringLiteral(" (") + t_noted.library + u')';
    }
    t_noted = {};
    return f;
}

QList<Field> fieldsOf(DBFHandle handle, const QString& path, bool onlyOurTypes) {
    QList<Field> fields;
    for (int i = 0; i < DBFGetFieldCount(handle); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle, i, name, &width, &decimals);
        const char type = DBFGetNativeFieldType(handle, i);
        if (onlyOurTypes && type != 'C' && type != 'N' && type != 'D' && type != 'L')
            throw ExportError(
                QStringLiteral("В таблице %1 поле %2 типа %3: такие поля программа не заполняет")
                    .arg(QDir::toNativeSeparators(path), QString::fromLatin1(name), QChar(type)),
                QStringLiteral("unsupported field type %1").arg(QChar(type)));
        fields.append({QString::fromLatin1(name), FieldType(type), width, decimals});
    }
    if (onlyOurTypes)
        checkFields(fields);
    return fields;
}

void dropStructuralIndexFlag(const QString& path, const QString& shownAs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(kFlagsByte))
        failAt(shown(path, shownAs), file.errorString());
    char flags = 0;
    if (!file.getChar(&flags))
        failAt(shown(path, shownAs), QStringLiteral("header too short"));
    if (!(flags & kStructuralIndexFlag))
        return;
    if (!file.seek(kFlagsByte) || !file.putChar(char(flags & ~kStructuralIndexFlag)))
        failAt(shown(path, shownAs), file.errorString());
}

} // namespace

TableFile::TableFile(DBFHandle handle, QString path, QString shownAs)
    : m_handle(handle), m_path(std::move(path)), m_shownAs(std::move(shownAs)) {}

TableFile::TableFile(TableFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_shownAs(std::move(other.m_shownAs)), m_fields(std::move(other.m_fields)),
      m_recordCount(other.m_recordCount), m_failure(std::move(other.m_failure)) {}

TableFile& TableFile::operator=(TableFile&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            DBFClose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_shownAs = std::move(other.m_shownAs);
        m_fields = std::move(other.m_fields);
        m_recordCount = other.m_recordCount;
        m_failure = std::move(other.m_failure);
    }
    return *this;
}

TableFile::~TableFile() {
    if (m_handle) {
        DBFClose(m_handle);
        t_noted = {}; // a table given up on: what failed on the way out concerns nobody
    }
}

void TableFile::fail(const QString& detail) const {
    failAt(shown(m_path, m_shownAs), detail);
}

void TableFile::failWriting() const {
    throw writeFailure(shown(m_path, m_shownAs), m_failure.errnum, m_failure.detail);
}

void TableFile::collectFailure() {
    IoFailure noted = takeNoted(m_path);
    if (m_failure.detail.isEmpty())
        m_failure = std::move(noted);
}

TableFile TableFile::create(const QString& path, const QList<Field>& fields, int languageDriver,
                            const QString& shownAs) {
    checkFields(fields);
    const QByteArray codePage = "LDID/" + QByteArray::number(languageDriver);
    t_noted = {};
    DBFHandle handle = DBFCreateLL(QFile::encodeName(path).constData(), codePage.constData(), hooks());
    if (!handle) {
        const IoFailure failure = takeNoted(path);
        throw writeFailure(shown(path, shownAs), failure.errnum,
                           failure.detail.isEmpty() ? QStringLiteral("таблица не создается") : failure.detail);
    }
    // What failed on the way to a table made is no failure of it.
    t_noted = {};
    TableFile table(handle, path, shownAs);
    for (const Field& field : fields) {
        // The native form keeps the type letter as given (DBFAddField knows no D fields).
        if (DBFAddNativeFieldType(handle, field.name.toLatin1().constData(), char(field.type), field.width,
                                  field.decimals) < 0)
            table.fail(QStringLiteral("DBFAddNativeFieldType failed for %1").arg(field.name));
    }
    table.collectFailure();
    table.m_fields = fields;
    return table;
}

TableFile TableFile::open(const QString& path, const QString& shownAs) {
    t_noted = {};
    DBFHandle handle = DBFOpenLL(QFile::encodeName(path).constData(), "rb+", hooks());
    if (!handle) {
        t_noted = {};
        throw ExportError(
            QStringLiteral("Не удалось открыть таблицу %1").arg(QDir::toNativeSeparators(shown(path, shownAs))),
            QStringLiteral("DBFOpen failed: not a dBase table or not readable"));
    }
    // The library also looks for an optional code-page file beside the table: not finding one is
    // no failure.
    t_noted = {};
    TableFile table(handle, path, shownAs);
    table.m_fields = fieldsOf(handle, shown(path, shownAs), true);
    table.m_recordCount = DBFGetRecordCount(handle);
    return table;
}

QList<Field> TableFile::fieldsIn(const QString& path) {
    t_noted = {};
    DBFHandle handle = DBFOpenLL(QFile::encodeName(path).constData(), "rb", hooks());
    if (!handle) {
        t_noted = {};
        throw ExportError(QStringLiteral("Не удалось открыть таблицу %1").arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("DBFOpen failed: not a dBase table or not readable"));
    }
    const QList<Field> fields = fieldsOf(handle, path, false);
    DBFClose(handle);
    t_noted = {};
    return fields;
}

int TableFile::languageDriver() const {
    return m_handle ? m_handle->iLanguageDriver : 0;
}

void TableFile::requireOpen() const {
    // A committed writer has closed its table; writing on would lose the records silently.
    if (!m_handle)
        fail(QStringLiteral("the table is closed"));
}

void TableFile::setHeaderDate(const QDate& date) {
    requireOpen();
    // The header keeps the year as a byte counted from 1900.
    if (!date.isValid() || date.year() < 1900 || date.year() > 1900 + 255)
        fail(QStringLiteral("header date %1 out of range").arg(date.toString(Qt::ISODate)));
    DBFSetLastModifiedDate(m_handle, date.year() - 1900, date.month(), date.day());
}

void TableFile::appendRecord(const QList<QByteArray>& values) {
    requireOpen();
    Q_ASSERT(values.size() == m_fields.size());
    // After a failed write the file is lost anyway; close() says why.
    if (!m_failure.detail.isEmpty()) {
        ++m_recordCount;
        return;
    }
    const int record = DBFGetRecordCount(m_handle);
    for (int i = 0; i < m_fields.size(); ++i) {
        // Exactly the field's width: shapelib copies a value this long as it is.
        Q_ASSERT(values[i].size() == m_fields[i].width && !values[i].contains('\0'));
        QByteArray bytes = values[i];
        if (!DBFWriteAttributeDirectly(m_handle, record, i, bytes.data())) {
            collectFailure();
            if (m_failure.detail.isEmpty())
                m_failure.detail = QStringLiteral("writing record %1 of %2 failed").arg(record).arg(m_path);
            ++m_recordCount;
            return;
        }
    }
    collectFailure();
    m_recordCount = record + 1;
}

void TableFile::close() {
    requireOpen();
    if (m_failure.detail.isEmpty()) {
        DBFUpdateHeader(m_handle);
        collectFailure();
    }
    const qint64 expected =
        qint64(m_handle->nHeaderLength) + qint64(m_handle->nRecordLength) * DBFGetRecordCount(m_handle);
    DBFClose(std::exchange(m_handle, nullptr));
    collectFailure();
    if (!m_failure.detail.isEmpty())
        failWriting();
    const qint64 written = QFileInfo(m_path).size();
    if (written < expected) {
        m_failure.detail = QStringLiteral("%1 bytes of %2 written to %3").arg(written).arg(expected).arg(m_path);
        failWriting();
    }
    dropStructuralIndexFlag(m_path, m_shownAs);
}

} // namespace dbf
