#pragma once

// The editor's message boxes go through one small interface so tests can answer them; the
// open-file dialog has its own (filedialog.h).

#include <QString>

class QWidget;

namespace ui {

// Held by reference for a window's whole life: copying one would slice it.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    // A modal box with one text, a single OK button, no icon and the program's name (kAppName)
    // as its title; returns when the user has dismissed it.
    virtual void show(QWidget* parent, const QString& text) = 0;

protected:
    UserMessages() = default;
    Q_DISABLE_COPY_MOVE(UserMessages)
};

// The production implementation, QMessageBox.
UserMessages& MessageBoxes();

} // namespace ui
