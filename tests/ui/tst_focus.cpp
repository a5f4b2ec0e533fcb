// Where typed keys go: sequences of menu choices and clicks as a user makes them, then keys typed
// into whatever has the keyboard focus, checked against every field on screen or hidden and
// against the bytes that Save writes.

#include "testsupport.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/frmEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTest>

using uitest::Savestate;
using uitest::Session;

namespace {

using Changes = QList<QPair<int, QByteArray>>;

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// Encoding a character clears the filler byte of each of its spell levels.
QPair<int, QByteArray> Encoded(int character) {
    QByteArray spells = Savestate().bytes.mid(Savestate::magic(character), 32);
    for (int level = 0; level < 8; ++level) {
        spells[4 * level + 3] = 0;
    }
    return {Savestate::magic(character), spells};
}

// A number of 40,001 digits: longer than Qt lets a line edit hold by default.
QString LongNumber() {
    return QString(40000, QLatin1Char('0')) + QLatin1Char('7');
}

// The control with the keyboard focus; an editable drop-down's line edit counts as the drop-down,
// and "" stands for no control at all (none, or a window itself, which takes no keys).
QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->isWindow()) {
        return {};
    }
    if (auto* box = qobject_cast<QComboBox*>(focus->parentWidget());
        box && box->lineEdit() == focus) {
        focus = box;
    }
    return focus->objectName();
}

QString Shown(const QString& text) {
    return text.size() <= 40 ? text : QStringLiteral("<%1 characters>").arg(text.size());
}

// What every field of both windows shows, hidden or not.
QMap<QString, QString> Fields(Session& s) {
    QMap<QString, QString> fields;
    QList<QWidget*> windows{&s.editor, s.editor.spellsAndEquipment()};
    for (QWidget* window : windows) {
        for (auto* box : window->findChildren<ui::ComboBox*>()) {
            fields.insert(box->objectName(), box->text());
        }
        for (auto* edit : window->findChildren<QLineEdit*>()) {
            if (!qobject_cast<QComboBox*>(edit->parentWidget())) {
                fields.insert(edit->objectName(), Shown(edit->text()));
            }
        }
        for (auto* bar : window->findChildren<ui::SpinBar*>()) {
            fields.insert(bar->objectName(), QString::number(bar->number()));
        }
        for (auto* box : window->findChildren<QCheckBox*>()) {
            fields.insert(box->objectName(),
                          box->isChecked() ? QStringLiteral("ticked") : QString());
        }
    }
    return fields;
}

// "name=shown" for each field that differs.
QStringList Differences(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed << it.key() + QLatin1Char('=') + it.value();
        }
    }
    return changed;
}

QWidget* Control(Session& s, const QString& name) {
    if (QWidget* control = s.editor.control(name)) {
        return control;
    }
    return s.editor.spellsAndEquipment()->findChild<QWidget*>(name);
}

bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// One step as a user takes it. Menu steps: "open", "close", "view N". "click NAME" clicks a
// control, "activate main" / "activate equipment" brings a window to the front. Key steps go to
// whatever has the focus: "type TEXT", "key Up" (and Down, Tab, End, Delete, Backspace),
// "selectall" (Ctrl+A), "paste" (Ctrl+V of a 40,001-digit 7).
bool Step(Session& s, const QString& step) {
    const QString verb = step.section(QLatin1Char(' '), 0, 0);
    const QString argument = step.section(QLatin1Char(' '), 1);
    if (verb == QLatin1String("open")) {
        return s.open();
    }
    if (verb == QLatin1String("close")) {
        return uitest::Choose(s.editor, "mnuFile", "mnuFileClose");
    }
    if (verb == QLatin1String("view")) {
        return s.view(argument.toInt());
    }
    if (verb == QLatin1String("click")) {
        QWidget* control = Control(s, argument);
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            control = box->lineEdit();
        }
        QTest::mouseClick(control, Qt::LeftButton);
        return true;
    }
    if (verb == QLatin1String("activate")) {
        return Activate(argument == QLatin1String("main")
                            ? static_cast<QWidget*>(&s.editor)
                            : static_cast<QWidget*>(s.editor.spellsAndEquipment()));
    }
    // The keys go where a user's keys go: to the focus, or to the active window without one.
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        target = QApplication::activeWindow();
    }
    if (!target) {
        return false;
    }
    if (verb == QLatin1String("type")) {
        QTest::keyClicks(target, argument);
    } else if (verb == QLatin1String("selectall")) {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    } else if (verb == QLatin1String("paste")) {
        QApplication::clipboard()->setText(LongNumber());
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else if (verb == QLatin1String("key")) {
        static const QMap<QString, Qt::Key> keys{{QStringLiteral("Up"), Qt::Key_Up},
                                                 {QStringLiteral("Down"), Qt::Key_Down},
                                                 {QStringLiteral("Tab"), Qt::Key_Tab},
                                                 {QStringLiteral("End"), Qt::Key_End},
                                                 {QStringLiteral("Delete"), Qt::Key_Delete},
                                                 {QStringLiteral("Backspace"), Qt::Key_Backspace}};
        if (!keys.contains(argument)) {
            return false;
        }
        QTest::keyClick(target, keys.value(argument));
    } else {
        return false;
    }
    return true;
}

} // namespace

