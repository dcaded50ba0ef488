#include "app/open_saved_form.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

SavedFormOpener& opener() {
    static SavedFormOpener current = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return current;
}

} // namespace

void openSavedForm(const QString& path) {
    if (path.isEmpty() || !opener())
        return;
    opener()(path);
}

SavedFormOpener setSavedFormOpener(SavedFormOpener replacement) {
    SavedFormOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}
