// The production open-file dialog: Qt's widget QFileDialog, kept to file names and stat(2).
// Browsing reads no file's content, so nothing it lists can stall it and the chosen savestate
// is read only by the reader; and it leaves nothing behind on disk.

#include "ui/common/filedialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMimeType>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <dirent.h>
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
// need: Qt's first widths cut the sizes, types and dates short. Where the screen has no room
// for that (800 pixels, a long name, and Qt 6.8's wider list of places), the list of places
// beside the view is made narrower.
void FitColumnsToEntries(QFileDialog& dialog) {
    auto* model = DialogPart<QFileSystemModel>(dialog, "qt_filesystem_model");
    auto* view = DialogPart<QTreeView>(dialog, "treeView");
    if (model == nullptr || view == nullptr) {
        return;
    }
    auto* splitter = DialogPart<QSplitter>(dialog, "splitter");
    const auto fit = [&dialog, view, splitter] {
        for (int column = 0; column < view->header()->count(); ++column) {
            view->resizeColumnToContents(column);
        }
        const auto missing = [view] {
            return view->header()->length() - view->viewport()->width();
        };
        if (const int wanted = missing(); wanted > 0) {
            const int room = dialog.screen() ? dialog.screen()->availableGeometry().width()
                                             : dialog.width() + wanted;
            dialog.resize(std::min(dialog.width() + wanted, room), dialog.height());
        }
        // Where the screen is too narrow for that, the list of places beside the view gives up
        // the rest, down to the least width it takes.
        if (const int rest = missing(); rest > 0 && splitter != nullptr && splitter->count() == 2) {
            const QList<int> sizes = splitter->sizes();
            const int taken = std::min(rest, sizes[0]);
            splitter->setSizes({sizes[0] - taken, sizes[1] + taken});
        }
    };
    // Once the dialog is on screen and laid out: a folder may be listed before it is shown.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                     [view, fit] { QTimer::singleShot(0, view, fit); });
    // A new filter's names are sorted in after a turn of the event loop, as a new layout.
    QObject::connect(model, &QFileSystemModel::layoutChanged, view,
                     [view, fit] { QTimer::singleShot(0, view, fit); });
}

// A file name as text, or nothing when it is not UTF-8.
std::optional<QString> AsText(const QByteArray& name) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(name);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    return text;
}

// The names of a folder as the system lists them, and which of them Qt's own listing leaves out
// although they are text, when the folder holds a name that is not UTF-8: Qt 6.8.2's directory
// iterator keeps one decoder for the whole folder and never clears its error, so every name
// after such a name goes missing from the dialog. Only names are read, never a file.
struct FolderCheck {
    QStringList unlisted;
    QList<QByteArray> undecodable;
};

FolderCheck CheckFolder(const QString& folder) {
    FolderCheck check;
#if defined(Q_OS_UNIX)
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names << name;
            }
        }
        ::closedir(dir);
    }
    for (const QByteArray& name : names) {
        if (!AsText(name)) {
            check.undecodable << name;
        }
    }
    if (check.undecodable.isEmpty()) {
        return check; // without such a name Qt lists them all
    }
    QStringList listed;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        listed << QFileInfo(entries.next()).fileName();
    }
    check.unlisted = UnlistedNames(names, listed);
#else
    Q_UNUSED(folder);
#endif
    return check;
}

