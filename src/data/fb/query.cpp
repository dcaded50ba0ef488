/*
 * Runs SQL through Firebird's statement interface and turns result rows into vectors of Values. A
 * Query points at an Attachment and a Transaction it does not own; prepare keeps one statement,
 * reused while the SQL text and connection handle stay the same, and notes each output column's
 * place in the row buffer. run builds an input message typed by the bound values, then opens a
 * cursor for selects or executes and holds any RETURNING row as pending. next fetches into the
 * shared buffer and readRow decodes it into m_row. Call bindTo first; read value or field only
 * after next returned true.
 */
#include "data/fb/query.h"

#include "data/fb/api.h"
#include "data/fb/attachment.h"
#include "data/fb/request_count.h"
#include "data/fb/transaction.h"

#include <cmath>
#include <cstring>

namespace fb {

using namespace Firebird;
using detail::guarded;
using detail::util;

namespace {

// Statements are prepared in dialect 1, the dialect Attachment::create gives new databases.
constexpr unsigned kSqlDialect = 1;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetOctets = 1;

// Firebird marks a nullable column by adding 1 to its type code; clearing the low bit lets
// SQL_VARYING and SQL_VARYING + 1 take the same case.
unsigned baseType(unsigned type) { return type & ~1u; }

template <class T> void release(T*& ptr) {
    if (ptr) {
        ptr->release();
        ptr = nullptr;
    }
}

// Scaled integers hold raw * 10^scale with a negative scale: raw 12345 at scale -2 gives 123.45.
double scaled(qint64 raw, int scale) { return static_cast<double>(raw) * std::pow(10.0, scale); }

// OCTETS bytes become one character each through Latin-1; every other set is read as UTF-8, the
// connection's character set.
QString decodeText(const char* data, unsigned length, unsigned charset) {
    if (charset == kCharsetOctets)
        return QString::fromLatin1(data, static_cast<int>(length));
    return QString::fromUtf8(data, static_cast<int>(length));
}

// CHAR values arrive padded with spaces to the column width; only trailing spaces are cut, leading
// spaces and other whitespace stay.
QString rightTrimmed(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

// Firebird counts time fractions in ten-thousandths of a second, so dividing by 10 gives
// milliseconds: 12345 becomes 1234 ms.
QDateTime decodeTimestamp(ISC_DATE date, ISC_TIME time) {
    unsigned y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
    util()->decodeDate(date, &y, &m, &d);
    util()->decodeTime(time, &h, &mi, &s, &frac);
    return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)));
}

} // namespace

// Case-insensitive linear search; the first matching name wins, and -1 means no such column.
int Table::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Where a column of the output message lies and how to read it; read once per prepared
// statement, since asking the metadata for every value of every row costs more than the
// values themselves.
struct OutColumn {
    unsigned type = 0;
    unsigned offset = 0;
    // Offset of the 16-bit null indicator in the output buffer; non-zero means the value is NULL.
    unsigned nullOffset = 0;
    // For CHAR the padded width that is decoded whole; for VARCHAR the room, the actual length
    // being in the first two bytes.
    unsigned length = 0;
    unsigned charset = 0;
    // Power of ten applied to integer types; zero means a plain integer.
    int scale = 0;
};

struct Query::Impl {
    IStatement* statement = nullptr;
    std::vector<OutColumn> columns;
    IMessageMetadata* inMeta = nullptr;  // as described by the server
    IMessageMetadata* outMeta = nullptr;
    IResultSet* cursor = nullptr;
    // One row's worth of output, refilled by every fetch and by an execute with RETURNING.
    std::vector<unsigned char> outBuffer;
    // Key of the prepared statement: prepare reuses it only when both the text and the attachment
    // handle match.
    QString preparedSql;
    IAttachment* preparedOn = nullptr;

    // The member is cleared first so a failing close is never retried; on failure the result set
    // is released instead, as Attachment::close does with its handle.
    void closeCursor() {
        if (!cursor)
            return;
        IResultSet* c = cursor;
        cursor = nullptr;
        try {
            guarded([&](ThrowStatusWrapper* st) { c->close(st); });
        } catch (const DbError&) {
            c->release();
        }
    }

