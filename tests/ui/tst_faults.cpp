// Save when something went wrong between Open and Save, or during it: a write, the sync or the
// close fails, another program changed the file or put another file in its place, the file was
// made read-only, removed, cut short or replaced by a folder. Each time the editor says what
// happened in one message, leaves the file byte for byte as it was before the save (but for
// what it cannot undo and names: zeros a cut left, another program's newer bytes), creates
// nothing, keeps every edit, and saves once things are put right (after opening the file again
// where it is another file now).

#include "codec/document.h"
#include "formatfacts.h"
#include "tests/codec/savefaults.h"
#include "testsupport.h"
#include "ui/dialogs/frmSure.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using uitest::Savestate;
using uitest::Session;

namespace {

// Inventory bytes, where tests/data/inventory_offsets.txt puts them.
const int kMoney = uitest::InventoryOffset(QStringLiteral("Money"));

// The codec tests' fake below the save, which makes the step a row picks fail.
using codec::test::Faults;

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Another party's savestate, longer, with other values in and between the fields.
QByteArray OtherParty() {
    Savestate other(1300);
    other.set(Savestate::record(1) + 16, {17}).set(Savestate::record(2) + 20, {9});
    other.set(kMoney, {0x10, 0x27, 0x00});
    for (int offset = 60; offset < 256; ++offset) {
        other.bytes[offset] = static_cast<char>(other.bytes[offset] ^ 0x3C);
    }
    return other.bytes;
}

// The edits each row makes, as the file holds them after a Save: luck of character 2 (stored
// when character 1 is shown) and strength of character 1 (stored by Save); both characters
// lose their spell filler bytes. After a fresh Open only character 1 is edited again.
QByteArray Edited(QByteArray file, bool withCharacter2) {
    file[Savestate::record(1) + 16] = 42;
    std::vector<int> shown{1};
    if (withCharacter2) {
        file[Savestate::record(2) + 20] = 3;
        shown.push_back(2);
    }
    for (int character : shown) {
        for (int level = 0; level < 8; ++level) {
            file[Savestate::magic(character) + 4 * level + 3] = 0;
        }
    }
    return file;
}

} // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void saveFaultKeepsEveryEdit_data();
    void saveFaultKeepsEveryEdit();
    void aChangeOutsideTheFieldsIsKept();
    void exitYesWithAChangedFileDoesNotEnd();
    void openRefusesNamesAndFilesThatAreNoSavestate();
};

