#pragma once

// Window geometry is drawn up in twips (1/1440 inch). At 96 dpi 15 twips make one pixel; Qt
// scales these device-independent pixels on high-density screens.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace ui {

constexpr int kTwipsPerPixel = 15;

inline int Twips(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}
inline QSize TwipsSize(int width, int height) {
    return {Twips(width), Twips(height)};
}
inline QPoint TwipsPoint(int left, int top) {
    return {Twips(left), Twips(top)};
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsPoint(left, top), TwipsSize(width, height)};
}

} // namespace ui
