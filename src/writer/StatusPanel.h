#pragma once
// A status-bar panel the writer shows its steps on. The writer reads the panel's text, to put its
// own after it and to give it back when it is done; the window that owns the panel shows each text
// set, so no widget reaches the writer.
#include <QString>
#include <functional>
#include <utility>

class StatusPanel {
public:
    explicit StatusPanel(QString text = {}, std::function<void(const QString&)> show = {})
        : text_(std::move(text)), show_(std::move(show)) {}
    const QString& text() const { return text_; }
    void setText(const QString& text) {
        text_ = text;
        if (show_) show_(text_);
    }

private:
    QString text_;
    std::function<void(const QString&)> show_;
};
