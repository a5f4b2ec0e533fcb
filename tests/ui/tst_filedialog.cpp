// The production open-file dialog, driven as a user drives it: what it lists under each filter,
// which files it touches while browsing and choosing, and where it starts. The byte count of the
// whole Open and the untouched home folder are checked from outside by filedialog-io.sh, which
// runs this program under strace.

#include "testsupport.h"
#include "ui/common/application.h"
#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/main/frmEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVersionNumber>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

using uitest::Savestate;

namespace {

// Where the strace log of filedialog-io.sh marks the start and end of one Open.
void TraceMark(const char* mark) {
    ::access(mark, F_OK);
}

// The opens and reads of the files in one folder, by any process, as inotify reports them.
// Consecutive identical events are merged, so reads are counted as "some", opens exactly (a
// close comes between two opens).
class FolderAccess {
public:
    explicit FolderAccess(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                         IN_OPEN | IN_ACCESS | IN_CLOSE) < 0) {
            qFatal("inotify: %s", std::strerror(errno));
        }
    }
    ~FolderAccess() { ::close(fd_); }
    FolderAccess(const FolderAccess&) = delete;
    FolderAccess& operator=(const FolderAccess&) = delete;

    // Files opened since the last call, with how often; the folder's own listing is left out.
    QMap<QString, int> opened() {
        QMap<QString, int> opens;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && !(event->mask & IN_ISDIR) &&
                    (event->mask & (IN_OPEN | IN_ACCESS))) {
                    opens[QFile::decodeName(event->name)] += (event->mask & IN_OPEN) ? 1 : 0;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int fd_;
};

QAbstractItemView* ListView(QFileDialog* dialog) {
    return ui::DialogPart<QAbstractItemView>(*dialog, "listView");
}

// The names the dialog lists in its current folder, sorted.
QStringList Listed(QFileDialog* dialog) {
    QAbstractItemView* view = ListView(dialog);
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names << view->model()->index(row, 0, root).data().toString();
    }
    names.sort();
    return names;
}

// What the notice under the list says is left out of it; empty when the notice is hidden.
QString Notice(QFileDialog* dialog) {
    auto* notice = dialog->findChild<QLabel*>(QStringLiteral("lblUnlisted"));
    return notice != nullptr && notice->isVisible() ? notice->text() : QString();
}

// Which of `names` the notice says are not listed.
QStringList Noticed(QFileDialog* dialog, const QStringList& names) {
    QStringList noticed;
    for (const QString& name : names) {
        if (Notice(dialog).contains(QLatin1Char('"') + name + QLatin1Char('"'))) {
            noticed << name;
        }
    }
    return noticed;
}

// Waits until the dialog lists `name` or says it is not listed: the folder's listing comes in
// from Qt's gatherer thread.
bool WaitUntilShown(QFileDialog* dialog, const QString& name) {
    return QTest::qWaitFor(
        [&] { return Listed(dialog).contains(name) || !Noticed(dialog, {name}).isEmpty(); });
}

// Picks a filter in the file type box with the keyboard, as a user does.
void ChooseFilter(QFileDialog* dialog, int index) {
    auto* types = ui::DialogPart<QComboBox>(*dialog, "fileTypeCombo");
    types->setFocus();
    while (types->currentIndex() < index) {
        QTest::keyClick(types, Qt::Key_Down);
    }
    while (types->currentIndex() > index) {
        QTest::keyClick(types, Qt::Key_Up);
    }
}

QLineEdit* NameBox(QFileDialog* dialog) {
    return ui::DialogPart<QLineEdit>(*dialog, "fileNameEdit");
}

