#include "ui/ScreenFit.h"

#include "ui/Guarded.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

QRect available(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The frame the window system puts round the window; before it is framed, the one round the
// window's owner; none while no frame is known. Asked of the window system each time: a widget's
// own copy of its frame can miss the manager's framing and stay empty for good.
std::optional<QMargins> frameMargins(const QWidget* window) {
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (const QWindow* handle = w->windowHandle(); handle && handle->frameGeometry() != handle->geometry())
            return handle->frameMargins();
    return std::nullopt;
}

QSize added(const QMargins& frame) {
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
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
    FrameFit(QWidget* window, bool whole) : QObject(window), window_(window), whole_(whole) {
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
            if (whole_) grow();
            if (const auto frame = frameMargins(window_)) fit(*frame);
            looks_ = 0;
            look_.start();
        }
        if (event->type() == QEvent::Hide) look_.stop();
        return false;
    }

private:
    // Once, at the first show: afterwards the size is the user's.
    void grow() {
        whole_ = false;
        const QSize room = ScreenFit::room(window_);
        // A fractional scale rounds the content a pixel wider than its hint: one is added each way.
        QSize wanted = window_->sizeHint().expandedTo(window_->minimumSizeHint()) + QSize(1, 1);
        // Content that scrolls one way on this screen takes the scroll bar's breadth the other way,
        // or it scrolls both ways.
        const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
        if (wanted.height() > room.height()) wanted.rwidth() += bar;
        if (wanted.width() > room.width()) wanted.rheight() += bar;
        window_->resize(window_->size().expandedTo(wanted).boundedTo(room));
    }
    void framed() {
        // The manager may add its title bar after its borders: the frame is looked at for a second
        // after the show; after that the place is the user's.
        if (++looks_ > ScreenFit::kFramingMs / kLookMs || !window_->isVisible()) look_.stop();
        const QWindow* handle = window_->windowHandle();
        if (!look_.isActive() || !handle || handle->frameGeometry() == handle->geometry()) return;
        fit(handle->frameMargins());
    }
    // The inside is placed, not the frame: placing the frame goes by the widget's own copy of it.
    void fit(const QMargins& frame) {
        if (window_->isMaximized() || window_->isFullScreen() || frame.left() < 0 || frame.top() < 0 ||
            frame.right() < 0 || frame.bottom() < 0)
            return;
        const QRect screen = available(window_);
        const QRect framed = window_->geometry().marginsAdded(frame);
        if (screen.contains(framed)) return;
        const QSize extra = added(frame);
        window_->setMinimumSize(window_->minimumSize().boundedTo(screen.size() - extra));
        const QSize size = window_->size().boundedTo(screen.size() - extra);
        const QPoint at(std::clamp(framed.x(), screen.left(),
                                   std::max(screen.left(), screen.right() + 1 - size.width() - extra.width())),
                        std::clamp(framed.y(), screen.top(),
                                   std::max(screen.top(), screen.bottom() + 1 - size.height() - extra.height())));
        window_->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size));
    }

    QWidget* window_;
    bool whole_;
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
    return available(window).size() - added(frameMargins(window).value_or(QMargins()));
}

void keepOnScreen(QWidget* window) {
    new FrameFit(window, false);
}

void openWhole(QWidget* window) {
    new FrameFit(window, true);
}

} // namespace ScreenFit
