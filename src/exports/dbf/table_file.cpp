#include "exports/dbf/table_file.h"

#include "exports/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dbf {

namespace {

// Header bytes of a dBase table that the code below reads or changes.
constexpr qint64 kFlagsByte = 28; // bit 0: a structural (.cdx) index belongs to the table
constexpr char kStructuralIndexFlag = 0x01;

[[noreturn]] void failAt(const QString& path, const QString& detail) {
    throw ExportError(QStringLiteral("Не удалось записать таблицу %1").arg(QDir::toNativeSeparators(path)),
                      detail);
}

QList<Field> fieldsOf(DBFHandle handle, const QString& path) {
    QList<Field> fields;
    for (int i = 0; i < DBFGetFieldCount(handle); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle, i, name, &width, &decimals);
        const char type = DBFGetNativeFieldType(handle, i);
        if (type != 'C' && type != 'N' && type != 'D' && type != 'L')
            throw ExportError(
                QStringLiteral("В таблице %1 поле %2 типа %3: такие поля программа не заполняет")
                    .arg(QDir::toNativeSeparators(path), QString::fromLatin1(name), QChar(type)),
                QStringLiteral("unsupported field type %1").arg(QChar(type)));
        fields.append({QString::fromLatin1(name), FieldType(type), width, decimals});
    }
    checkFields(fields);
    return fields;
}

void dropStructuralIndexFlag(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(kFlagsByte))
        failAt(path, file.errorString());
    char flags = 0;
    if (!file.getChar(&flags))
        failAt(path, QStringLiteral("header too short"));
    if (!(flags & kStructuralIndexFlag))
        return;
    if (!file.seek(kFlagsByte) || !file.putChar(char(flags & ~kStructuralIndexFlag)))
        failAt(path, file.errorString());
}

} // namespace

TableFile::TableFile(DBFHandle handle, QString path) : m_handle(handle), m_path(std::move(path)) {}

TableFile::TableFile(TableFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_fields(std::move(other.m_fields)), m_recordCount(other.m_recordCount) {}

TableFile& TableFile::operator=(TableFile&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            DBFClose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_fields = std::move(other.m_fields);
        m_recordCount = other.m_recordCount;
    }
    return *this;
}

TableFile::~TableFile() {
    if (m_handle)
        DBFClose(m_handle);
}

void TableFile::fail(const QString& detail) const {
    failAt(m_path, detail);
}

TableFile TableFile::create(const QString& path, const QList<Field>& fields, int languageDriver) {
    checkFields(fields);
    const QByteArray codePage = "LDID/" + QByteArray::number(languageDriver);
    DBFHandle handle = DBFCreateEx(QFile::encodeName(path).constData(), codePage.constData());
    if (!handle)
        failAt(path, QStringLiteral("DBFCreateEx failed"));
    TableFile table(handle, path);
    for (const Field& field : fields) {
        // The native form keeps the type letter as given (DBFAddField knows no D fields).
        if (DBFAddNativeFieldType(handle, field.name.toLatin1().constData(), char(field.type), field.width,
                                  field.decimals) < 0)
            table.fail(QStringLiteral("DBFAddNativeFieldType failed for %1").arg(field.name));
    }
    table.m_fields = fields;
    return table;
}

TableFile TableFile::open(const QString& path) {
    DBFHandle handle = DBFOpen(QFile::encodeName(path).constData(), "rb+");
    if (!handle)
        throw ExportError(QStringLiteral("Не удалось открыть таблицу %1").arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("DBFOpen failed: not a dBase table or not readable"));
    TableFile table(handle, path);
    table.m_fields = fieldsOf(handle, path);
    table.m_recordCount = DBFGetRecordCount(handle);
    return table;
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
    const int record = DBFGetRecordCount(m_handle);
    for (int i = 0; i < m_fields.size(); ++i) {
        // Exactly the field's width: shapelib copies a value this long as it is.
        Q_ASSERT(values[i].size() == m_fields[i].width && !values[i].contains('\0'));
        QByteArray bytes = values[i];
        if (!DBFWriteAttributeDirectly(m_handle, record, i, bytes.data()))
            fail(QStringLiteral("DBFWriteAttributeDirectly failed at record %1 field %2").arg(record).arg(i));
    }
    m_recordCount = record + 1;
}

void TableFile::close() {
    requireOpen();
    DBFUpdateHeader(m_handle);
    const qint64 expected =
        qint64(m_handle->nHeaderLength) + qint64(m_handle->nRecordLength) * DBFGetRecordCount(m_handle);
    DBFClose(std::exchange(m_handle, nullptr));
    const qint64 written = QFileInfo(m_path).size();
    if (written < expected)
        fail(QStringLiteral("%1 bytes written of %2").arg(written).arg(expected));
    dropStructuralIndexFlag(m_path);
}

} // namespace dbf
