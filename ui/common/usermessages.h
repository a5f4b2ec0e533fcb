#pragma once

// The two ways the editor talks to the user outside its own windows: message boxes and the
// open-file dialog. Each goes through one small interface so tests can answer them.

#include <QString>

class QWidget;

namespace ui {

// Both are held by reference for a window's whole life: copying one would slice it.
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

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or an empty text when the user cancelled. The dialog starts in `folder`.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& folder) = 0;

protected:
    FileChooser() = default;
    Q_DISABLE_COPY_MOVE(FileChooser)
};

// The production implementations, QMessageBox and QFileDialog (filedialog.cpp).
UserMessages& MessageBoxes();
FileChooser& FileDialog();

// Qt's form of a filter written as "description|pattern|description|pattern".
QString QtFileFilter(const QString& pipeSeparated);

} // namespace ui