// A name typed key by key into the name box, then Return.
void TypeName(QFileDialog* dialog, const QString& name) {
    QLineEdit* edit = NameBox(dialog);
    edit->setFocus();
    edit->selectAll();
    for (const QChar letter : name) { // keyClicks takes Latin-1 only
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

// A whole path pasted into the name box, then Return. (Typed key by key, every folder on the
// way is selected in turn, and offscreen, where the name box loses its focus to the completer,
// the dialog keeps them all selected.)
void PasteName(QFileDialog* dialog, const QString& path) {
    QLineEdit* edit = NameBox(dialog);
    edit->setFocus();
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
}

void ClickCancel(QFileDialog* dialog) {
    auto* buttons = ui::DialogPart<QDialogButtonBox>(*dialog, "buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Where a user's key goes: to the list that pops up (it passes keys on to its field), else to the
// focus.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

// The folders and files the process watches for changes (inotify watches of every descriptor).
int Watches() {
    int watches = 0;
    const QDir fdinfo(QStringLiteral("/proc/self/fdinfo"));
    for (const QString& fd : fdinfo.entryList(QDir::Files)) {
        QFile info(fdinfo.filePath(fd));
        if (info.open(QIODevice::ReadOnly)) {
            watches += static_cast<int>(info.readAll().count("inotify wd:"));
        }
    }
    return watches;
}

// The windows on screen, by class and name.
QStringList ShownWindows() {
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            shown << QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') +
                         window->objectName();
        }
    }
    shown.sort();
    return shown;
}

bool DialogShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QFileDialog*>(window) && window->isVisible()) {
            return true;
        }
    }
    return false;
}

// A folder of savestates and other files, named so that under Qt's own icon provider the
// content of some of them would be read to find their types.
struct Folder {
    Folder() {
        const QByteArray image = Savestate(20000).bytes;
        for (const char* name : {"party.sav", "backup.srm", "slot1", "notes.txt", "README"}) {
            uitest::WriteFile(dir, QString::fromLatin1(name), image);
        }
        // A name that is not UTF-8 has no QString that maps back to it, and Qt leaves such names
        // out of every listing (the README says so); the rest of the folder lists as ever.
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, image.constData(), 1008) != 1008) {
            qFatal("cannot write a file named in Latin-1");
        }
        ::close(fd);
    }
    ~Folder() { remove(); }
    bool remove() {
        ::unlink(latin1.constData()); // QDir cannot see it to remove it
        return dir.remove();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/slot\xe9.sav";
};

// The editor with the real dialog and recorded messages, shown.
struct Editor {
    Editor() : editor(messages, ui::FileDialog()) {
        editor.show();
        editor.activateWindow();
        if (!QTest::qWaitForWindowActive(&editor)) {
            qFatal("the editor was never shown");
        }
    }

    // Chooses File, Open and hands the dialog to `answer`; returns the dialog's folder.
    QString open(const std::function<void(QFileDialog*)>& answer) {
        QString folder;
        const uitest::ModalAnswer modal([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) {
                qFatal("File, Open brought up no QFileDialog");
            }
            folder = dialog->directory().absolutePath();
            // Typing goes to a window the user works in: the name box follows its focus.
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog)) {
                qFatal("the open-file dialog never became active");
            }
            answer(dialog);
        });
        TraceMark("/orvedit-trace/open-begins");
        if (!uitest::Choose(editor, "mnuFile", "mnuFileOpen")) {
            qFatal("File, Open was disabled");
        }
        TraceMark("/orvedit-trace/open-ends");
        return folder;
    }

    uitest::RecordingMessages messages;
    ui::frmEditor editor;
};

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The process as the program sets it up: Qt's own dialog and no settings file.
    void initTestCase() { ui::SetUpApplication(); }
    void listsByFilterAndReadsNothing_data();
    void listsByFilterAndReadsNothing();
    void opensTheTypedNameReadingOnlyIt_data();
    void opensTheTypedNameReadingOnlyIt();
    void startsWhereTheLastSavestateWasOpened();
    void typedPathLeavesNothingBehind_data();
    void typedPathLeavesNothingBehind();
    void partsWithoutPublicApiAreThere();
    void qtListsEveryTextName();
    void noticeSaysWhatIsUnlisted_data();
    void noticeSaysWhatIsUnlisted();
};

void FileDialogTest::listsByFilterAndReadsNothing_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("savestates") << 0 << QStringLiteral("Savestate Files (*.s*)")
                                << QStringList{QStringLiteral("backup.srm"),
                                               QStringLiteral("party.sav")};
    // Every file, with or without a dot in its name.
    QTest::newRow("all files") << 1 << QStringLiteral("All Files (*.*)")
                               << QStringList{QStringLiteral("README"),
                                              QStringLiteral("backup.srm"),
                                              QStringLiteral("notes.txt"),
                                              QStringLiteral("party.sav"), QStringLiteral("slot1")};
}

