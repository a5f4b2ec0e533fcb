// The production open-file dialog: Qt's widget QFileDialog, kept to file names and stat(2).
// Browsing reads no file's content, so nothing it lists can stall it and the chosen savestate
// is read only by the reader; and it leaves nothing behind on disk.

#include "ui/common/usermessages.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMimeType>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>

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

// Each time a folder has been listed, the detail view's columns (Name, Size, Type, Date
// Modified) are made as wide as their titles and the entries shown, and the dialog, within the
// screen, as wide as they need: Qt's first widths cut the sizes, types and dates short.
void FitColumnsToEntries(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (model == nullptr || view == nullptr) {
        return;
    }
    const auto fit = [&dialog, view] {
        for (int column = 0; column < view->header()->count(); ++column) {
            view->resizeColumnToContents(column);
        }
        const int missing = view->header()->length() - view->viewport()->width();
        if (missing > 0) {
            const int room = dialog.screen() ? dialog.screen()->availableGeometry().width()
                                             : dialog.width() + missing;
            dialog.resize(std::min(dialog.width() + missing, room), dialog.height());
        }
    };
    // Once the dialog is on screen and laid out: a folder may be listed before it is shown.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                     [view, fit] { QTimer::singleShot(0, view, fit); });
}

// The icon provider, as a base constructed before QFileDialog: it outlives the dialog's model.
struct WithNameOnlyIcons {
    NameOnlyIconProvider icons;
};

// The window's open-file dialog, made on its first Open and kept, as a child, until the window
// goes. A new dialog for each Open, with its widgets, file system model and gatherer thread,
// leaves the heap in pieces, and resident memory grows with every Open.
class OpenDialog final : private WithNameOnlyIcons, public QFileDialog {
public:
    OpenDialog(QWidget* window, const QString& folder) : QFileDialog(window, QString(), folder) {
        setObjectName(QStringLiteral("CMDialog1"));
        // ReadOnly takes away New Folder, Rename and Delete: choosing a file changes nothing.
        setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly |
                   QFileDialog::DontUseCustomDirectoryIcons);
        // Before the event loop runs: the folder listed so far has only been stat'ed, and its
        // types are asked for when the model takes in the listing.
        setIconProvider(&icons);
        setFileMode(QFileDialog::ExistingFile);
        // Emitted after the dialog has applied the newly chosen filter's patterns.
        connect(this, &QFileDialog::filterSelected, this,
                [this] { MatchEveryNameForStarDotStar(*this); });
        FitColumnsToEntries(*this);
    }

    QString ask(const QString& title, const QString& filter, const QString& folder) {
        setWindowTitle(title);
        setNameFilter(filter); // the first choice preselected, each time
        MatchEveryNameForStarDotStar(*this);
        setDirectory(folder);
        // Each Open starts with no name typed and nothing chosen, as a new dialog would.
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->clear();
        }
        if (auto* view = findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
            view->clearSelection();
        }
        if (exec() != QDialog::Accepted) {
            return QString();
        }
        return selectedFiles().value(0);
    }
};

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
        const QString start = QFileInfo(folder).isDir() ? folder : QDir::homePath();
        std::unique_ptr<OpenDialog> unowned; // without a window, a dialog for this Open only
        OpenDialog* dialog = parent ? dynamic_cast<OpenDialog*>(parent->findChild<QFileDialog*>(
                                          QStringLiteral("CMDialog1"), Qt::FindDirectChildrenOnly))
                                    : nullptr;
        if (dialog == nullptr) {
            dialog = new OpenDialog(parent, start);
            if (parent == nullptr) {
                unowned.reset(dialog);
            }
        }
        return dialog->ask(title, filter, start);
    }
};

} // namespace

FileChooser& FileDialog() {
    static FileDialogChooser chooser;
    return chooser;
}

} // namespace ui
