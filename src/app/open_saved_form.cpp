/*
 * Keeps two replaceable callbacks in function-local statics: an announcer that reports a saved
 * path, and an opener that hands the file to the desktop. openSavedForm runs the announcer first
 * and the opener second. The setters swap either callback and return the old one so it can be put
 * back later.
 */
#include "app/open_saved_form.h"

#include "core/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

SavedFormOpener& opener() {
    // The default opener is built on first use. When openUrl fails, the file stays where it was
    // and its full path is named in a message.
    static SavedFormOpener current = [](const QString& path) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            Dialogs::current().message(QStringLiteral("Документ сохранён в \r\n") + QDir::toNativeSeparators(path) +
                                       QStringLiteral("\r\nОткрыть его программой для таблиц не удалось: откройте "
                                                      "файл из этой папки."));
    };
    return current;
}

SavedFileAnnouncer& announcer() {
    // This starts empty, so announceSavedFile does nothing until a window installs an announcer.
    static SavedFileAnnouncer current;
    return current;
}

} // namespace

QString savedFileText(const QString& path) { return QStringLiteral("Сохранено: ") + QDir::toNativeSeparators(path); }

void announceSavedFile(const QString& path) {
    // An empty std::function is skipped, because calling one would throw std::bad_function_call.
    if (!path.isEmpty() && announcer())
        announcer()(savedFileText(path), path);
}

void openSavedForm(const QString& path) {
    if (path.isEmpty())
        return;
    announceSavedFile(path);
    // An opener set to an empty function turns opening off without any error.
    if (opener())
        opener()(path);
}

SavedFileAnnouncer setSavedFileAnnouncer(SavedFileAnnouncer replacement) {
    // The moved-from static is overwritten on the next line, so its unspecified state never
    // escapes.
    SavedFileAnnouncer previous = std::move(announcer());
    announcer() = std::move(replacement);
    return previous;
}

SavedFormOpener setSavedFormOpener(SavedFormOpener replacement) {
    SavedFormOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}
