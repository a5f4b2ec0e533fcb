#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

inline const QColor kPanelGrey{192, 192, 192};
inline constexpr double kFontPoints = 7.8;

// The look every window shares: light grey background, Verdana (or the closest face) at 7.8 pt.
void ApplyWindowAppearance(QWidget* window);

// A field with a white background, optionally at another text size.
void MakeWhite(QWidget* field, double points = 0);

// Fixed single-line border: the window keeps the size of its contents.
void FixWindowSize(QWidget* window, QSize clientSize);

// Puts the top-left corner of `clientArea` (the window itself, or the part of it below a menu
// bar) at `screenPoint`; Qt's move() would put the window frame's corner there instead.
void PlaceClientArea(QWidget* window, QPoint screenPoint, QWidget* clientArea = nullptr);

} // namespace ui