    // Frees in dependency order, cursor first and statement last, and resets the cache key so the
    // next prepare starts afresh.
    void freeStatement() {
        closeCursor();
        release(inMeta);
        release(outMeta);
        if (statement) {
            IStatement* s = statement;
            statement = nullptr;
            try {
                guarded([&](ThrowStatusWrapper* st) { s->free(st); });
            } catch (const DbError&) {
                s->release();
            }
        }
        columns.clear();
        preparedSql.clear();
        preparedOn = nullptr;
    }

    ~Impl() { freeStatement(); }
};

// The state sits behind a unique pointer; a moved-from Query holds none and may only be destroyed
// or assigned to.
Query::Query() : m_impl(std::make_unique<Impl>()) {}
Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

// The old statement belongs to the old connection, so it is freed; only pointers are kept, so both
// objects must outlive later calls.
void Query::bindTo(Attachment& attachment, Transaction& transaction) {
    close();
    m_impl->freeStatement();
    m_attachment = &attachment;
    m_transaction = &transaction;
}

// Open while a cursor is live, a row is current, or an executed statement's RETURNING row waits
// for next.
bool Query::isOpen() const { return m_impl->cursor != nullptr || m_atRow || m_pendingRow; }

// Keeps the prepared statement for reuse; clearing m_row and m_atRow makes value throw until the
// next row.
void Query::close() {
    m_impl->closeCursor();
    m_atRow = false;
    m_pendingRow = false;
    m_row.clear();
}

void Query::prepare(const QString& sql) {
    if (!m_attachment || !m_attachment->isOpen())
        throw DbError(QStringLiteral("database is not open"), sql);
    if (!m_transaction || !m_transaction->isActive())
        throw DbError(QStringLiteral("transaction is not active"), sql);
    // The same SQL twice on one connection prepares once; the same SQL after reconnecting sees a
    // different handle and prepares again.
    if (m_impl->statement && m_impl->preparedSql == sql && m_impl->preparedOn == m_attachment->handle())
        return;
    m_impl->freeStatement();
    const QByteArray text = sql.toUtf8();
    guarded(
        [&](ThrowStatusWrapper* st) {
            m_impl->statement =
                m_attachment->handle()->prepare(st, m_transaction->handle(), text.size(), text.constData(),
                                                kSqlDialect, IStatement::PREPARE_PREFETCH_METADATA);
            m_impl->inMeta = m_impl->statement->getInputMetadata(st);
            m_impl->outMeta = m_impl->statement->getOutputMetadata(st);
            const unsigned count = m_impl->outMeta->getCount(st);
            m_names.clear();
            m_index.clear();
            IMessageMetadata* meta = m_impl->outMeta;
            m_impl->columns.assign(count, OutColumn());
            for (unsigned i = 0; i < count; ++i) {
                // Read once here so readRow needs no metadata calls per value.
                m_impl->columns[i] = {meta->getType(st, i),    meta->getOffset(st, i), meta->getNullOffset(st, i),
                                      meta->getLength(st, i),  meta->getCharSet(st, i), meta->getScale(st, i)};
                // Names are upper-cased so field and hasField match in any case.
                const QString name = QString::fromUtf8(m_impl->outMeta->getAlias(st, i)).toUpper();
                // m_names keeps duplicates, so fetchAll's column list lines up with row positions.
                m_names << name;
                if (!m_index.contains(name)) // the first of equal names wins, as "a.*, s.*" needs
                    m_index.insert(name, int(i));
            }
            // Zero-filled buffer of the full message length, reused for each row.
            m_impl->outBuffer.assign(m_impl->outMeta->getMessageLength(st), 0);
        },
        sql);
    // The cache key is set only after the whole prepare succeeded.
    m_impl->preparedSql = sql;
    m_impl->preparedOn = m_attachment->handle();
}

namespace {

// Builds the input message: each parameter takes the type of the value bound to it and the
// server converts to the column's type, so texts, numbers and dates can be bound anywhere.
struct InputMessage {
    // The rebuilt metadata; stays null when the statement takes no parameters.
    IMessageMetadata* meta = nullptr;
    std::vector<unsigned char> buffer;
    ~InputMessage() { release(meta); }

