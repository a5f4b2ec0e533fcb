#pragma once

// What assistive tools read from the editor's own control kinds and from its windows built on a
// plain QWidget, where Qt's own accessible interfaces would say something else.

#include <QAccessible>

class QWidget;

namespace ui {

// Gives the editor's controls and windows what assistive tools must read from them; each
// control and window calls it before its first accessible interface can be asked for.
void InstallAccessibleInterfaces();
// Marks a window built on a plain QWidget, so that it is announced as a window (or with the
// given role, such as a dialog), not a pane.
void MarkAsWindow(QWidget* window, QAccessible::Role role = QAccessible::Window);

} // namespace ui
