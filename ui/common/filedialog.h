#pragma once

// The open-file dialog: the seam the editor asks for a savestate through, so tests can answer it,
// and the production dialog behind it (Qt's widget QFileDialog).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFileDialog;
class QObject;
class QWidget;

namespace ui {

// Held by reference for a window's whole life: copying one would slice it.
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

// The production implementation: a QFileDialog of its own for each Open.
FileChooser& FileDialog();

// Qt's form of a filter written as "description|pattern|description|pattern".
QString QtFileFilter(const QString& pipeSeparated);

// The names of a folder that Qt's listing of it (`listedByQt`) leaves out although they are
// text (UTF-8), sorted, from the names as the system lists them (`listedBySystem`, bytes). A
// name that is not UTF-8 is left out of every Qt listing and is not counted.
QStringList UnlistedNames(const QList<QByteArray>& listedBySystem, const QStringList& listedByQt);
// What the open dialog says under its list when Qt leaves `unlisted` out after the names that
// are not UTF-8, `undecodable` (bytes); empty when nothing is left out.
QString UnlistedNotice(const QStringList& unlisted, const QList<QByteArray>& undecodable);

// A part of QFileDialog that it offers no public API for, found by its class and object name.
// Qt may rename its parts in any release: a part that is not found is reported on the error
// output at once, and the caller gets nullptr.
QObject* DialogPart(const QFileDialog& dialog, const char* className, const char* name);
template <typename Part>
Part* DialogPart(const QFileDialog& dialog, const char* name) {
    return static_cast<Part*>(DialogPart(dialog, Part::staticMetaObject.className(), name));
}

} // namespace ui