    void build(ThrowStatusWrapper* st, IMessageMetadata* described, const Params& params) {
        const unsigned count = described->getCount(st);
        // A parameter count mismatch throws before anything is bound.
        if (params.size() != count)
            throw DbError(QStringLiteral("statement expects %1 parameters, %2 given").arg(count).arg(params.size()));
        if (count == 0)
            return;
        std::vector<QByteArray> texts(count);
        IMetadataBuilder* builder = described->getBuilder(st);
        try {
            for (unsigned i = 0; i < count; ++i) {
                const Value& v = params[i];
                if (v.isNull())
                    continue; // keeps the described type; only the NULL flag is set
                // Integers within 32 bits go as INTEGER; 3000000000 exceeds INT32_MAX and goes,
                // with doubles, as DOUBLE PRECISION.
                if (v.isInt() && v.toInt() >= INT32_MIN && v.toInt() <= INT32_MAX) {
                    builder->setType(st, i, SQL_LONG + 1);
                    builder->setLength(st, i, sizeof(ISC_LONG));
                    builder->setScale(st, i, 0);
                } else if (v.isInt() || v.isDouble()) {
                    builder->setType(st, i, SQL_DOUBLE + 1);
                    builder->setLength(st, i, sizeof(double));
                    builder->setScale(st, i, 0);
                } else if (v.isDateTime()) {
                    builder->setType(st, i, SQL_TIMESTAMP + 1);
                    builder->setLength(st, i, sizeof(ISC_TIMESTAMP));
                } else {
                    // The UTF-8 bytes are kept in texts so the second loop copies exactly the
                    // length declared here; an empty text declares one byte and is sent with
                    // actual length 0.
                    texts[i] = v.toString().toUtf8();
                    builder->setType(st, i, SQL_VARYING + 1);
                    builder->setLength(st, i, std::max<unsigned>(1, unsigned(texts[i].size())));
                    // Sent as UTF-8, so the server transliterates into the column's set; a
                    // character missing there fails in a way DbError::unstorableText explains.
                    builder->setCharSet(st, i, kCharsetUtf8);
                    builder->setSubType(st, i, 0);
                    builder->setScale(st, i, 0);
                }
            }
            // The builder is released on both paths; the metadata it made lives as long as the
            // InputMessage.
            meta = builder->getMetadata(st);
        } catch (...) {
            builder->release();
            throw;
        }
        builder->release();

        // Offsets now come from the rebuilt metadata, not the described one.
        buffer.assign(meta->getMessageLength(st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = params[i];
            unsigned char* data = buffer.data() + meta->getOffset(st, i);
            // A 16-bit flag, -1 for NULL and 0 for a value.
            auto* nullFlag = reinterpret_cast<short*>(buffer.data() + meta->getNullOffset(st, i));
            *nullFlag = v.isNull() ? -1 : 0;
            if (v.isNull())
                continue;
            // Switches on the type chosen above; default is the VARYING case.
            switch (baseType(meta->getType(st, i))) {
            case SQL_LONG: {
                const ISC_LONG n = static_cast<ISC_LONG>(v.toInt());
                std::memcpy(data, &n, sizeof n);
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(data, &d, sizeof d);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime t = v.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = util()->encodeDate(t.date().year(), t.date().month(), t.date().day());
                ts.timestamp_time = util()->encodeTime(t.time().hour(), t.time().minute(), t.time().second(),
                                                       t.time().msec() * 10);
                std::memcpy(data, &ts, sizeof ts);
                break;
            }
            // VARCHAR layout: a two-byte length, then the bytes; "abc" is written as 3 followed by
            // three bytes.
            default: {
                const QByteArray& text = texts[i];
                const unsigned short length = static_cast<unsigned short>(text.size());
                std::memcpy(data, &length, sizeof length);
                std::memcpy(data + sizeof length, text.constData(), text.size());
            }
            }
        }
    }
};

} // namespace

// Closes any previous result, counts the request, prepares (or reuses) the statement, then binds
// and runs inside one guarded call so errors carry the SQL.
void Query::run(const QString& sql, const Params& params, bool wantCursor) {
    close();
    m_sql = sql;
    m_affected = 0;
    detail::countRequest();
    prepare(sql);
    Impl& impl = *m_impl;
    guarded(
        [&](ThrowStatusWrapper* st) {
            InputMessage input;
            input.build(st, impl.inMeta, params);
            // With no parameters the described metadata and a null buffer are passed.
            IMessageMetadata* inMeta = input.meta ? input.meta : impl.inMeta;
            void* inBuffer = input.buffer.empty() ? nullptr : input.buffer.data();
            const unsigned type = impl.statement->getType(st);
            const bool hasCursor = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
            if (hasCursor) {
                // execute refuses a select before any cursor is opened.
                if (!wantCursor)
                    throw DbError(QStringLiteral("a query with a result cannot be executed"));
                impl.cursor = impl.statement->openCursor(st, m_transaction->handle(), inMeta, inBuffer,
                                                          impl.outMeta, 0);
                return;
            }
            // A non-select with output columns, such as INSERT ... RETURNING, writes its single
            // row into outBuffer.
            const bool hasOutput = !impl.outBuffer.empty() && impl.outMeta->getCount(st) > 0;
            impl.statement->execute(st, m_transaction->handle(), inMeta, inBuffer, hasOutput ? impl.outMeta : nullptr,
                                    hasOutput ? impl.outBuffer.data() : nullptr);
            m_affected = impl.statement->getAffectedRecords(st);
            // Only open keeps that row: it is decoded now and marked pending so the first next
            // returns it; execute drops it.
            if (hasOutput && wantCursor) {
                readRow();
                m_pendingRow = true;
            }
        },
        sql);
}

void Query::open(const QString& sql, const Params& params) { run(sql, params, true); }

void Query::execute(const QString& sql, const Params& params) {
    run(sql, params, false);
    // Discards any pending row and the decoded values; the statement stays prepared.
    close();
}

bool Query::next() {
    Impl& impl = *m_impl;
    if (!impl.cursor) {
        // An executed statement with output (RETURNING) has exactly one row, already read.
        m_atRow = m_pendingRow;
        m_pendingRow = false;
        return m_atRow;
    }
    // Any status but RESULT_OK, including the end of data, closes the cursor and ends the loop,
    // after which isOpen turns false.
    const int status = guarded([&](ThrowStatusWrapper* st) { return impl.cursor->fetchNext(st, impl.outBuffer.data()); },
                               m_sql);
    if (status != IStatus::RESULT_OK) {
        impl.closeCursor();
        m_atRow = false;
        return false;
    }
    readRow();
    m_atRow = true;
    return true;
}

// Rebuilds m_row from outBuffer; NULL columns stay default Values. Inside guarded, so a failed
// blob read carries the SQL.
void Query::readRow() {
    Impl& impl = *m_impl;
    guarded(
        [&](ThrowStatusWrapper* st) {
            const unsigned count = unsigned(impl.columns.size());
            m_row.assign(count, Value());
            const unsigned char* buffer = impl.outBuffer.data();
            for (unsigned i = 0; i < count; ++i) {
                const OutColumn& column = impl.columns[i];
                if (*reinterpret_cast<const short*>(buffer + column.nullOffset))
                    continue;
                const unsigned char* data = buffer + column.offset;
                const int scale = column.scale;
                const unsigned charset = column.charset;
                Value& out = m_row[i];
                switch (baseType(column.type)) {
                case SQL_TEXT:
                    out = rightTrimmed(decodeText(reinterpret_cast<const char*>(data), column.length, charset));
                    break;
                case SQL_VARYING: {
                    unsigned short length = 0;
                    std::memcpy(&length, data, sizeof length);
                    out = decodeText(reinterpret_cast<const char*>(data + sizeof length), length, charset);
                    break;
                }
                case SQL_SHORT: {
                    short n;
                    std::memcpy(&n, data, sizeof n);
                    // A non-zero scale turns the integer into a double; unscaled SHORT gives int,
                    // LONG and INT64 give qint64.
                    out = scale ? Value(scaled(n, scale)) : Value(int(n));
                    break;
                }
                case SQL_LONG: {
                    ISC_LONG n;
                    std::memcpy(&n, data, sizeof n);
                    out = scale ? Value(scaled(n, scale)) : Value(qint64(n));
                    break;
                }
                case SQL_INT64: {
                    ISC_INT64 n;
                    std::memcpy(&n, data, sizeof n);
                    out = scale ? Value(scaled(n, scale)) : Value(qint64(n));
                    break;
                }
                case SQL_FLOAT: {
                    float f;
                    std::memcpy(&f, data, sizeof f);
                    out = double(f);
                    break;
                }
                case SQL_DOUBLE:
                case SQL_D_FLOAT: {
                    double d;
                    std::memcpy(&d, data, sizeof d);
                    out = d;
                    break;
                }
                case SQL_TIMESTAMP: {
                    ISC_TIMESTAMP ts;
                    std::memcpy(&ts, data, sizeof ts);
                    out = decodeTimestamp(ts.timestamp_date, ts.timestamp_time);
                    break;
                }
                case SQL_TYPE_DATE: {
                    ISC_DATE d;
                    std::memcpy(&d, data, sizeof d);
                    // A DATE becomes midnight of that day; a TIME is placed on 1900-01-01.
                    out = decodeTimestamp(d, 0);
                    break;
                }
                case SQL_TYPE_TIME: {
                    ISC_TIME t;
                    std::memcpy(&t, data, sizeof t);
                    out = decodeTimestamp(util()->encodeDate(1900, 1, 1), t);
                    break;
                }
                case SQL_BOOLEAN:
                    // BOOLEAN becomes the integer 1 or 0.
                    out = int(*data ? 1 : 0);
                    break;
                // The whole blob is read in 8 KiB pieces; RESULT_SEGMENT means a segment larger
                // than the chunk continues, any other result stops the loop. The bytes are decoded
                // like text by the column's character set.
                case SQL_BLOB: {
                    ISC_QUAD id;
                    std::memcpy(&id, data, sizeof id);
                    IBlob* blob = m_attachment->handle()->openBlob(st, m_transaction->handle(), &id, 0, nullptr);
                    QByteArray bytes;
                    char chunk[8192];
                    unsigned got = 0;
                    for (;;) {
                        const int r = blob->getSegment(st, sizeof chunk, chunk, &got);
                        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                            break;
                        bytes.append(chunk, got);
                    }
                    blob->close(st);
                    out = decodeText(bytes.constData(), unsigned(bytes.size()), charset);
                    break;
                }
                default:
                    // Any other column type fails the whole row.
                    throw DbError(QStringLiteral("unsupported column type %1").arg(column.type));
                }
            }
        },
        m_sql);
}

bool Query::hasField(const QString& name) const { return m_index.contains(name.toUpper()); }

// Throws unless a row is current and the index is in range; the reference is valid only until the
// next fetch.
const Value& Query::value(int index) const {
    if (!m_atRow || index < 0 || index >= int(m_row.size()))
        throw DbError(QStringLiteral("no value at column %1").arg(index), m_sql);
    return m_row[size_t(index)];
}

const Value& Query::field(const QString& name) const {
    const auto it = m_index.constFind(name.toUpper());
    if (it == m_index.constEnd())
        throw DbError(QStringLiteral("column %1 not found").arg(name), m_sql);
    // With equal names this gives the first such column.
    return value(*it);
}

// Reads every row, including an executed statement's RETURNING row, and closes the cursor
// afterwards.
Table Query::fetchAll(const QString& sql, const Params& params) {
    open(sql, params);
    Table table;
    table.columns = m_names;
    while (next())
        table.rows.push_back(std::move(m_row)); // the next row refills it
    close();
    return table;
}

// All rows are still fetched; the result is the first column of the first row, or a default Value
// when there are no rows or columns.
Value Query::scalar(const QString& sql, const Params& params) {
    Table table = fetchAll(sql, params);
    if (table.rows.empty() || table.rows.front().empty())
        return {};
    return table.rows.front().front();
}

} // namespace fb
