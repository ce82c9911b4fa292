#pragma once
// An event filter whose answer comes from a callable run through the handler boundary of
// ui/Guarded.h: a failure shows the handler's box and lets the event through. Its owner bounds its
// life; it watches whatever it is installed on.
#include <QObject>

#include <functional>

class QEvent;

class GuardedFilter : public QObject {
public:
    // Answers true when the event is taken.
    using Filter = std::function<bool(QObject* watched, QEvent* event)>;
    GuardedFilter(QObject* owner, const char* handler, Filter filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* handler_;
    Filter filter_;
};
