// The production open-file dialog: Qt's widget QFileDialog, kept to file names and stat(2).
// Browsing reads no file's content, so nothing it lists can stall it and the chosen savestate
// is read only by the reader; and it leaves nothing behind on disk.

#include "ui/common/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <QtGlobal>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    auto* model = DialogPart<QFileSystemModel>(dialog, "qt_filesystem_model");
    if (model == nullptr) {
        return;
    }
    QStringList patterns = model->nameFilters();
    if (patterns.removeAll(QStringLiteral("*.*")) > 0) {
        patterns << QStringLiteral("*");
        model->setNameFilters(patterns);
    }
}

// Each time a folder has been listed, or the entries shown have changed (another filter lets
// other names through), the detail view's columns (Name, Size, Type, Date Modified) are made as
// wide as their titles and the entries shown, and the dialog, within the screen, as wide as they
// need: Qt's first widths cut the sizes, types and dates short.
void FitColumnsToEntries(QFileDialog& dialog) {
    auto* model = DialogPart<QFileSystemModel>(dialog, "qt_filesystem_model");
    auto* view = DialogPart<QTreeView>(dialog, "treeView");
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
    // A new filter's names are sorted in after a turn of the event loop, as a new layout.
    QObject::connect(model, &QFileSystemModel::layoutChanged, view,
                     [view, fit] { QTimer::singleShot(0, view, fit); });
}

// The icon provider, as a base constructed before QFileDialog: it outlives the dialog's model.
struct WithNameOnlyIcons {
    NameOnlyIconProvider icons;
};

// The dialog of one Open. It goes when the Open ends, and with it everything it made: the
// completion list of its name box (which Qt leaves on screen, holding the keyboard, when Return
// closes the dialog while the list shows), its file system model and the watches that model has
// on the folders it listed. (No Q_OBJECT: moc wants QFileDialog as the first base, and it adds
// no signals, slots or texts of its own.)
class OpenDialog final // clazy:exclude=missing-qobject-macro
    : private WithNameOnlyIcons,
      public QFileDialog {
public:
    OpenDialog(QWidget* window, const QString& title, const QString& filter, const QString& folder)
        : QFileDialog(window, title, folder) {
        setObjectName(QStringLiteral("CMDialog1"));
        // ReadOnly takes away New Folder, Rename and Delete: choosing a file changes nothing.
        setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly |
                   QFileDialog::DontUseCustomDirectoryIcons);
        // Before the event loop runs: the folder listed so far has only been stat'ed, and its
        // types are asked for when the model takes in the listing.
        setIconProvider(&icons);
        setFileMode(QFileDialog::ExistingFile);
        setNameFilter(filter); // the first choice preselected
        MatchEveryNameForStarDotStar(*this);
        // Emitted after the dialog has applied the newly chosen filter's patterns.
        connect(this, &QFileDialog::filterSelected, this,
                [this] { MatchEveryNameForStarDotStar(*this); });
        FitColumnsToEntries(*this);
    }
};

class FileDialogChooser final : public FileChooser {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) override {
        const QString start = QFileInfo(folder).isDir() ? folder : QDir::homePath();
        QString chosen;
        {
            OpenDialog dialog(parent, title, filter, start);
            if (dialog.exec() == QDialog::Accepted) {
                chosen = dialog.selectedFiles().value(0);
            }
        }
        // What the dialog's widgets, model and gatherer thread freed lies in the heap in pieces
        // that malloc does not give back to the system by itself, so resident memory would grow
        // with every Open; handing the free pages back keeps it flat. (glibc's own call; other C
        // libraries return freed pages on their own terms.)
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        if (parent != nullptr) {
            // The window the dialog came from takes the keyboard again at once, so the first key
            // after Return reaches it, whatever the window system does next.
            parent->activateWindow();
        }
        return chosen;
    }
};

} // namespace

FileChooser& FileDialog() {
    static FileDialogChooser chooser;
    return chooser;
}

QString QtFileFilter(const QString& pipeSeparated) {
    const QStringList parts = pipeSeparated.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the parentheses of the description, so the pattern is
        // only added when the description does not already show it.
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        filters << (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QObject* DialogPart(const QFileDialog& dialog, const char* className, const char* name) {
    for (QObject* part : dialog.findChildren<QObject*>(QString::fromLatin1(name))) {
        if (part->inherits(className)) {
            return part;
        }
    }
    qCritical("QFileDialog of Qt %s has no %s named %s", qVersion(), className, name);
    return nullptr;
}

} // namespace ui