void FaultsTest::saveFaultKeepsEveryEdit_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failingWrite"); // for "write": its call number
    QTest::addColumn<QString>("message");  // %1 is the path
    QTest::addColumn<bool>("reopen");      // the file must be opened again before the retry

    const QString asBefore = QStringLiteral(" Nothing was saved: the file is as it was before.");
    // Only what changed is written, in file order: character 1's statistics, character 2's,
    // then character 1's and character 2's magic records (spells with their filler bytes, and
    // the magic points next to them), four writes. The first fails; the failure comes after
    // character 1's statistics (the strength edit) but before character 2's; only the last of
    // the four fails.
    QTest::newRow("first-write")
        << "write" << 0
        << QStringLiteral("The file \"%1\" could not be written: Input/output error.") + asBefore
        << false;
    QTest::newRow("middle-write")
        << "write" << 1
        << QStringLiteral("The file \"%1\" could not be written: No space left on device.") +
               asBefore
        << false;
    QTest::newRow("last-write")
        << "write" << 3
        << QStringLiteral("The file \"%1\" could not be written: Input/output error.") + asBefore
        << false;
    QTest::newRow("fsync")
        << "fsync" << -1
        << QStringLiteral("The file \"%1\" could not be saved to disk: Input/output error.") +
               asBefore
        << false;
    QTest::newRow("close") << "close" << -1
                           << QStringLiteral(
                                  "The file \"%1\" could not be closed after saving: Input/output "
                                  "error.") +
                                  asBefore
                           << false;
    QTest::newRow("lock") << "lock" << -1
                          << QStringLiteral("The file \"%1\" could not be locked for saving: No "
                                            "locks available. Nothing was saved.")
                          << false;
    QTest::newRow("examine") << "examine" << -1
                             << QStringLiteral("The file \"%1\" could not be examined: "
                                               "Input/output error. Nothing was saved.")
                             << false;
    QTest::newRow("read") << "read" << -1
                          << QStringLiteral("The file \"%1\" could not be read before saving: "
                                            "Input/output error. Nothing was saved.")
                          << false;
    QTest::newRow("changed-underneath")
        << "changed" << -1
        << QStringLiteral("Another program has changed the file \"%1\" since it was opened or "
                          "last saved, so nothing was saved. Open it again to see the new "
                          "contents.")
        << true;
    const QString anotherFile =
        QStringLiteral("\"%1\" is no longer the file that was opened: another file has taken "
                       "its place. Nothing was saved; open it again to edit the file that is "
                       "there now.");
    QTest::newRow("replaced") << "replaced" << -1 << anotherFile << true;
    // Byte for byte the file that was opened, yet another file: told apart from a change only
    // by which file it is.
    QTest::newRow("replaced-by-copy") << "copy" << -1 << anotherFile << true;
    QTest::newRow("symlink") << "symlink" << -1 << anotherFile << true;
    // Root included: the mode decides, whoever runs the editor.
    QTest::newRow("readonly") << "readonly" << -1
                              << QStringLiteral(
                                     "The file \"%1\" is read-only, so nothing was saved.")
                              << false;
    // A file put back in place of a removed one may get the removed one's inode, so it is
    // opened again before the retry, whatever Save would make of it.
    QTest::newRow("removed") << "removed" << -1
                             << QStringLiteral(
                                    "The file \"%1\" does not exist, so nothing was saved.")
                             << true;
    QTest::newRow("truncated")
        << "truncated" << -1
        << QStringLiteral("The file \"%1\" is 1000 bytes long; a savestate has at least 1008 "
                          "bytes, so nothing was saved.")
        << false;
    QTest::newRow("directory")
        << "directory" << -1
        << QStringLiteral("\"%1\" is a folder, not a savestate file, so nothing was saved.")
        << true;
    // Cut to 500 bytes after the third write's check: that write, at 768, makes it 800 bytes
    // long again (the spells written there end at 800) with zeros below, which no put-back undoes.
    QTest::newRow("cut-and-grown")
        << "grown" << 2
        << QStringLiteral("The file \"%1\" was cut short while it was being saved, and the "
                          "save's next write made it 800 bytes long again, with zeros in bytes "
                          "500 to 767, so saving stopped. Every field it had written was put "
                          "back, but the file is not as it was before.")
        << false;
    // Another program writes character 1's statistics again after the first write; the last
    // write fails. Its bytes stay; opened again, the edit is made on them.
    QTest::newRow("others-bytes-kept")
        << "others" << 3
        << QStringLiteral("The file \"%1\" could not be written: No space left on device. "
                          "Bytes 272 to 276 hold what another program wrote there while the "
                          "file was being saved, and were left as it wrote them. Every other "
                          "field it had written was put back.")
        << true;
}

