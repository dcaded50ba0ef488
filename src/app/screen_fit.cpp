#include "app/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Sizes the window when it is first shown: until then the window system sizes it from the
// scroll area alone, which asks for a small fixed size whatever it holds.
class FitOnShow : public QObject {
public:
    FitOnShow(QWidget* window, QScrollArea* area) : QObject(window), m_window(window), m_area(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show && !m_done) {
            m_done = true;
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    QScrollArea* m_area;
    bool m_done = false;

    void fit() {
        QSize wanted = m_area->widget()->sizeHint();
        // Room for a scroll bar in either direction, in case the other one is needed.
        const int bar = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        wanted += QSize(bar + 2 * m_area->frameWidth(), bar + 2 * m_area->frameWidth());
        const QScreen* screen = m_window->screen();
        if (!screen) {
            m_window->resize(wanted);
            return;
        }
        // The window's frame and title bar take a little of the screen too.
        const QRect room = screen->availableGeometry();
        wanted = wanted.boundedTo(room.size() - QSize(16, 40));
        m_window->resize(wanted);
        // Centred again, now that the size is known.
        QRect frame(QPoint(), wanted + QSize(16, 40));
        frame.moveCenter(room.center());
        m_window->move(frame.topLeft());
    }
};

} // namespace

QWidget* scrolledContents(QWidget* window) {
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ScrollArea"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget(area);
    contents->setObjectName(QStringLiteral("ScrollContents"));
    area->setWidget(contents);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    window->installEventFilter(new FitOnShow(window, area));
    return contents;
}