class FocusTest : public QObject {
    Q_OBJECT

private slots:
    void keysGoWhereTheUserSees_data();
    void keysGoWhereTheUserSees();
    void spellsWindowTakesNoKeysAfterClose();
    void itemLabelsAnswerTabAndSpace_data();
    void itemLabelsAnswerTabAndSpace();
};

void FocusTest::keysGoWhereTheUserSees_data() {
    QTest::addColumn<QStringList>("before");   // steps up to the keys
    QTest::addColumn<QString>("focus");        // the control that has the focus then
    QTest::addColumn<QStringList>("keys");     // typed into whatever has the focus
    QTest::addColumn<QStringList>("changed");  // every field that the keys changed
    QTest::addColumn<QStringList>("messages"); // shown while the keys were typed
    QTest::addColumn<QStringList>("after");    // steps before Save
    QTest::addColumn<Changes>("written");      // the bytes Save changes

    const int c1 = Savestate::record(1);
    const int c2 = Savestate::record(2);
    const QStringList none;
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

    // Views.
    row("inventory > character: money stays")
        << QStringList{"open", "view 6", "click txtMoney", "view 1"}
        << QStringLiteral("cmdSpellsandEquipment") << QStringList{"type 99"} << none << none << none
        << Changes{Encoded(1)};
    row("character > inventory: the first bar takes Up")
        << QStringList{"open", "view 1", "click txtStrength", "view 6"}
        << QStringLiteral("vsbHouse") << QStringList{"key Up"}
        << QStringList{"txtHouse=8", "vsbHouse=8"} << none << none
        << Changes{Encoded(1), {56, Bytes({8})}};
    row("character > character: the field keeps the focus")
        << QStringList{"open", "view 1", "click txtLuck", "view 2"} << QStringLiteral("txtLuck")
        << QStringList{"selectall", "type 7"} << QStringList{"txtLuck=7", "vsbLuck=7"} << none
        << none << Changes{Encoded(1), Encoded(2), {c2 + 20, Bytes({7})}};
    row("first view after open") << QStringList{"open", "view 6"} << QStringLiteral("vsbHouse")
                                 << QStringList{"type 99"} << none << none << none << Changes{};

    // Close, and Open with no view chosen.
    row("close with a text box focused")
        << QStringList{"open", "view 1", "click txtName", "close"} << QStringLiteral("")
        << QStringList{"type QZ", "key Backspace"} << none << none << QStringList{"open", "view 1"}
        << Changes{Encoded(1)};
    row("close with a scroll bar focused")
        << QStringList{"open", "view 1", "click txtLuck", "key Tab", "close"} << QStringLiteral("")
        << QStringList{"key Up", "key Up", "key Down", "key Tab", "key Up"} << none << none
        << QStringList{"open", "view 1"} << Changes{Encoded(1)};
    row("close with the inventory's bar focused")
        << QStringList{"open", "view 6", "close"} << QStringLiteral("")
        << QStringList{"key Down", "type 5"} << none << none << QStringList{"open", "view 6"}
        << Changes{};
    row("close then open") << QStringList{"open", "view 1", "click txtName", "close", "open"}
                           << QStringLiteral("") << QStringList{"key Tab", "type Q", "key Up"}
                           << none << none << QStringList{"view 1"} << Changes{Encoded(1)};

    // Erase, then type: the next key continues from the text on screen.
    row("spin pair erased, then 7")
        << QStringList{"open", "view 1", "click txtLuck"} << QStringLiteral("txtLuck")
        << QStringList{"selectall", "key Delete", "type 7"} << QStringList{"txtLuck=7", "vsbLuck=7"}
        << none << none << Changes{Encoded(1), {c1 + 20, Bytes({7})}};
    row("spin pair erased, its 0 replaced by 7")
        << QStringList{"open", "view 1", "click txtLuck"} << QStringLiteral("txtLuck")
        << QStringList{"selectall", "key Delete", "selectall", "type 7"}
        << QStringList{"txtLuck=7", "vsbLuck=7"} << none << none
        << Changes{Encoded(1), {c1 + 20, Bytes({7})}};
    row("spin pair erased by Backspace, then 7")
        << QStringList{"open", "view 1", "click txtLuck"} << QStringLiteral("txtLuck")
        << QStringList{"key End", "key Backspace", "key Backspace", "type 7"}
        << QStringList{"txtLuck=7", "vsbLuck=7"} << none << none
        << Changes{Encoded(1), {c1 + 20, Bytes({7})}};
    row("magic points erased, then 7")
        << QStringList{"open", "view 1", "click txtM3c"} << QStringLiteral("txtM3c")
        << QStringList{"selectall", "key Delete", "type 7"} << QStringList{"txtM3c=7", "vsbM3c=7"}
        << none << none << Changes{Encoded(1), {Savestate::magic(1) + 34, Bytes({7})}};
    row("inventory count erased, then 7")
        << QStringList{"open", "view 6", "click txtTent"} << QStringLiteral("txtTent")
        << QStringList{"selectall", "key Delete", "type 7"} << QStringList{"txtTent=7", "vsbTent=7"}
        << none << none << Changes{{54, Bytes({7})}};
    row("level erased: 1, then 7 after it")
        << QStringList{"open", "view 1", "click txtLevel"} << QStringLiteral("txtLevel")
        << QStringList{"selectall", "key Delete", "type 7"}
        << QStringList{"txtLevel=17", "vsbLevel=17"}
        << QStringList{"The lowest possible level is 1"} << none
        << Changes{Encoded(1), {c1 + 38, Bytes({16})}};
    row("strength 150: the limit, caret at the end")
        << QStringList{"open", "view 1", "click txtStrength"} << QStringLiteral("txtStrength")
        << QStringList{"selectall", "type 150", "key Backspace"}
        << QStringList{"txtStrength=9", "vsbStrength=9"}
        << QStringList{"The greatest amount of strength is 99"} << none
        << Changes{Encoded(1), {c1 + 16, Bytes({9})}};
    row("plain number erased, then 7")
        << QStringList{"open", "view 1", "click txtExperience"} << QStringLiteral("txtExperience")
        << QStringList{"selectall", "key Delete", "type 7"} << QStringList{"txtExperience=7"}
        << none << none << Changes{Encoded(1), {c1 + 7, Bytes({7, 0, 0})}};
    row("money erased, then 7") << QStringList{"open", "view 6", "click txtMoney"}
                                << QStringLiteral("txtMoney")
                                << QStringList{"selectall", "key Delete", "type 7"}
                                << QStringList{"txtMoney=7"} << none << none
                                << Changes{{28, Bytes({7, 0, 0})}};
    row("name erased, then Q") << QStringList{"open", "view 1", "click txtName"}
                               << QStringLiteral("txtName")
                               << QStringList{"selectall", "key Delete", "type Q"}
                               << QStringList{"txtName=Q"} << none << none
                               << Changes{Encoded(1), {c1 + 2, Bytes({0x9A, 0xFF, 0xFF, 0xFF})}};
    row("class erased, then THIEF")
        << QStringList{"open", "view 1", "click cmbClass"} << QStringLiteral("cmbClass")
        << QStringList{"selectall", "key Delete", "type THIEF"} << QStringList{"cmbClass=THIEF"}
        << none << none << Changes{Encoded(1), {c1, Bytes({1})}};

    // A paste longer than Qt's default limit of a line edit keeps its last digit.
    row("40,001 digits pasted into a spin pair")
        << QStringList{"open", "view 1", "click txtLuck"} << QStringLiteral("txtLuck")
        << QStringList{"selectall", "paste"} << QStringList{"txtLuck=7", "vsbLuck=7"} << none
        << none << Changes{Encoded(1), {c1 + 20, Bytes({7})}};
    row("40,001 digits pasted into the money")
        << QStringList{"open", "view 6", "click txtMoney"} << QStringLiteral("txtMoney")
        << QStringList{"selectall", "paste"} << QStringList{"txtMoney=<40001 characters>"} << none
        << none << Changes{{28, Bytes({7, 0, 0})}};
}