void FaultsTest::saveFaultKeepsEveryEdit() {
    QFETCH(QString, fault);
    QFETCH(int, failingWrite);
    QFETCH(QString, message);
    QFETCH(bool, reopen);
    const QString changedUnderneath =
        QStringLiteral("Another program has changed the file \"%1\" since it was opened or last "
                       "saved, so nothing was saved. Open it again to see the new contents.");

    Session s(Savestate(1100).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    s.type("txtLuck", QStringLiteral("3"));
    QVERIFY(s.view(1));
    s.type("txtStrength", QStringLiteral("42"));

    const QString name = QStringLiteral("party.sav");
    const QString other = s.dir.filePath(QStringLiteral("other.sav"));
    Faults faults;
    if (fault == QLatin1String("write")) {
        faults.failWrite = failingWrite;
        faults.writeError = failingWrite == 1 ? ENOSPC : EIO;
    } else if (fault == QLatin1String("fsync")) {
        faults.failSync = 0;
    } else if (fault == QLatin1String("close")) {
        faults.failClose = 0;
    } else if (fault == QLatin1String("lock")) {
        faults.lockError = ENOLCK;
    } else if (fault == QLatin1String("examine")) {
        faults.statusError = EIO;
    } else if (fault == QLatin1String("read")) {
        faults.readError = EIO;
    } else if (fault == QLatin1String("changed")) {
        // The game saved again: character 3's current HP.
        QByteArray changed = s.original;
        changed[Savestate::record(3) + 10] =
            static_cast<char>(changed[Savestate::record(3) + 10] ^ 0x01);
        uitest::WriteFile(s.dir, name, changed);
    } else if (fault == QLatin1String("replaced")) {
        uitest::WriteFile(s.dir, QStringLiteral("other.sav"), OtherParty());
        // As mv does: rename(2) over the open file's name.
        QVERIFY(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(s.path).constData()) == 0);
    } else if (fault == QLatin1String("copy")) {
        uitest::WriteFile(s.dir, QStringLiteral("other.sav"), s.original);
        QVERIFY(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(s.path).constData()) == 0);
    } else if (fault == QLatin1String("symlink")) {
        uitest::WriteFile(s.dir, QStringLiteral("other.sav"), OtherParty());
        QVERIFY(QFile::remove(s.path));
        QVERIFY(QFile::link(other, s.path));
    } else if (fault == QLatin1String("readonly")) {
        QVERIFY(
            QFile::setPermissions(s.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (fault == QLatin1String("removed")) {
        QVERIFY(QFile::remove(s.path));
    } else if (fault == QLatin1String("truncated")) {
        QVERIFY(QFile::resize(s.path, 1000));
    } else if (fault == QLatin1String("directory")) {
        QVERIFY(QFile::remove(s.path));
        QVERIFY(QDir(s.dir.path()).mkdir(name));
    } else if (fault == QLatin1String("grown")) {
        faults.meanwhileAt = failingWrite;
        faults.meanwhile = [&] { QFile::resize(s.path, 500); };
    } else if (fault == QLatin1String("others")) {
        faults.failWrite = failingWrite;
        faults.writeError = ENOSPC;
        faults.meanwhileAt = failingWrite;
        faults.meanwhile = [&] {
            QByteArray theirs = s.file();
            theirs[Savestate::record(1) + 16] = 77;
            uitest::WriteFile(s.dir, name, theirs);
        };
    }
    uitest::EditorAccess::setSaveSeam(s.editor, faults.Seam());
    const QStringList entries = Entries(s.dir.path());
    const bool isFile = QFileInfo(s.path).isFile();
    const QByteArray before = isFile ? s.file() : QByteArray();
    const QByteArray otherBefore = uitest::ReadFile(other);

    QVERIFY(s.save());
    QCOMPARE(s.messages.take(), QStringList{message.arg(s.path)});
    QCOMPARE(Entries(s.dir.path()), entries);
    QCOMPARE(QFileInfo(s.path).isFile(), isFile);
    if (fault == QLatin1String("grown")) {
        QByteArray grown = before.left(800);
        grown.replace(500, 268, QByteArray(268, '\0'));
        QCOMPARE(s.file(), grown);
    } else if (fault == QLatin1String("others")) {
        QByteArray theirs = before;
        theirs[Savestate::record(1) + 16] = 77;
        QCOMPARE(s.file(), theirs);
    } else if (isFile) {
        QCOMPARE(s.file(), before);
    }
    QCOMPARE(uitest::ReadFile(other), otherBefore);
    if (fault == QLatin1String("directory")) {
        QVERIFY(Entries(s.path).isEmpty());
    }
    QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), s.path);
    QCOMPARE(s.markedView(), 1);
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("42"));

    // Put right, Save writes every kept edit and nothing else; where the path names another
    // file now, that file is opened again first and the edit made again.
    uitest::EditorAccess::setSaveSeam(s.editor, {});
    if (fault == QLatin1String("readonly")) {
        QVERIFY(QFile::setPermissions(s.path, QFile::ReadOwner | QFile::WriteOwner));
    } else if (fault == QLatin1String("truncated") || fault == QLatin1String("grown")) {
        uitest::WriteFile(s.dir, name, s.original);
    } else if (fault == QLatin1String("removed") || fault == QLatin1String("directory")) {
        if (fault == QLatin1String("directory")) {
            QVERIFY(QDir(s.dir.path()).rmdir(name));
        }
        uitest::WriteFile(s.dir, name, s.original);
    }
    const QByteArray now = s.file();
    if (reopen) {
        if (fault != QLatin1String("removed") && fault != QLatin1String("directory")) {
            // Unopened, the path's new contents are refused and left alone.
            QVERIFY(s.save());
            QCOMPARE(s.messages.take(),
                     QStringList{fault == QLatin1String("others") ? changedUnderneath.arg(s.path)
                                                                  : message.arg(s.path)});
            QCOMPARE(s.file(), now);
        }
        QVERIFY(s.open());
        QCOMPARE(s.messages.take(), QStringList());
        QCOMPARE(s.text("txtStrength")->text(),
                 QString::number(static_cast<unsigned char>(now[Savestate::record(1) + 16])));
        s.type("txtStrength", QStringLiteral("42"));
    }
    QVERIFY(s.save());
    QCOMPARE(s.messages.take(), QStringList());
    QCOMPARE(s.file(), Edited(now, !reopen));
    if (fault == QLatin1String("symlink")) {
        QVERIFY(QFileInfo(s.path).isSymLink());
        QCOMPARE(uitest::ReadFile(other), Edited(otherBefore, false));
    }
}

