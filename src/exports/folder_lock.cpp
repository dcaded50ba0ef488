#include "exports/folder_lock.h"

#include "exports/export_error.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace exports {

namespace {

const QString kLockName = QStringLiteral(".veltron.lock");
// Long enough for a large export in another process or on another workstation of the shared folder.
constexpr int kWaitMs = 30000;
// A lock of this host whose process is gone is taken over at once; one of another host (a shared
// folder) only after this long, since that process cannot be asked.
constexpr int kStaleMs = 15 * 60 * 1000;
// How often a held lock is tried again, and how old a lock file that names no process must be
// before it counts as a killed writer's.
constexpr int kRetryMs = 200;
constexpr qint64 kUnwrittenMs = 2000;

struct Held {
    std::unique_ptr<QLockFile> lock;
    int holders = 0;
};

// The folders this process holds. The mutex also makes taking folders one act per process, so
// two threads never wait on the same lock file against each other.
struct Registry {
    std::recursive_mutex mutex;
    std::map<QString, Held> held;
};

Registry& registry() {
    static Registry r;
    return r;
}

QString canonicalFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isDir())
        throw ExportError(QStringLiteral("Нет папки %1").arg(QDir::toNativeSeparators(folder)),
                          QStringLiteral("no folder %1").arg(folder));
    return canonical;
}

// A lock file without a holder's process in it, older than writing those few bytes can take.
bool namesNobody(const QLockFile& lock, const QString& path) {
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnwrittenMs;
}

// True when the lock file was taken now (the folder then needs recovering).
bool take(Registry& r, const QString& folder) {
    if (auto it = r.held.find(folder); it != r.held.end()) {
        ++it->second.holders;
        return false;
    }
    const QString path = QDir(folder).filePath(kLockName);
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(kStaleMs);
    QElapsedTimer waited;
    waited.start();
    while (!lock->tryLock(kRetryMs)) {
        const QString shown = QDir::toNativeSeparators(folder);
        if (lock->error() != QLockFile::LockFailedError)
            throw ExportError(QStringLiteral("Не удалось записать в папку %1").arg(shown),
                              QStringLiteral("cannot create the lock file in %1").arg(folder));
        // A writer killed between creating the lock file and writing its process into it leaves
        // a lock that names nobody; QLockFile would wait out the whole stale time for it.
        if (namesNobody(*lock, path)) {
            lock->removeStaleLockFile();
            continue;
        }
        if (waited.elapsed() >= kWaitMs)
            throw ExportError(QStringLiteral("Папка %1 занята другой выгрузкой; повторите позже").arg(shown),
                              QStringLiteral("%1 held by another writer").arg(folder));
    }
    // QLockFile takes a dead holder's lock over under a second lock, ".rmlock"; one killed then
    // leaves that behind. While the folder is held nobody needs it.
    QFile::remove(QDir(folder).filePath(kLockName + QStringLiteral(".rmlock")));
    r.held[folder] = Held{std::move(lock), 1};
    return true;
}

void drop(Registry& r, const QString& folder) {
    const auto it = r.held.find(folder);
    if (it == r.held.end() || --it->second.holders > 0)
        return;
    it->second.lock->unlock();
    r.held.erase(it);
}

QStringList sortedUnique(QStringList folders) {
    folders.sort();
    folders.removeDuplicates();
    return folders;
}

// Folders a journal standing in `folder` names beyond `held`.
QStringList namedBeyond(const QString& folder, const QStringList& held) {
    QStringList more;
    if (const std::optional<journal::Journal> j = journal::find(folder))
        for (const QString& named : j->folders) {
            const QString canonical = QFileInfo(named).canonicalFilePath();
            if (!canonical.isEmpty() && !held.contains(canonical))
                more.append(canonical);
        }
    return more;
}

void recover(const QString& folder, const journal::Settle& settle) {
    if (const std::optional<journal::Journal> j = journal::find(folder))
        journal::carryOut(*j, settle);
    QFile::remove(journal::pointerPath(folder)); // one outliving its journal
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

} // namespace

FolderLock::FolderLock(const QStringList& folders, const journal::Settle& settle) {
    Registry& r = registry();
    const std::lock_guard guard(r.mutex);
    QStringList wanted;
    for (const QString& f : folders)
        wanted.append(canonicalFolder(f));
    wanted = sortedUnique(wanted);
    for (;;) {
        QStringList taken, fresh;
        try {
            for (const QString& f : wanted) {
                if (take(r, f))
                    fresh.append(f);
                taken.append(f);
            }
            QStringList more;
            for (const QString& f : fresh)
                more += namedBeyond(f, wanted);
            if (!more.isEmpty()) {
                for (const QString& f : taken)
                    drop(r, f);
                wanted = sortedUnique(wanted + more);
                continue;
            }
            for (const QString& f : fresh)
                recover(f, settle);
        } catch (...) {
            for (const QString& f : taken)
                drop(r, f);
            throw;
        }
        m_held = wanted;
        return;
    }
}

FolderLock::FolderLock(const QString& folder, const journal::Settle& settle)
    : FolderLock(QStringList{folder}, settle) {}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_held(std::exchange(other.m_held, {})) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        m_held = std::exchange(other.m_held, {});
    }
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (m_held.isEmpty())
        return;
    Registry& r = registry();
    const std::lock_guard guard(r.mutex);
    for (const QString& f : std::exchange(m_held, {}))
        drop(r, f);
}

bool holdsFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    Registry& r = registry();
    const std::lock_guard guard(r.mutex);
    return !canonical.isEmpty() && r.held.count(canonical) > 0;
}

void settleBeforeReading(const QString& folder, const journal::Settle& settle) {
    if (journal::pending(folder))
        const FolderLock recovered(folder, settle);
}

} // namespace exports
