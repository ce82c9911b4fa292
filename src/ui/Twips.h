#pragma once
// Places of controls in twips, as the windows were designed; the screen counts pixels.
#include "core/API.h"

#include <QWidget>

namespace Twips {

inline void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(API::TwipsToPixelsX(left), API::TwipsToPixelsY(top), API::TwipsToPixelsX(width),
                   API::TwipsToPixelsY(height));
}
inline double left(const QWidget* w) {
    return API::PixelsToTwipsX(w->x());
}
inline double top(const QWidget* w) {
    return API::PixelsToTwipsY(w->y());
}
inline double width(const QWidget* w) {
    return API::PixelsToTwipsX(w->width());
}
inline double height(const QWidget* w) {
    return API::PixelsToTwipsY(w->height());
}
inline void setLeft(QWidget* w, double v) {
    w->move(API::TwipsToPixelsX(v), w->y());
}
inline void setTop(QWidget* w, double v) {
    w->move(w->x(), API::TwipsToPixelsY(v));
}
inline void setWidth(QWidget* w, double v) {
    w->resize(std::max(0, API::TwipsToPixelsX(v)), w->height());
}
inline void setHeight(QWidget* w, double v) {
    w->resize(w->width(), std::max(0, API::TwipsToPixelsY(v)));
}
// The screen's font is wider than the one the places were drawn for: a caption keeps the width its
// text needs.
inline void widenToCaption(QWidget* w) {
    w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
}

} // namespace Twips