// The editor never touches the bytes between its fields, so another program's change there is
// no conflict: Save goes ahead and the change stays.
void FaultsTest::aChangeOutsideTheFieldsIsKept() {
    Session s(Savestate(1100).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    s.type("txtLuck", QStringLiteral("3"));
    QVERIFY(s.view(1));
    s.type("txtStrength", QStringLiteral("42"));
    QByteArray changed = s.original;
    for (int offset : {0, 27, 31, 32, 60, 255, Savestate::record(1) + 6, Savestate::record(3) + 39,
                       Savestate::magic(2) + 48, 1008, 1099}) {
        changed[offset] = static_cast<char>(changed[offset] ^ 0xA5);
    }
    uitest::WriteFile(s.dir, QStringLiteral("party.sav"), changed);

    QVERIFY(s.save());
    QCOMPARE(s.messages.take(), QStringList());
    QCOMPARE(s.file(), Edited(changed, true));
}

// Exit, Yes saves first; when the file changed underneath, the save is refused with its message
// and the program stays, with the prompt up and every edit kept.
void FaultsTest::exitYesWithAChangedFileDoesNotEnd() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.type("txtLuck", QStringLiteral("7"));
    QByteArray changed = s.original;
    changed[Savestate::record(4) + 7] = static_cast<char>(changed[Savestate::record(4) + 7] ^ 0x10);
    uitest::WriteFile(s.dir, QStringLiteral("party.sav"), changed);

    QVERIFY(s.exit());
    ui::frmSure* prompt = uitest::EditorAccess::savePrompt(s.editor);
    prompt->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    const QStringList shown = s.messages.take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(
                 QStringLiteral("Another program has changed the file \"%1\"").arg(s.path)),
             qPrintable(shown.first()));
    QCOMPARE(s.ended.count(), 0);
    QVERIFY(s.editor.isVisible());
    QVERIFY(prompt->isVisible());
    QCOMPARE(s.file(), changed);
    QCOMPARE(s.text("txtLuck")->text(), QStringLiteral("7"));
}

// A name whose bytes are not text comes from the dialog with a replacement character; the file
// whose name is that character's own bytes is not opened in its place. A kernel file and a
// device are refused with their own message, and the open file stays open.
void FaultsTest::openRefusesNamesAndFilesThatAreNoSavestate() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.type("txtStrength", QStringLiteral("42"));
    const QByteArray stored = QFile::encodeName(s.dir.path()) + "/caf\xE9.sav";
    const QString shown = QFile::decodeName(stored);
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    uitest::WriteFile(s.dir, QStringLiteral("caf\uFFFD.sav"), OtherParty());

    const QString notText =
        QStringLiteral("The name \"%1\" is not stored as valid text, so it cannot be passed on "
                       "exactly and the file was not opened. Rename it and try again.");
    const QString kernel =
        QStringLiteral("\"%1\" is a file of the operating system's kernel, not a savestate file, "
                       "so it was not opened.");
    const QString device =
        QStringLiteral("\"%1\" is not a regular file, so it cannot be a savestate.");
    const std::pair<QString, QString> cases[] = {
        {shown, notText},
        {QStringLiteral("/proc/self/status"), kernel},
        {QStringLiteral("/dev/zero"), device},
    };
    for (const auto& [path, message] : cases) {
        QVERIFY(s.open(path));
        QCOMPARE(s.messages.take(), QStringList{message.arg(path)});
        QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), s.path);
        QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("42"));
    }
    QVERIFY(s.save());
    QCOMPARE(s.messages.take(), QStringList());
}

QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"