void FileDialogTest::listsByFilterAndReadsNothing() {
    QFETCH(int, filter);
    QFETCH(QString, filterText);
    QFETCH(QStringList, listed);
    Folder folder;
    Editor editor;
    FolderAccess access(folder.dir.path());

    QString name;
    QStringList filters;
    QString shownFilter;
    QStringList shown;
    QStringList noticed;
    QString notice;
    bool listedInTime = false;
    editor.open([&](QFileDialog* dialog) {
        name = dialog->objectName();
        filters = dialog->nameFilters();
        PasteName(dialog, folder.dir.path()); // a folder's name goes into the folder
        listedInTime = WaitUntilShown(dialog, QStringLiteral("party.sav"));
        ChooseFilter(dialog, filter);
        for (const QString& each : listed) {
            listedInTime &= WaitUntilShown(dialog, each);
        }
        shownFilter = dialog->selectedNameFilter();
        shown = Listed(dialog);
        noticed = Noticed(dialog, listed);
        notice = Notice(dialog);
        ClickCancel(dialog);
    });
    // Cancelling ends Open there and then: no dialog is left, nothing is open.
    QVERIFY(!DialogShown());
    QVERIFY(uitest::EditorAccess::currentFileName(editor.editor).isEmpty());
    QCOMPARE(name, QStringLiteral("CMDialog1"));
    QCOMPARE(filters, (QStringList{QStringLiteral("Savestate Files (*.s*)"),
                                   QStringLiteral("All Files (*.*)")}));
    QCOMPARE(shownFilter, filterText);
    // Every name is listed, or said under the list to be left out of it (where Qt leaves it
    // out: qtListsEveryTextName); the notice is there exactly when a name is missing.
    QStringList missing;
    for (const QString& each : listed) {
        if (!shown.contains(each)) {
            missing << each;
        }
    }
    QCOMPARE(noticed, missing);
    QCOMPARE(notice.isEmpty(), missing.isEmpty());
    for (const QString& each : shown) {
        QVERIFY2(listed.contains(each), qPrintable(each));
    }
    QVERIFY(listedInTime);
    QCOMPARE(access.opened(), (QMap<QString, int>{}));
}

void FileDialogTest::opensTheTypedNameReadingOnlyIt_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::newRow("savestate") << 0 << QStringLiteral("party.sav");
    QTest::newRow("no dot, all files") << 1 << QStringLiteral("slot1");
    QTest::newRow("not ASCII") << 0
                               << QStringLiteral("Spielstand \u00e4\u00df \u30bb\u30fc\u30d6.sav");
}

void FileDialogTest::opensTheTypedNameReadingOnlyIt() {
    QFETCH(int, filter);
    QFETCH(QString, name);
    Folder folder;
    const QString path = uitest::WriteFile(folder.dir, name, Savestate(20000).bytes);
    Editor editor;
    FolderAccess access(folder.dir.path());

    bool listedInTime = false;
    QString refused;
    editor.open([&](QFileDialog* dialog) {
        PasteName(dialog, folder.dir.path());
        ChooseFilter(dialog, filter);
        listedInTime = WaitUntilShown(dialog, name); // a name left out of the list opens too
        TypeName(dialog, name);
        if (dialog->isVisible()) { // the name was refused: say how the dialog stood
            auto* buttons = ui::DialogPart<QDialogButtonBox>(*dialog, "buttonBox");
            refused = QStringLiteral("the dialog stayed open with \"%1\" typed, Open %2")
                          .arg(NameBox(dialog)->text(),
                               buttons->button(QDialogButtonBox::Open)->isEnabled()
                                   ? QStringLiteral("enabled")
                                   : QStringLiteral("disabled"));
            ClickCancel(dialog);
        }
    });
    QCOMPARE(refused, QString());
    QVERIFY(!DialogShown());
    QVERIFY(listedInTime);
    QCOMPARE(editor.messages.take(), QStringList());
    QCOMPARE(uitest::EditorAccess::currentFileName(editor.editor), path);
    // The reader's one open; no other file of the folder is touched.
    QCOMPARE(access.opened(), (QMap<QString, int>{{name, 1}}));
}

