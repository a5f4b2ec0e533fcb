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

QStringList RecordingMessages::take() {
    QStringList taken;
    taken.swap(shown);
    return taken;
}

QString ScriptedChooser::openFileName(QWidget*, const QString& dialogTitle,
                                      const QString& dialogFilter, const QString& startFolder) {
    title = dialogTitle;
    filter = dialogFilter;
    folder = startFolder;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

Savestate::Savestate(int size) : bytes(size, '\0') {
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    set(InventoryOffset(QStringLiteral("Money")), {0xD2, 0x04, 0x00}); // money 1234
    std::uint8_t count = 5;                                            // tents 5 .. soft potions 10
    for (const InventorySpot& spot : InventorySpots()) {
        if (spot.kind == QLatin1String("item")) {
            set(spot.offset, {static_cast<std::uint8_t>(spot.offset % 3 == 0 ? 0 : 1)});
        } else if (spot.kind == QLatin1String("count")) {
            set(spot.offset, {count++});
        }
    }
    const std::uint8_t names[4][4] = {{0x8A, 0xB1, 0xB1, 0xFF},  // "Ann "
                                      {0x8B, 0xB2, 0xFF, 0xFF},  // "Bo  "
                                      {0x8C, 0xAC, 0xA7, 0xFF},  // "Cid "
                                      {0x8D, 0xA4, 0xB1, 0xFF}}; // "Dan "
    for (int n = 1; n <= 4; ++n) {
        const int c = record(n);
        const auto k = static_cast<std::uint8_t>(n);
        set(c + 0, {static_cast<std::uint8_t>(n - 1), 0});
        set(c + 2, {names[n - 1][0], names[n - 1][1], names[n - 1][2], names[n - 1][3]});
        set(c + 7, {0x10, 0x27, 0x00});                                   // experience 10000
        set(c + 10, {0x2C, 0x01, 0xF4, 0x01});                            // HP 300 / 500
        set(c + 16, {static_cast<std::uint8_t>(10 + k), 20, 30, 40, 50}); // statistics
        set(c + 22, {0xE8, 0x03});                                        // next level 1000
        set(c + 24, {0x8A, 0x00, 0x00, 0x00});                            // Large Knife, equipped
        set(c + 28, {0x20, 0x81, 0x00, 0x00});                            // Ribbon; Cloth equipped
        set(c + 38, {static_cast<std::uint8_t>(6 + k)});                  // level 7 + n
        const int m = magic(n);
        for (int level = 0; level < 8; ++level) {
            set(m + 4 * level, {1, 2, 0, 0x77}); // two spells, and a filler byte to be cleared
        }
        set(m + 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9});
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

QMenu* OpenMenu(ui::frmEditor& editor, const char* name) {
    auto* menu = editor.findChild<QMenu*>(QString::fromLatin1(name));
    editor.menuBar()->setActiveAction(menu->menuAction());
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
    return text.at(text.indexOf(QLatin1Char('&')) + 1);
}

} // namespace

bool Choose(ui::frmEditor& editor, const char* menuName, QAction* item) {
    QMenu* menu = OpenMenu(editor, menuName);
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

Session::Session(const QByteArray& bytes)
    : editor(messages, chooser), ended(&editor, &ui::frmEditor::programEnded) {
    path = WriteFile(dir, QStringLiteral("party.sav"), bytes);
    original = bytes;
    editor.show();
}

bool Session::open(const QString& file) {
    chooser.answers << file;
    return Choose(editor, "mnuFile", "mnuFileOpen");
}

QLineEdit* Session::text(const char* name) {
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
        option.state |= QStyle::State_Horizontal;
    }
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
}

void ClickArrow(QScrollBar* bar, QStyle::SubControl arrow) {
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ArrowRect(bar, arrow).center());
}

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer) {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll_.stop();
            answer(modal);
        }
    });
    poll_.start();
}

} // namespace uitest
