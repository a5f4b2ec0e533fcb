#pragma once

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QSize>

class QCheckBox;
class QStyle;
class QWidget;

namespace ui {

inline const QColor kPanelGrey{192, 192, 192};
inline constexpr double kFontPoints = 7.8;

// The fixed colours every window of the editor draws with, whatever the desktop's colour
// scheme: dark text on the grey, readable disabled text and a dark selection.
inline const QColor kCaptionText{0, 0, 0};
// Dark enough that even a thin antialiased stroke such as "/" keeps 4.5:1 on the grey.
inline const QColor kDisabledText{48, 48, 48};
inline const QColor kSelection{0, 0, 128};
inline const QColor kSelectedText{255, 255, 255};
// The mark around the control that has the keyboard focus.
inline const QColor kFocusMark{0, 0, 128};
inline constexpr int kFocusMarkWidth = 2;

// The look every window shares: light grey background with dark text in fixed colours,
// Verdana (or the closest face) at 7.8 pt.
void ApplyWindowAppearance(QWidget* window);

// A check box is too small to carry the focus mark on its own edge, where it would cover the
// box and its tick: it carries the mark just outside its edge instead.
void MarkFocusAround(QCheckBox* box);

// A field with a white background and dark text, optionally at another text size.
void MakeWhite(QWidget* field, double points = 0);

// The style every control of the editor's windows is drawn with: the desktop's own, except
// for frames (a plain etched line, nothing shaded inside) and a focus mark of its own.
QStyle* EditorStyle();

// Draws every printable ASCII character in `widget`'s font once, off screen, so that the first
// paint of controls in that font finds their glyphs already rasterised. Nothing is shown.
void WarmGlyphs(const QWidget* widget);

// The window icon in every bitmap size of the installed icon set.
QIcon WindowIcon();

// Puts the top-left corner of `clientArea` (the window itself, or the part of it below a menu
// bar) at `screenPoint`; Qt's move() would put the window frame's corner there instead.
void PlaceClientArea(QWidget* window, QPoint screenPoint, QWidget* clientArea = nullptr);

} // namespace ui
