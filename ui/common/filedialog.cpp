// The production open-file dialog: Qt's widget QFileDialog, kept to file names and stat(2).
// Browsing reads no file's content, so nothing it lists can stall it and the chosen savestate
// is read only by the reader; and it leaves nothing behind on disk.

#include "ui/common/usermessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSettings>
#include <QStringList>

namespace ui {
namespace {

// Types and icons from the name alone. Qt's own provider asks QMimeDatabase for the type of every
// listed file, which opens it and reads up to 16 KB on the user-interface thread: more of a
// savestate than its 1008 bytes, and, as root in /proc, a read of kmsg that never returns.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return icon(Drive);
        }
        if (info.isDir()) {
            return icon(Folder);
        }
        return QIcon::fromTheme(typeOf(info).iconName(), icon(File));
    }

    QString type(const QFileInfo& info) const override {
        if (!info.isFile()) {
            return QAbstractFileIconProvider::type(info); // drive, folder or link: no content
        }
        const QMimeType mime = typeOf(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType typeOf(const QFileInfo& info) const {
        return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase mimes_;
};

// QFileDialog gives its model the patterns of the chosen filter as they are, and on Linux "*.*"
// needs a dot in the name; in the filter texts the editor shows, as on the system they come
// from, it means every file.
void MatchEveryNameForStarDotStar(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>(); // the one model behind its views
    if (model == nullptr) {
        return;
    }
    QStringList patterns = model->nameFilters();
    if (patterns.removeAll(QStringLiteral("*.*")) > 0) {
        patterns << QStringLiteral("*");
        model->setNameFilters(patterns);
    }
}

class FileDialogChooser final : public FileChooser {
public:
    FileDialogChooser() {
        // A platform's native dialog (GTK's, KDE's) brings its own file reading, history and
        // settings; Qt's widget dialog is the one whose every file access is known.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // QFileDialog reads its history, last folder and layout from QtProject.conf in the
        // user's configuration folder when it is made, and writes them there when it is
        // destroyed, with no way to turn that off. The editor keeps no settings: pointed at a
        // path below a file that is not a folder, those reads find nothing and the writes
        // fail, as any user (root too) and for every QSettings of the process.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        }
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) override {
        QFileDialog dialog(parent, title, QFileInfo(folder).isDir() ? folder : QDir::homePath());
        // ReadOnly takes away New Folder, Rename and Delete: choosing a file changes nothing.
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly |
                          QFileDialog::DontUseCustomDirectoryIcons);
        // Before the event loop runs: the folder listed so far has only been stat'ed, and its
        // types are asked for when the model takes in the listing.
        dialog.setIconProvider(&icons_);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        MatchEveryNameForStarDotStar(dialog);
        // Emitted after the dialog has applied the newly chosen filter's patterns.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog] { MatchEveryNameForStarDotStar(dialog); });
        if (dialog.exec() != QDialog::Accepted) {
            return QString();
        }
        return dialog.selectedFiles().value(0);
    }

private:
    NameOnlyIconProvider icons_;
};

} // namespace

FileChooser& FileDialog() {
    static FileDialogChooser chooser;
    return chooser;
}

} // namespace ui