// Under the list, a notice of the names the list leaves out and how to reach them, for the
// folder the dialog is in; hidden where the list is whole.
void SayWhatIsUnlisted(QFileDialog& dialog) {
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (layout == nullptr) {
        qCritical("QFileDialog of Qt %s is not laid out on a grid", qVersion());
        return;
    }
    auto* notice = new QLabel(&dialog);
    notice->setObjectName(QStringLiteral("lblUnlisted"));
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    notice->hide();
    layout->addWidget(notice, layout->rowCount(), 0, 1, layout->columnCount());
    auto* model = DialogPart<QFileSystemModel>(dialog, "qt_filesystem_model");
    if (model == nullptr) {
        return;
    }
    // Of the names left out, those the list would show: folders, and files that the chosen
    // filter matches and that are not hidden.
    auto check = std::make_shared<FolderCheck>();
    auto folder = std::make_shared<QString>();
    const auto say = [notice, model, check, folder] {
        QStringList shown;
        for (const QString& name : check->unlisted) {
            if (QFileInfo(QDir(*folder), name).isDir() ||
                (!name.startsWith(QLatin1Char('.')) && QDir::match(model->nameFilters(), name))) {
                shown << name;
            }
        }
        notice->setText(UnlistedNotice(shown, check->undecodable));
        notice->setVisible(!shown.isEmpty());
    };
    const auto look = [check, folder, say](const QString& path) {
        *folder = path;
        *check = CheckFolder(path);
        say();
    };
    // The model's root follows the folder shown, however the user got there (a typed path
    // included, for which the dialog signals no directoryEntered). Connected after the
    // dialog's own handling of the filter, so the model has the new patterns.
    QObject::connect(model, &QFileSystemModel::rootPathChanged, notice, look);
    QObject::connect(&dialog, &QFileDialog::filterSelected, notice, say);
    look(dialog.directory().absolutePath());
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
        SayWhatIsUnlisted(*this);
    }

    // The file to open: the dialog's choice, or the file typed into its name box that Qt's
    // model did not know (below).
    QString chosen() const { return typed_.isEmpty() ? selectedFiles().value(0) : typed_; }

    // A name that Qt's listing left out (SayWhatIsUnlisted) is missing from its model too:
    // typed into the name box, it is chosen together with the folder, which Qt 6.8.2 then
    // enters, and the dialog stays open. A typed name of an existing file opens that file
    // alone, as the notice says.
    void accept() override {
        auto* box = DialogPart<QLineEdit>(*this, "fileNameEdit");
        const QString text = box != nullptr ? box->text() : QString();
        const QFileInfo typed(directory(), text);
        if (!text.isEmpty() && !text.contains(QLatin1Char('"')) && typed.isFile() &&
            selectedFiles() != QStringList{typed.absoluteFilePath()}) {
            typed_ = typed.absoluteFilePath();
            done(QDialog::Accepted); // not through QFileDialog::accept, which enters the folder
            return;
        }
        QFileDialog::accept();
    }

private:
    QString typed_;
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
                chosen = dialog.chosen();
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

QStringList UnlistedNames(const QList<QByteArray>& listedBySystem, const QStringList& listedByQt) {
    const QSet<QString> listed(listedByQt.begin(), listedByQt.end());
    QStringList unlisted;
    for (const QByteArray& name : listedBySystem) {
        if (const std::optional<QString> text = AsText(name); text && !listed.contains(*text)) {
            unlisted << *text;
        }
    }
    unlisted.sort();
    return unlisted;
}

QString UnlistedNotice(const QStringList& unlisted, const QList<QByteArray>& undecodable) {
    if (unlisted.isEmpty()) {
        return {};
    }
    constexpr qsizetype kShown = 8; // the rest are counted
    QStringList names;
    for (const QString& name : unlisted.mid(0, kShown)) {
        names << QLatin1Char('"') + name + QLatin1Char('"');
    }
    QString list = names.join(QStringLiteral(", "));
    if (unlisted.size() > kShown) {
        list = QCoreApplication::translate("ui::FileDialog", "%1 and %n more", nullptr,
                                           static_cast<int>(unlisted.size() - kShown))
                   .arg(list);
    }
    QStringList causes;
    for (const QByteArray& name : undecodable) {
        causes << QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
    }
    return QCoreApplication::translate(
               "ui::FileDialog",
               "Not listed here: %1. Qt %2 leaves out every name that follows one that is not "
               "UTF-8 (here %3). Typing a name into the File name box still opens that file; "
               "renaming %3 to UTF-8 (for instance with convmv -f latin1 -t utf8 --notest) "
               "lists them all.")
        .arg(list, QString::fromLatin1(qVersion()), causes.join(QStringLiteral(", ")));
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
