#pragma once

// What assistive tools read from the editor's own control kinds and from its windows built on a
// plain QWidget, where Qt's own accessible interfaces would say something else.

#include <QAccessible>

namespace ui {

// Gives the editor's controls and windows what assistive tools must read from them. It runs
// as the application starts; each control calls it too, which puts it ahead of Qt's own again.
//
// A window class built on a plain QWidget states in its class what it is to be announced as,
// a window or a dialog, not a pane: Q_CLASSINFO("AccessibleRole", "Window") (or "Dialog", any
// name of QAccessible::Role).
void InstallAccessibleInterfaces();

// While one lives, assistive tools hear nothing of what changes in controls that are not on
// screen: filling a view fills the hidden spells and equipment window too, and a screen reader
// works through every event it is sent before it reads what the user chose. Events that add,
// remove, show or hide a control still go out, and so do changes of names and states (which
// screen readers keep) in a window that has been on screen. Meant for a moment of filling
// controls, in which no list or table changes rows.
class QuietWhileHidden {
public:
    QuietWhileHidden();
    ~QuietWhileHidden();
    QuietWhileHidden(const QuietWhileHidden&) = delete;
    QuietWhileHidden& operator=(const QuietWhileHidden&) = delete;
};

} // namespace ui
