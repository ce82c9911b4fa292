#pragma once
// The looks the component editor gives its boxes and labels (bold for a pending edit, the text
// colours of the window's palette roles, the dots shown for blanks) and the box texts read back
// without those dots.
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace EditorLook {

inline constexpr char16_t kDot = u'\u2022';

// The text as the operations read it: every dot a blank again.
inline QString withBlanks(QString text) {
    return text.replace(QChar(kDot), QChar(u' '));
}
inline QString withDots(QString text) {
    return text.replace(QChar(u' '), QChar(kDot));
}
// Every run of two blanks reduced to one, ends kept.
inline QString singleBlanks(QString text) {
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

inline void setBold(QWidget* w, bool bold) {
    if (w->font().bold() == bold) return;
    QFont font = w->font();
    font.setBold(bold);
    w->setFont(font);
}

// The window text colour, the weaker text colour, or red.
enum class Ink { Text, Weak, Red, ButtonText };

inline QColor inkColour(Ink ink) {
    const QPalette base = QGuiApplication::palette();
    switch (ink) {
    case Ink::Weak:
        return base.color(QPalette::Dark);
    case Ink::Red:
        return QColor(Qt::red);
    case Ink::ButtonText:
        return base.color(QPalette::ButtonText);
    case Ink::Text:
        break;
    }
    return base.color(QPalette::Text);
}

inline void setInk(QWidget* w, Ink ink) {
    QPalette palette = w->palette();
    const QColor colour = inkColour(ink);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    w->setPalette(palette);
}
inline QColor ink(const QWidget* w) {
    return w->palette().color(QPalette::Text);
}

// The window background of an enabled box, or the button face of a disabled one.
inline void setBack(QWidget* w, bool enabled) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    w->setPalette(palette);
}

} // namespace EditorLook
