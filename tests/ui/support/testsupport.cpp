/*
 * Drives a real editor window by menus, keys and mouse clicks, while messages and file choices go
 * to in-memory objects that the test reads and fills. Savestate builds the file image, and Session
 * writes it to a scratch folder and shows the editor. The file is loaded only once open() queues
 * its path and picks the menu item, which makes the editor ask the chooser. EditorAccess is the
 * one way to the window's private members.
 */
#include "testsupport.h"

#include "formatfacts.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/frmEditor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

namespace uitest {

const QString& EditorAccess::currentFileName(const ui::frmEditor& editor) {
    return editor.CurrentFileName;
}

QWidget* EditorAccess::control(ui::frmEditor& editor, const QString& name) {
    return editor.control(name);
}

QAction* EditorAccess::viewItem(const ui::frmEditor& editor, int index) {
    return editor.viewItem(index);
}

ui::frmSpellsandEquipment* EditorAccess::spellsAndEquipment(ui::frmEditor& editor) {
    return editor.spellsAndEquipment();
}

ui::frmSure* EditorAccess::savePrompt(const ui::frmEditor& editor) {
    return editor.sure_;
}

void EditorAccess::setSaveSeam(ui::frmEditor& editor, codec::SaveSeam seam) {
    editor.saveSeam_ = std::move(seam);
}

// The returned control is dropped, as the call is made only for the building it triggers.
void BuildPartHolding(QWidget* window, const QString& name) {
    if (auto* editor = qobject_cast<ui::frmEditor*>(window)) {
        EditorAccess::control(*editor, name);
    } else if (auto* equipment = qobject_cast<ui::frmSpellsandEquipment*>(window)) {
        equipment->control(name);
    }
}

void RecordingMessages::show(QWidget*, const QString& text) {
    shown << text;
}

// Swapping leaves shown empty, so the next call returns only newer messages.
QStringList RecordingMessages::take() {
    QStringList taken;
    taken.swap(shown);
    return taken;
}

QString ScriptedChooser::openFileName(QWidget*, const QString& dialogTitle,
                                      const QString& dialogFilter, const QString& startFolder) {
    // Recorded even when the answer is a cancel; each call overwrites the values of the one
    // before.
    title = dialogTitle;
    filter = dialogFilter;
    folder = startFolder;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

Savestate::Savestate(int size) : bytes(size, '\0') {
    for (int i = 0; i < size; ++i) {
        // Byte 0 is 3, byte 1 is 10 and byte 37 is 262 & 0xFF = 6. Neighbouring bytes always
        // differ, so a shifted copy shows up.
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    // Laid over the pattern, so this must come second. Each row replaces as many bytes as it
    // holds, which keeps later offsets in place.
    for (const PartyBytes& row : Party()) {
        bytes.replace(row.offset, row.bytes.size(), row.bytes);
    }
}

Savestate& Savestate::set(int offset, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t value : values) {
        bytes[offset++] = static_cast<char>(value);
    }
    return *this;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

QMenu* OpenMenu(ui::frmEditor& editor, const char* name) {
    auto* menu = editor.findChild<QMenu*>(QString::fromLatin1(name));
    editor.menuBar()->setActiveAction(menu->menuAction());
    // Waits until the menu is on screen, since the caller sends its key to it next.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        qFatal("menu %s did not open", name);
    }
    return menu;
}

void CloseMenu(QMenu* menu) {
    menu->hide();
    if (!QTest::qWaitFor([menu] { return !menu->isVisible(); })) {
        qFatal("a menu did not close");
    }
}

QChar AccessKey(const QAction* item) {
    const QString text = item->text();
    // For "Save &As" this is A. Without an ampersand indexOf gives -1, and the first character is
    // taken.
    return text.at(text.indexOf(QLatin1Char('&')) + 1);
}

} // namespace

bool Choose(ui::frmEditor& editor, const char* menuName, QAction* item) {
    QMenu* menu = OpenMenu(editor, menuName);
    // Read only after the menu is open, because opening it may update the item's state. True means
    // the key was sent, not that the action succeeded.
    if (!item->isEnabled()) {
        CloseMenu(menu);
        return false;
    }
    QTest::keyClick(menu, AccessKey(item).toLatin1());
    return true;
}

bool Choose(ui::frmEditor& editor, const char* menuName, const char* itemName) {
    return Choose(editor, menuName, editor.findChild<QAction*>(QString::fromLatin1(itemName)));
}

bool EnabledWhenOpened(ui::frmEditor& editor, const char* menuName, QAction* item) {
    QMenu* menu = OpenMenu(editor, menuName);
    const bool enabled = item->isEnabled();
    CloseMenu(menu);
    return enabled;
}

// Members are built in declaration order, so messages and chooser exist before the editor that
// uses them and outlive it. The spy comes after the editor whose signal it records.
Session::Session(const QByteArray& bytes)
    : editor(messages, chooser), ended(&editor, &ui::frmEditor::programEnded) {
    path = WriteFile(dir, QStringLiteral("party.sav"), bytes);
    original = bytes;
    editor.show();
}

bool Session::open(const QString& file) {
    // Queued first, because the chooser takes it while the menu item runs. If the item is
    // disabled, the answer stays in the queue for a later call.
    chooser.answers << file;
    return Choose(editor, "mnuFile", "mnuFileOpen");
}

QLineEdit* Session::text(const char* name) {
    // The cast gives null when the control is missing or of another class.
    return qobject_cast<QLineEdit*>(EditorAccess::control(editor, QString::fromLatin1(name)));
}

ui::SpinBar* Session::bar(const char* name) {
    return qobject_cast<ui::SpinBar*>(EditorAccess::control(editor, QString::fromLatin1(name)));
}

ui::ComboBox* Session::equipment(const char* name) {
    return qobject_cast<ui::ComboBox*>(
        EditorAccess::spellsAndEquipment(editor)->control(QString::fromLatin1(name)));
}

void Session::type(const char* name, const QString& keys) {
    QLineEdit* field = text(name);
    field->selectAll();
    if (keys.isEmpty()) {
        // Typing an empty string would send no keys and leave the old text, so the selection is
        // deleted instead.
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, keys);
    }
}

int Session::markedView() const {
    for (int index : ui::frmEditor::kViews) {
        if (EditorAccess::viewItem(editor, index)->isChecked()) {
            return index;
        }
    }
    return 0;
}

QRect ArrowRect(const QScrollBar* bar, QStyle::SubControl arrow) {
    // Filled by hand because QScrollBar::initStyleOption is protected. The style works out the
    // arrow's place from these values, in the bar's own coordinates, which mouseClick expects.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) {
        // initFrom does not set this flag, and styles may read it besides the orientation.
        option.state |= QStyle::State_Horizontal;
    }
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
}

void ClickArrow(QScrollBar* bar, QStyle::SubControl arrow) {
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ArrowRect(bar, arrow).center());
}

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer) {
    // A modal window blocks the code that opened it, so the answer has to come from a timer
    // running in that window's event loop. Interval 0 checks on each pass until a modal window is
    // up.
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before answering, since the answer may run the event loop itself, as by
            // qWait, and would otherwise be called again.
            poll_.stop();
            answer(modal);
        }
    });
    poll_.start();
}

} // namespace uitest
