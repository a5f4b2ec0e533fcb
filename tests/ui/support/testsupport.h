#pragma once

// What the widget tests share: answers for the two user-facing seams, savestate files built
// byte by byte, and driving the menus the way a user does.

#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/main/frmEditor.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QAction;
class QLineEdit;
class QScrollBar;

namespace ui {
class ComboBox;
class SpinBar;
class frmSpellsandEquipment;
class frmSure;
} // namespace ui

namespace uitest {

// What only tests reach in the editor's window, as its friend: none of it is the window's API.
struct EditorAccess {
    static const QString& currentFileName(const ui::frmEditor& editor);
    // A control of the main window by its objectName, its panel built first if it is not yet,
    // as the editor builds it; nullptr for a name it has none of.
    static QWidget* control(ui::frmEditor& editor, const QString& name);
    static QAction* viewItem(const ui::frmEditor& editor, int index);
    // Built on first use, as the editor builds it.
    static ui::frmSpellsandEquipment* spellsAndEquipment(ui::frmEditor& editor);
    static ui::frmSure* savePrompt(const ui::frmEditor& editor);
    // In place of the real steps by which Save writes, syncs and closes the file.
    static void setSaveSeam(ui::frmEditor& editor, codec::SaveSeam seam);
};

// Builds the part of `window` that holds the control `name` when it is not built yet, through
// the accessor the program builds it by: a panel of the main window, or the controls of the
// spells and equipment window. Other windows are built whole from the start.
void BuildPartHolding(QWidget* window, const QString& name);

class RecordingMessages : public ui::UserMessages {
public:
    void show(QWidget* parent, const QString& text) override;
    // The messages shown since the last call.
    QStringList take();

    QStringList shown;
};

class ScriptedChooser : public ui::FileChooser {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) override;

    QStringList answers; // handed out in order; an empty list answers "cancelled"
    QString title;
    QString filter;
    QString folder;
};

// A savestate image: every byte outside the editor's fields carries a pattern that a stray write
// would disturb, and the four characters and the inventory hold the party of tests/data/party.txt.
class Savestate {
public:
    explicit Savestate(int size = 1008);

    Savestate& set(int offset, std::initializer_list<std::uint8_t> bytes);
    std::uint8_t at(int offset) const { return static_cast<std::uint8_t>(bytes[offset]); }

    static int record(int character) { return 256 + 64 * (character - 1); }
    static int magic(int character) { return 768 + 64 * (character - 1); }

    QByteArray bytes;
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Opens `menu` from the menu bar (so its items' states are set as a user would see them) and
// chooses `item` with its access key; returns false when the item is disabled.
bool Choose(ui::frmEditor& editor, const char* menu, QAction* item);
bool Choose(ui::frmEditor& editor, const char* menu, const char* item);
// Opens a menu and reports whether the item is enabled, then closes the menu again.
bool EnabledWhenOpened(ui::frmEditor& editor, const char* menu, QAction* item);

// Where a scroll bar's arrow is, as the bar's style lays it out, and a click on it.
QRect ArrowRect(const QScrollBar* bar, QStyle::SubControl arrow);
void ClickArrow(QScrollBar* bar, QStyle::SubControl arrow);

// Runs `answer` on the first modal window that comes up, from inside that window's own event
// loop; gives up when it goes out of scope.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer);

private:
    QTimer poll_;
};

// One editor over one generated savestate (party.sav in a fresh folder), shown, with the message
// boxes and the open-file dialog answered by the test.
struct Session {
    explicit Session(const QByteArray& bytes = Savestate().bytes);

    bool open(const QString& file);
    bool open() { return open(path); }
    bool view(int index) {
        return Choose(editor, "mnuView", EditorAccess::viewItem(editor, index));
    }
    bool save() { return Choose(editor, "mnuFile", "mnuFileSave"); }
    bool exit() { return Choose(editor, "mnuFile", "mnuFileExit"); }

    QLineEdit* text(const char* name);
    ui::SpinBar* bar(const char* name);
    ui::ComboBox* equipment(const char* name);
    QWidget* panel(const char* name) {
        return EditorAccess::control(editor, QString::fromLatin1(name));
    }

    // Replaces a field's text by typing, as a user does after selecting it all.
    void type(const char* name, const QString& keys);

    QByteArray file() const { return ReadFile(path); }
    int markedView() const;

    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedChooser chooser;
    ui::frmEditor editor;
    QSignalSpy ended;
    QString path;
    QByteArray original;
};

} // namespace uitest