void FileDialogTest::startsWhereTheLastSavestateWasOpened() {
    Folder first;
    Folder second;
    const QString tooShort = uitest::WriteFile(second.dir, QStringLiteral("short.sav"), "ORV");
    Editor editor;
    // Every Open starts afresh: no name, the first filter.
    int fresh = 0;
    auto cancel = [&fresh](QFileDialog* dialog) {
        fresh += NameBox(dialog)->text().isEmpty() &&
                 dialog->selectedNameFilter() == QLatin1String("Savestate Files (*.s*)");
        ChooseFilter(dialog, 1);
        QTest::keyClicks(NameBox(dialog), QStringLiteral("slot"));
        ClickCancel(dialog);
    };
    auto typePath = [](const QString& path) {
        return [path](QFileDialog* dialog) { PasteName(dialog, path); };
    };

    QCOMPARE(editor.open(cancel), QDir::homePath());
    QCOMPARE(editor.open(typePath(first.path("party.sav"))), QDir::homePath());
    QCOMPARE(uitest::EditorAccess::currentFileName(editor.editor), first.path("party.sav"));
    QCOMPARE(editor.open(cancel), first.dir.path());
    // Closing the file keeps the folder; a refused file does not count as opened.
    QVERIFY(uitest::Choose(editor.editor, "mnuFile", "mnuFileClose"));
    QCOMPARE(editor.open(typePath(tooShort)), first.dir.path());
    QCOMPARE(editor.messages.take().size(), 1);
    QCOMPARE(editor.open(cancel), first.dir.path());
    QCOMPARE(editor.open(typePath(second.path("party.sav"))), first.dir.path());
    QCOMPARE(editor.open(cancel), second.dir.path());
    // A folder that has gone since: home again.
    QVERIFY(second.remove());
    QCOMPARE(editor.open(cancel), QDir::homePath());
    QCOMPARE(fresh, 5);
}

void FileDialogTest::typedPathLeavesNothingBehind_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Return") << QStringLiteral("Return");
    QTest::newRow("Enter") << QStringLiteral("Enter");
    QTest::newRow("Open button") << QStringLiteral("button");
}

void FileDialogTest::typedPathLeavesNothingBehind() {
    QFETCH(QString, how);
    Folder folder;
    Editor editor;
    const int watchesBefore = Watches();

    bool completionShown = false;
    int watchesWhileShown = 0;
    editor.open([&](QFileDialog* dialog) {
        QVERIFY(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        for (const QChar letter : folder.path("party.sav")) {
            QTest::keyClicks(KeyTarget(), QString(letter));
        }
        // The name box offers its completions for what was typed.
        completionShown = QTest::qWaitFor([] { return QApplication::activePopupWidget(); });
        watchesWhileShown = Watches();
        if (how == QLatin1String("button")) {
            auto* buttons = ui::DialogPart<QDialogButtonBox>(*dialog, "buttonBox");
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        } else {
            QTest::keyClick(KeyTarget(),
                            how == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter);
        }
    });
    QVERIFY(completionShown);
    QVERIFY(watchesWhileShown > watchesBefore); // the dialog watched the folder it listed
    QCOMPARE(uitest::EditorAccess::currentFileName(editor.editor), folder.path("party.sav"));

    // Nothing of the dialog is left: no window, no list, no watch; the editor has the keyboard.
    QCOMPARE(ShownWindows(), QStringList{QStringLiteral("ui::frmEditor frmEditor")});
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &editor.editor; }));
    QCOMPARE(Watches(), watchesBefore);

    // The first keys reach it: Alt+V, I shows the inventory, whose first scroll bar takes Up.
    QTest::keyClick(KeyTarget(), Qt::Key_V, Qt::AltModifier);
    auto* view = editor.editor.findChild<QMenu*>(QStringLiteral("mnuView"));
    QVERIFY(QTest::qWaitFor([view] { return view->isVisible(); }));
    QTest::keyClick(KeyTarget(), Qt::Key_I);
    QVERIFY(QTest::qWaitFor(
        [&] { return uitest::EditorAccess::control(editor.editor, "fraInventory")->isVisible(); }));
    QTest::keyClick(KeyTarget(), Qt::Key_Up);
    QCOMPARE(
        qobject_cast<QLineEdit*>(uitest::EditorAccess::control(editor.editor, "txtHouse"))->text(),
        QStringLiteral("8"));
    QCOMPARE(editor.messages.take(), QStringList());
}

