#include "ui/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

QRect available(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// What the window system's frame adds to the window; before it is framed, what it adds to the
// window's owner.
QSize frameExtra(const QWidget* window) {
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->frameGeometry() != w->geometry()) return w->frameGeometry().size() - w->size();
    return {};
}

class WholeScrollArea : public QScrollArea {
public:
    WholeScrollArea() {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    // The scroll area's own hint stops at a few dozen lines: a window would scroll on any screen.
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return content->sizeHint().expandedTo(content->minimumSize()) + QSize(frame, frame);
    }
};

// The place a window opens at counts its inside only, and a title bar may push its lower edge past
// the screen's.
class FrameFit : public QObject {
public:
    explicit FrameFit(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        // Shown, not yet mapped: the frame is taken to be as its owner's.
        if (event->type() == QEvent::Show) {
            fit(window_->frameGeometry().topLeft(), frameExtra(window_));
            framing_ = true;
        }
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && framing_ && window_->isVisible() &&
            window_->frameGeometry() != window_->geometry()) {
            // Once framed: until shown again the place is the user's.
            framing_ = false;
            fit(window_->frameGeometry().topLeft(), window_->frameGeometry().size() - window_->size());
        }
        return false;
    }

private:
    void fit(QPoint at, QSize extra) {
        if (window_->isMaximized() || window_->isFullScreen()) return;
        const QRect screen = available(window_);
        if (screen.contains(QRect(at, window_->size() + extra))) return;
        window_->setMinimumSize(window_->minimumSize().boundedTo(screen.size() - extra));
        window_->resize(window_->size().boundedTo(screen.size() - extra));
        const QSize framed = window_->size() + extra;
        window_->move(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - framed.width())),
                      std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - framed.height())));
    }

    QWidget* window_;
    bool framing_ = false;
};

} // namespace

namespace ScreenFit {

QScrollArea* scrolled(QWidget* content) {
    auto* area = new WholeScrollArea;
    area->setWidget(content);
    return area;
}

QSize room(const QWidget* window) {
    return available(window).size() - frameExtra(window);
}

void keepOnScreen(QWidget* window) {
    new FrameFit(window);
}

} // namespace ScreenFit
