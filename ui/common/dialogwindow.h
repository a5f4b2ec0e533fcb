#pragma once

// What the editor's dialog windows share: how each is set up, and how a modeless one comes to
// the front.

#include <QString>

class QWidget;

namespace ui {

// A dialog window: its objectName and title, the size of its client area and where on the
// screen that area's top-left corner stands, in twips. The title is marked for translation in the
// context of the window's class.
struct DialogFrame {
    const char* name;
    const char* title;
    int width, height;
    int left, top;
};

// Names and titles the window, gives it the editor's look and a fixed single-line border around
// a client area of the frame's size, and puts it at the frame's place.
void SetUpDialog(QWidget* window, const DialogFrame& frame);

// Shows the window, or brings it to the front when it is shown already; `focus`, unless it is
// nullptr, then takes the keyboard focus.
void Present(QWidget* window, QWidget* focus = nullptr);

} // namespace ui
