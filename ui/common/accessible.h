#pragma once

// What assistive tools read from the editor's own control kinds and from its windows built on a
// plain QWidget, where Qt's own accessible interfaces would say something else.

#include <QAccessible>

namespace ui {

// Gives the editor's controls and windows what assistive tools must read from them. It runs
// as the application starts; each control calls it too, which then does nothing.
//
// A window class built on a plain QWidget states in its class what it is to be announced as,
// a window or a dialog, not a pane: Q_CLASSINFO("AccessibleRole", "Window") (or "Dialog", any
// name of QAccessible::Role).
void InstallAccessibleInterfaces();

} // namespace ui