void FocusTest::keysGoWhereTheUserSees() {
    QFETCH(QStringList, before);
    QFETCH(QString, focus);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);
    QFETCH(Changes, written);

    Session s;
    QVERIFY(Activate(&s.editor));
    // The focus is never on a control the user cannot see, whatever the step.
    auto run = [&s](const QStringList& steps) {
        for (const QString& step : steps) {
            if (!Step(s, step)) {
                return QStringLiteral("step failed: ") + step;
            }
            if (QWidget* focus = QApplication::focusWidget(); focus && !focus->isVisible()) {
                return QStringLiteral("after %1 the hidden %2 has the focus")
                    .arg(step, focus->objectName());
            }
        }
        return QString();
    };
    QCOMPARE(run(before), QString());
    QCOMPARE(FocusName(), focus);
    s.messages.take();

    const QMap<QString, QString> shown = Fields(s);
    QCOMPARE(run(keys), QString());
    QCOMPARE(Differences(shown, Fields(s)), changed);
    QCOMPARE(s.messages.take(), messages);

    QCOMPARE(run(after), QString());
    QVERIFY(s.save());
    QByteArray expected = s.original;
    for (const auto& [offset, bytes] : written) {
        expected.replace(offset, bytes.size(), bytes);
    }
    QCOMPARE(s.file(), expected);
}

