#include "ui/ScreenFit.h"

#include "ui/Guarded.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

QRect available(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// What the window system's frame adds to the window; before it is framed, what it adds to the
// window's owner; nothing while no frame is known.
std::optional<QSize> frameExtra(const QWidget* window) {
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->frameGeometry() != w->geometry()) return w->frameGeometry().size() - w->size();
    return std::nullopt;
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

constexpr int kLookMs = 50;

// The place a window opens at counts its inside only, and a title bar may push its lower edge past
// the screen's.
class FrameFit : public QObject {
public:
    explicit FrameFit(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        // The manager's frame comes with no event of its own: it is looked for after each show.
        look_.setInterval(kLookMs);
        connectGuarded(&look_, &QTimer::timeout, this, "FrameFit_Timer", [this] { framed(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        // Shown, not yet mapped: the frame is taken to be as its owner's. Without one known the
        // window waits for its own: one as large as the screen would be taken by the manager for a
        // full-screen window and lose its frame.
        if (event->type() == QEvent::Show) {
            if (const auto extra = frameExtra(window_)) fit(window_->frameGeometry().topLeft(), *extra);
            looks_ = 0;
            look_.start();
        }
        if (event->type() == QEvent::Hide) look_.stop();
        return false;
    }

private:
    void framed() {
        // The manager may add its title bar after its borders: the frame is looked at for a second
        // after the show; after that the place is the user's.
        if (++looks_ > ScreenFit::kFramingMs / kLookMs || !window_->isVisible()) look_.stop();
        if (!look_.isActive() || window_->frameGeometry() == window_->geometry()) return;
        fit(window_->frameGeometry().topLeft(), window_->frameGeometry().size() - window_->size());
    }
    void fit(QPoint at, QSize extra) {
        if (window_->isMaximized() || window_->isFullScreen() || extra.width() < 0 || extra.height() < 0) return;
        const QRect screen = available(window_);
        if (screen.contains(QRect(at, window_->size() + extra))) return;
        window_->setMinimumSize(window_->minimumSize().boundedTo(screen.size() - extra));
        window_->resize(window_->size().boundedTo(screen.size() - extra));
        const QSize framed = window_->size() + extra;
        window_->move(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - framed.width())),
                      std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - framed.height())));
    }

    QWidget* window_;
    QTimer look_;
    int looks_ = 0;
};

} // namespace

namespace ScreenFit {

QScrollArea* scrolled(QWidget* content) {
    auto* area = new WholeScrollArea;
    area->setWidget(content);
    return area;
}

QSize room(const QWidget* window) {
    return available(window).size() - frameExtra(window).value_or(QSize());
}

void keepOnScreen(QWidget* window) {
    new FrameFit(window);
}

} // namespace ScreenFit
