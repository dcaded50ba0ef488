#include "exports/dbf/writer.h"

#include "exports/dbf/table_file.h"
#include "exports/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>

namespace dbf {

struct Writer::State {
    State(exports::FolderLock held, QString target, QString temporary, TableFile table, CodePage codePage)
        : held(std::move(held)), target(std::move(target)), temporary(std::move(temporary)),
          table(std::move(table)), codePage(codePage) {}

    exports::FolderLock held; // from the temporary's creation until it is moved or removed
    QString target;
    QString temporary;
    TableFile table;
    CodePage codePage;
    QDate headerDate = QDate::currentDate();
    LongTexts longTexts = LongTexts::Refuse;
    QHash<QString, LongTexts> longTextsOf; // by field name in capitals, over `longTexts`
    QStringList warnings;
    bool done = false; // moved into place, or handed to the move that removes the temporary

    ~State() {
        if (done)
            return;
        table = {};
        exports::discardFile(temporary);
    }
};

namespace {

// The table's folder, held for the whole write: a killed writer's half-done move there is
// finished first, and nobody else moves files there meanwhile.
exports::FolderLock holdFolderOf(const QString& path) {
    return exports::FolderLock(QFileInfo(path).absolutePath());
}

void checkTarget(const QString& path) {
    if (QFileInfo(path).suffix().compare(u"dbf", Qt::CaseInsensitive) != 0)
        throw ExportError(
            QStringLiteral("Имя таблицы DBF %1 без расширения .dbf").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("target must end in .dbf"));
}

// The table at `target` copied under a new temporary name, for reading or extending it without
// touching it.
QString copyBeside(const QString& target) {
    QFile source(target);
    if (!source.open(QIODevice::ReadOnly))
        throw ExportError(
            QStringLiteral("Не удалось открыть таблицу %1").arg(QDir::toNativeSeparators(target)),
            source.errorString());
    const QString temporary = exports::reserveTemporaryBeside(target, QStringLiteral("dbf"));
    QFile copy(temporary);
    errno = 0;
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        copy.write(source.readAll()) != source.size() || !copy.flush()) {
        const int reason = errno;
        const QString detail = QStringLiteral("cannot copy %1 to %2: %3").arg(target, temporary, copy.errorString());
        copy.close();
        exports::discardFile(temporary);
        throw writeFailure(target, reason, detail);
    }
    return temporary;
}

// Opens what shapelib opens; the temporary goes when the table cannot be used.
template <class Open> TableFile openOrDiscard(const QString& temporary, Open open) {
    try {
        return open();
    } catch (...) {
        exports::discardFile(temporary);
        throw;
    }
}

// The same fields, whatever their order and the case of their names.
bool sameFields(const QList<Field>& a, const QList<Field>& b) {
    if (a.size() != b.size())
        return false;
    return std::all_of(a.cbegin(), a.cend(), [&](const Field& f) {
        const int i = indexOfField(b, f.name);
        return i >= 0 && b[i].type == f.type && b[i].width == f.width && b[i].decimals == f.decimals;
    });
}

void removeStaleIndexes(const QString& target) {
    const QFileInfo info(target);
    const QString indexName = info.completeBaseName() + QStringLiteral(".cdx");
    QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(indexName, Qt::CaseInsensitive) == 0)
            folder.remove(name);
}

} // namespace

Writer::Writer(std::unique_ptr<State> state) : m_state(std::move(state)) {}
Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;
Writer::~Writer() = default;

Writer Writer::create(const QString& path, const QList<Field>& fields, CodePage codePage) {
    checkTarget(path);
    checkFields(fields);
    exports::FolderLock held = holdFolderOf(path);
    const QString temporary = exports::reserveTemporaryBeside(path, QStringLiteral("dbf"));
    TableFile table = openOrDiscard(
        temporary, [&] { return TableFile::create(temporary, fields, languageDriverOf(codePage), path); });
    return Writer(std::make_unique<State>(std::move(held), path, temporary, std::move(table), codePage));
}

Writer Writer::rewrite(const QString& path, const QList<Field>& fields, CodePage codePage) {
    checkTarget(path);
    checkFields(fields);
    exports::FolderLock held = holdFolderOf(path);
    if (!QFileInfo::exists(path))
        return create(path, fields, codePage);
    // A table of another field list is another program's (or an older layout): filling it would
    // write a table the receiving program cannot read, so it is replaced by ours.
    const QList<Field> there = TableFile::fieldsIn(path);
    return create(path, sameFields(there, fields) ? there : fields, codePage);
}

Writer Writer::openExisting(const QString& path, CodePage codePage) {
    checkTarget(path);
    exports::FolderLock held = holdFolderOf(path);
    const QString temporary = copyBeside(path);
    TableFile table = openOrDiscard(temporary, [&] { return TableFile::open(temporary, path); });
    // The records already there decide how the new ones are encoded.
    const CodePage used = codePageOfLanguageDriver(table.languageDriver()).value_or(codePage);
    return Writer(std::make_unique<State>(std::move(held), path, temporary, std::move(table), used));
}

void Writer::setHeaderDate(const QDate& date) {
    m_state->headerDate = date;
}

void Writer::setLongTexts(LongTexts longTexts) {
    m_state->longTexts = longTexts;
}

void Writer::setLongTexts(const QString& field, LongTexts longTexts) {
    m_state->longTextsOf.insert(field.toUpper(), longTexts);
}

void Writer::append(const Record& record) {
    State& s = *m_state;
    const QList<Field>& fields = s.table.fields();
    QList<QByteArray> values;
    for (const Field& field : fields)
        values.append(QByteArray(field.width, ' '));
    QStringList warnings;
    for (const auto& [name, value] : record) {
        const int i = indexOfField(fields, name);
        if (i < 0)
            throw ExportError(
                QStringLiteral("В таблице %1 нет поля %2").arg(QDir::toNativeSeparators(s.target), name),
                QStringLiteral("unknown field %1").arg(name));
        values[i] = formatValue(fields[i], value, s.codePage, s.longTextsOf.value(fields[i].name.toUpper(), s.longTexts),
                                warnings);
    }
    s.table.appendRecord(values);
    s.warnings += warnings;
}

exports::PendingFile Writer::finish() {
    State& s = *m_state;
    s.table.setHeaderDate(s.headerDate);
    s.table.close();
    return {s.temporary, s.target};
}

void Writer::handedToMove() {
    m_state->done = true;
}

exports::PendingFile Writer::handOver() {
    const exports::PendingFile file = finish();
    handedToMove();
    return file;
}

void Writer::placed() {
    removeStaleIndexes(m_state->target);
    // The write is over: the folder is free for the next writer though this object lives on.
    m_state->held.release();
}

void Writer::commit() {
    const exports::PendingFile file = finish();
    handedToMove();
    exports::moveIntoPlace({file});
    placed();
}

QString Writer::path() const {
    return m_state->target;
}

const QList<Field>& Writer::fields() const {
    return m_state->table.fields();
}

CodePage Writer::codePage() const {
    return m_state->codePage;
}

int Writer::recordCount() const {
    return m_state->table.recordCount();
}

const QStringList& Writer::warnings() const {
    return m_state->warnings;
}

} // namespace dbf