void FocusTest::spellsWindowTakesNoKeysAfterClose() {
    Session s;
    QVERIFY(Activate(&s.editor));
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QVERIFY(Step(s, QStringLiteral("click cmdSpellsandEquipment")));
    frmSpellsandEquipment* equipment = s.editor.spellsAndEquipment();
    QVERIFY(QTest::qWaitFor([equipment] { return QApplication::activeWindow() == equipment; }));
    QVERIFY(Step(s, QStringLiteral("click cmbS21")));
    QCOMPARE(FocusName(), QStringLiteral("cmbS21"));

    QVERIFY(Activate(&s.editor));
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileClose"));
    QVERIFY(equipment->isVisible()); // it keeps the last character's values on show
    QVERIFY(Activate(equipment));
    QCOMPARE(FocusName(), QString());
    const QMap<QString, QString> shown = Fields(s);
    for (const char* step : {"type Katana", "key Down", "key Up", "type  "}) {
        QVERIFY(Step(s, QString::fromLatin1(step)));
    }
    QCOMPARE(Differences(shown, Fields(s)), QStringList());

    // A character on screen again: the field that had the focus has it back.
    QVERIFY(Activate(&s.editor));
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    QVERIFY(Activate(equipment));
    QCOMPARE(FocusName(), QStringLiteral("cmbS21"));
    QVERIFY(Step(s, QStringLiteral("selectall")));
    QVERIFY(Step(s, QStringLiteral("type FIRE")));
    QCOMPARE(s.equipment("cmbS21")->text(), QStringLiteral("FIRE"));
}

void FocusTest::itemLabelsAnswerTabAndSpace_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("tabs"); // from txtCabin, the last field of the inventory
    QTest::addColumn<int>("offset");
    QTest::newRow("first orb") << "lblULOrb" << 1 << 50;
    QTest::newRow("last orb") << "lblLROrb" << 4 << 53;
    QTest::newRow("first special item") << "lblLute" << 5 << 33;
    QTest::newRow("right column") << "lblCanoe" << 20 << 49;
    QTest::newRow("last special item") << "lblRuby" << 21 << 41;
}

void FocusTest::itemLabelsAnswerTabAndSpace() {
    QFETCH(QString, label);
    QFETCH(int, tabs);
    QFETCH(int, offset);
    Session s;
    QVERIFY(Activate(&s.editor));
    QVERIFY(s.open());
    QVERIFY(s.view(frmEditor::kInventoryView));
    auto* item = s.editor.findChild<ui::ItemLabel*>(label);
    QVERIFY(item);
    const bool missing = item->missing();
    QCOMPARE(missing, s.original.at(offset) == 0);

    // A click toggles without taking the focus from the field that has it.
    QVERIFY(Step(s, QStringLiteral("click txtCabin")));
    QTest::mouseClick(item, Qt::LeftButton);
    QCOMPARE(item->missing(), !missing);
    QCOMPARE(FocusName(), QStringLiteral("txtCabin"));
    QTest::mouseClick(item, Qt::LeftButton);

    for (int i = 0; i < tabs; ++i) {
        QVERIFY(Step(s, QStringLiteral("key Tab")));
    }
    QCOMPARE(FocusName(), label);
    const QMap<QString, QString> shown = Fields(s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(item->missing(), !missing);
    // Space with a modifier, and other keys, leave the item as it is and type nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(Step(s, QStringLiteral("type 7")));
    QCOMPARE(item->missing(), !missing);
    QCOMPARE(Differences(shown, Fields(s)), QStringList());
    QVERIFY(s.messages.take().isEmpty());

    QVERIFY(s.save());
    QByteArray expected = s.original;
    expected[offset] = missing ? '\x01' : '\x00';
    QCOMPARE(s.file(), expected);
}

QTEST_MAIN(FocusTest)
#include "tst_focus.moc"