void FileDialogTest::partsWithoutPublicApiAreThere() {
    Editor editor;
    QStringList missing;
    editor.open([&](QFileDialog* dialog) {
        // Every part the editor, these tests and the bench reach, as they reach it.
        const QList<QPair<const char*, QObject*>> parts{
            {"model", ui::DialogPart<QFileSystemModel>(*dialog, "qt_filesystem_model")},
            {"list", ui::DialogPart<QAbstractItemView>(*dialog, "listView")},
            {"details", ui::DialogPart<QTreeView>(*dialog, "treeView")},
            {"name box", ui::DialogPart<QLineEdit>(*dialog, "fileNameEdit")},
            {"file types", ui::DialogPart<QComboBox>(*dialog, "fileTypeCombo")},
            {"buttons", ui::DialogPart<QDialogButtonBox>(*dialog, "buttonBox")}};
        for (const auto& [what, part] : parts) {
            if (part == nullptr) {
                missing << QString::fromLatin1(what);
            }
        }
        // A part Qt does not have is said at once, not passed over.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("has no QLineEdit named nameBox")));
        if (ui::DialogPart<QLineEdit>(*dialog, "nameBox") != nullptr) {
            missing << QStringLiteral("(a part that is not there was found)");
        }
        ClickCancel(dialog);
    });
    QCOMPARE(missing, QStringList());
}

// Qt's own listing of a folder, as the dialog gets it, holds every name of it that is text:
// the dialog shows what Qt lists, and says under the list which names Qt leaves out.
void FileDialogTest::qtListsEveryTextName() {
    Folder folder;
    QStringList names{QStringLiteral("README"), QStringLiteral("backup.srm"),
                      QStringLiteral("notes.txt"), QStringLiteral("party.sav"),
                      QStringLiteral("slot1")};
    for (int n = 1; n <= 9; ++n) {
        names << uitest::WriteFile(folder.dir, QStringLiteral("game%1.sav").arg(n), "ORV")
                     .section(QLatin1Char('/'), -1);
    }
    names.sort();
    QStringList listed;
    QDirIterator entries(folder.dir.path(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        listed << QFileInfo(entries.next()).fileName();
    }
    listed.sort();
    // Seen in Qt 6.8.2 (Debian 13): its directory iterator keeps one decoder for the whole
    // folder and never clears its error, so every name after slot\xe9.sav is left out. Should
    // that Qt be mended, this passes unexpectedly and the mark goes; any other Qt must list all.
    if (QLibraryInfo::version() == QVersionNumber(6, 8, 2)) {
        QEXPECT_FAIL("", "Qt 6.8.2 lists no name after one that is not UTF-8", Continue);
    }
    QCOMPARE(listed, names);
}

void FileDialogTest::noticeSaysWhatIsUnlisted_data() {
    QTest::addColumn<QList<QByteArray>>("system");
    QTest::addColumn<QStringList>("qt");
    QTest::addColumn<QStringList>("unlisted");
    QTest::addColumn<QStringList>("said");
    const QByteArray latin1("slot\xe9.sav");
    QTest::newRow("all listed") << QList<QByteArray>{"a.sav", latin1, "b.sav"}
                                << QStringList{"a.sav", "b.sav"} << QStringList{} << QStringList{};
    QTest::newRow("left out after the name that is not UTF-8")
        << QList<QByteArray>{"c.sav", latin1, "b.sav", "\xc3\xa4.sav"} << QStringList{"c.sav"}
        << QStringList{"b.sav", "\u00e4.sav"}
        << QStringList{"Not listed here: \"b.sav\", \"\u00e4.sav\".", "(here \"slot\ufffd.sav\")",
                       "File name box", "convmv -f latin1"};
    QList<QByteArray> many{latin1};
    for (char n = 'a'; n <= 'j'; ++n) {
        many << QByteArray(1, n);
    }
    QTest::newRow("many left out, the first eight named")
        << many << QStringList{} << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}
        << QStringList{"\"g\", \"h\" and 2 more."};
}

void FileDialogTest::noticeSaysWhatIsUnlisted() {
    QFETCH(QList<QByteArray>, system);
    QFETCH(QStringList, qt);
    QFETCH(QStringList, unlisted);
    QFETCH(QStringList, said);
    QCOMPARE(ui::UnlistedNames(system, qt), unlisted);
    QList<QByteArray> undecodable;
    for (const QByteArray& name : system) {
        if (name.contains('\xe9')) {
            undecodable << name;
        }
    }
    const QString notice = ui::UnlistedNotice(unlisted, undecodable);
    QCOMPARE(notice.isEmpty(), unlisted.isEmpty());
    for (const QString& part : said) {
        QVERIFY2(notice.contains(part), qPrintable(notice));
    }
}

QTEST_MAIN(FileDialogTest)
#include "tst_filedialog.moc"
