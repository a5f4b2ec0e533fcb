// Where typed keys go: sequences of menu choices and clicks as a user makes them, then keys typed
// into whatever has the keyboard focus, checked against every field on screen or hidden and
// against the bytes that Save writes.

#include "formatfacts.h"
#include "testsupport.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/frmEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPair>
#include <QTest>

using uitest::Savestate;
using uitest::Session;

namespace {

// Inventory bytes, where tests/data/inventory_offsets.txt puts them.
const int kMoney = uitest::InventoryOffset(QStringLiteral("Money"));
const int kTent = uitest::InventoryOffset(QStringLiteral("Tent"));

using Changes = QList<QPair<int, QByteArray>>;

// The values are int because a brace list of char would reject constants above 127, such as 250 or
// 0x9A, as narrowing. The cast keeps the low eight bits, so a number of several bytes is written
// out by hand, lowest byte first: 250 in three bytes is Bytes({250, 0, 0}).
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// Encoding a character clears the filler byte of each of its spell levels.
QPair<int, QByteArray> Encoded(int character) {
    // The 32 bytes are eight levels of four, so the fillers are at 3, 7 and so on up to 31. They
    // are taken from a default Savestate, so the result fits a session only if its file began with
    // the same spell bytes.
    QByteArray spells = Savestate().bytes.mid(Savestate::magic(character), 32);
    for (int level = 0; level < 8; ++level) {
        spells[4 * level + 3] = 0;
    }
    // Offset in the whole file and replacement bytes, the form in which Changes lists what Save is
    // expected to write.
    return {Savestate::magic(character), spells};
}

// A number of 40,001 digits: longer than Qt lets a line edit hold by default.
QString LongNumber() {
    // The one digit that counts stands last. Cut at Qt's default of 32,767 characters, the text
    // would be nothing but zeros and read as 0 instead of 7, so a lost tail shows up in the stored
    // value.
    return QString(40000, QLatin1Char('0')) + QLatin1Char('7');
}

// The control with the keyboard focus; an editable drop-down's line edit counts as the drop-down,
// and "" stands for no control at all (none, or a window itself, which takes no keys).
QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    // The null string returned here equals the empty one in the test table, since QString's
    // comparison makes no difference between null and empty.
    if (!focus || focus->isWindow()) {
        return {};
    }
    // An editable QComboBox gives the focus to the line edit inside it, which is its child. The
    // name of the box is the one the tests know.
    if (auto* box = qobject_cast<QComboBox*>(focus->parentWidget());
        box && box->lineEdit() == focus) {
        focus = box;
    }
    return focus->objectName();
}

// Keeps failure output readable. Two long texts of the same length give the same result, so
// Differences cannot tell them apart; the pasted 40,001 digits appear as "<40001 characters>".
QString Shown(const QString& text) {
    return text.size() <= 40 ? text : QStringLiteral("<%1 characters>").arg(text.size());
}

// What every field of both windows shows, hidden or not.
QMap<QString, QString> Fields(Session& s) {
    // The keys are object names from both windows in one map, so a name used in both would keep
    // just the value inserted last. findChildren also goes through hidden panels, which is how a
    // key that reached an invisible field gets noticed.
    QMap<QString, QString> fields;
    QList<QWidget*> windows{&s.editor, uitest::EditorAccess::spellsAndEquipment(s.editor)};
    for (QWidget* window : windows) {
        for (auto* box : window->findChildren<ui::ComboBox*>()) {
            fields.insert(box->objectName(), box->text());
        }
        for (auto* edit : window->findChildren<QLineEdit*>()) {
            // The line edit inside a drop-down is skipped, as its text was already recorded under
            // the name of the drop-down.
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
    // QMap iterates in key order, so the result is sorted by field name, and the expected lists
    // must be in that order too: "txtLuck=7" before "vsbLuck=7". A field that is new in `after`
    // counts as changed unless it shows nothing; one found only in `before` is not reported.
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed << it.key() + QLatin1Char('=') + it.value();
        }
    }
    return changed;
}

QWidget* Control(Session& s, const QString& name) {
    if (QWidget* control = uitest::EditorAccess::control(s.editor, name)) {
        return control;
    }
    return uitest::EditorAccess::spellsAndEquipment(s.editor)->control(name);
}

// Activation arrives through the event loop, so the request alone is not enough:
// QApplication::focusWidget() depends on the active window, and keys sent too early would miss
// their field. False if the window does not become active within qWaitFor's timeout.
bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// One step as a user takes it. Menu steps: "open", "close", "view N". "click NAME" clicks a
// control, "activate main" / "activate equipment" brings a window to the front. Key steps go to
// whatever has the focus: "type TEXT", "key Up" (and Down, Tab, End, Delete, Backspace),
// "selectall" (Ctrl+A), "paste" (Ctrl+V of a 40,001-digit 7).
bool Step(Session& s, const QString& step) {
    // The split is at the first space alone, and the argument keeps the rest as it is: "type 7
    // apples" types "7 apples", and "type" followed by two spaces types one space.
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
        // QTest delivers the click to the very widget it is given, so for a drop-down it has to
        // name the line edit, the part that takes the focus and the typing.
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            control = box->lineEdit();
        }
        QTest::mouseClick(control, Qt::LeftButton);
        return true;
    }
    if (verb == QLatin1String("activate")) {
        // The casts give both branches one type; pointers to two different window classes have no
        // common type for the conditional operator.
        return Activate(
            argument == QLatin1String("main")
                ? static_cast<QWidget*>(&s.editor)
                : static_cast<QWidget*>(uitest::EditorAccess::spellsAndEquipment(s.editor)));
    }
    // The keys go where a user's keys go: to the focus, or to the active window without one.
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        target = QApplication::activeWindow();
    }
    // Without an active window there is nowhere for a key to go, and the step fails rather than
    // passing as a key that changed nothing.
    if (!target) {
        return false;
    }
    if (verb == QLatin1String("type")) {
        QTest::keyClicks(target, argument);
    } else if (verb == QLatin1String("selectall")) {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    } else if (verb == QLatin1String("paste")) {
        // The clipboard is filled right before each paste, so the step does not depend on what an
        // earlier test or another program left there.
        QApplication::clipboard()->setText(LongNumber());
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else if (verb == QLatin1String("key")) {
        static const QMap<QString, Qt::Key> keys{{QStringLiteral("Up"), Qt::Key_Up},
                                                 {QStringLiteral("Down"), Qt::Key_Down},
                                                 {QStringLiteral("Tab"), Qt::Key_Tab},
                                                 {QStringLiteral("End"), Qt::Key_End},
                                                 {QStringLiteral("Delete"), Qt::Key_Delete},
                                                 {QStringLiteral("Backspace"), Qt::Key_Backspace}};
        // A misspelt key name has to fail the step: value() would return key code 0 for it, and
        // the test would go on with a key that nobody meant.
        if (!keys.contains(argument)) {
            return false;
        }
        QTest::keyClick(target, keys.value(argument));
    } else {
        return false;
    }
    return true;
}

// Character 1 shown, its spells and equipment window in front and `dropDown` clicked there.
bool InSpellsWindow(Session& s, const char* dropDown) {
    // The order matters and the chain stops at the first failure: the main window must be active
    // for its menu, the file open before a character can be viewed, and the character on screen
    // before its button is clicked.
    if (!Activate(&s.editor) || !s.open() || !s.view(1) ||
        !Step(s, QStringLiteral("click cmdSpellsandEquipment"))) {
        return false;
    }
    ui::frmSpellsandEquipment* equipment = uitest::EditorAccess::spellsAndEquipment(s.editor);
    // The new window becomes active some time after the click on the button. Waiting for it makes
    // sure that the drop-down clicked next really gets the keyboard focus.
    return QTest::qWaitFor([equipment] { return QApplication::activeWindow() == equipment; }) &&
           Step(s, QStringLiteral("click ") + QLatin1String(dropDown));
}

} // namespace

class FocusTest : public QObject {
    Q_OBJECT

private slots:
    void keysGoWhereTheUserSees_data();
    void keysGoWhereTheUserSees();
    void spellsWindowTakesNoKeysAfterClose();
    void openGivesTheKeyboardBackToTheWindow();
    void altLettersInTheSpellsWindowOpenMenus();
    void storedViewShowsWhatIsStored_data();
    void storedViewShowsWhatIsStored();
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
        << none << none << Changes{{kTent, Bytes({7})}};
    // The 1 put back is selected, so the 7 replaces it.
    row("level erased: 1, then 7 over it")
        << QStringList{"open", "view 1", "click txtLevel"} << QStringLiteral("txtLevel")
        << QStringList{"selectall", "key Delete", "type 7"}
        << QStringList{"txtLevel=7", "vsbLevel=7"}
        << QStringList{uitest::FieldLimit("txtLevel").belowMessage} << none
        << Changes{Encoded(1), {c1 + 38, Bytes({6})}};
    row("maximum HP erased: 1, then 7 over it")
        << QStringList{"open", "view 1", "click txtHPm"} << QStringLiteral("txtHPm")
        << QStringList{"selectall", "key Delete", "type 7"} << QStringList{"txtHPm=7", "vsbHPm=7"}
        << QStringList{uitest::FieldLimit("txtHPm").belowMessage} << none
        << Changes{Encoded(1), {c1 + 12, Bytes({7, 0})}};

    // A lone "-" is a number on its way: -5 is below the bar's bottom, so the field gets 0 and
    // its message, in every spin pair that may hold 0.
    struct Negative {
        const char* field;
        int view;
        int offset;
    };
    const Negative negatives[] = {
        {"txtStrength", 1, c1 + 16},
        {"txtAgility", 1, c1 + 17},
        {"txtIntelligence", 1, c1 + 18},
        {"txtVitality", 1, c1 + 19},
        {"txtLuck", 1, c1 + 20},
        {"txtHPc", 1, c1 + 10},
        {"txtM1c", 1, Savestate::magic(1) + 32},
        {"txtM8m", 1, Savestate::magic(1) + 47},
        {"txtTent", 6, kTent},
    };
    for (const Negative& n : negatives) {
        const QString field = QString::fromLatin1(n.field);
        const uitest::FieldLimitRow& limits = uitest::FieldLimit(field);
        Changes written{{n.offset, field == QLatin1String("txtHPc") ? Bytes({0, 0}) : Bytes({0})}};
        if (n.view == 1) {
            written.prepend(Encoded(1));
        }
        QTest::newRow(qPrintable(QStringLiteral("-5 over ") + field))
            << QStringList{"open", QStringLiteral("view %1").arg(n.view), "click " + field} << field
            << QStringList{"selectall", "type -5"}
            << QStringList{field + QStringLiteral("=0"), limits.bar + "=0"}
            << QStringList{limits.belowMessage} << none << written;
    }

    // Leaving a field shows the number that Save stores.
    row("250,000 into the money, then Tab")
        << QStringList{"open", "view 6", "click txtMoney"} << QStringLiteral("txtMoney")
        << QStringList{"selectall", "type 250,000", "key Tab"} << QStringList{"txtMoney=250"}
        << none << none << Changes{{kMoney, Bytes({250, 0, 0})}};
    row("7 apples into strength, then Tab")
        << QStringList{"open", "view 1", "click txtStrength"} << QStringLiteral("txtStrength")
        << QStringList{"selectall", "type 7 apples", "key Tab"}
        << QStringList{"txtStrength=7", "vsbStrength=7"} << none << none
        << Changes{Encoded(1), {c1 + 16, Bytes({7})}};
    row("strength 150: the limit, caret at the end")
        << QStringList{"open", "view 1", "click txtStrength"} << QStringLiteral("txtStrength")
        << QStringList{"selectall", "type 150", "key Backspace"}
        << QStringList{"txtStrength=9", "vsbStrength=9"}
        << QStringList{uitest::FieldLimit("txtStrength").aboveMessage} << none
        << Changes{Encoded(1), {c1 + 16, Bytes({9})}};
    row("plain number erased, then 7")
        << QStringList{"open", "view 1", "click txtExperience"} << QStringLiteral("txtExperience")
        << QStringList{"selectall", "key Delete", "type 7"} << QStringList{"txtExperience=7"}
        << none << none << Changes{Encoded(1), {c1 + 7, Bytes({7, 0, 0})}};
    row("money erased, then 7") << QStringList{"open", "view 6", "click txtMoney"}
                                << QStringLiteral("txtMoney")
                                << QStringList{"selectall", "key Delete", "type 7"}
                                << QStringList{"txtMoney=7"} << none << none
                                << Changes{{kMoney, Bytes({7, 0, 0})}};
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
        << none << Changes{{kMoney, Bytes({7, 0, 0})}};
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
    // Has to come before the first step, since without an active window there is no focus widget
    // and keys would have no target.
    QVERIFY(Activate(&s.editor));
    // The focus is never on a control the user cannot see, whatever the step.
    auto run = [&s](const QStringList& steps) {
        // Stops at the first step that goes wrong and returns a description of it, so that the
        // QCOMPARE on an empty string prints which step failed; a plain false would hide that in a
        // long script.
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
    // Drops the messages that the steps in `before` may have caused, so that the later comparison
    // sees those of the keys alone.
    s.messages.take();

    // Taken after the focus is set up and before the first key, so that values loaded by opening a
    // file or changing views do not count as changes.
    const QMap<QString, QString> shown = Fields(s);
    QCOMPARE(run(keys), QString());
    QCOMPARE(Differences(shown, Fields(s)), changed);
    QCOMPARE(s.messages.take(), messages);

    QCOMPARE(run(after), QString());
    QVERIFY(s.save());
    QByteArray expected = s.original;
    // Each replacement is as long as what it replaces, so the later offsets stay valid. The whole
    // file is then compared, which makes any byte changed beyond the listed ones a failure.
    for (const auto& [offset, bytes] : written) {
        expected.replace(offset, bytes.size(), bytes);
    }
    QCOMPARE(s.file(), expected);
}

void FocusTest::openGivesTheKeyboardBackToTheWindow() {
    // Qt can miss the window system giving the keyboard back as the dialog closes (a screen
    // reader holding each key makes it so); the window then takes it itself, and a screen reader
    // says where it is.
    Session s;
    QWidget elsewhere;
    elsewhere.show();
    QVERIFY(Activate(&elsewhere));
    elsewhere.hide();
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }));
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitFor([&s] { return QApplication::activeWindow() == &s.editor; }));
    // No view yet: the window itself has the focus, where keys change nothing.
    QCOMPARE(QApplication::focusWidget(), &s.editor);
}

void FocusTest::spellsWindowTakesNoKeysAfterClose() {
    Session s;
    QVERIFY(InSpellsWindow(s, "cmbS21"));
    ui::frmSpellsandEquipment* equipment = uitest::EditorAccess::spellsAndEquipment(s.editor);
    QCOMPARE(FocusName(), QStringLiteral("cmbS21"));

    // The File menu belongs to the main window, so that window comes to the front for Close; the
    // spells window is activated again afterwards to receive the keys.
    QVERIFY(Activate(&s.editor));
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileClose"));
    QVERIFY(equipment->isVisible()); // it keeps the last character's values on show
    QVERIFY(Activate(equipment));
    // The window is active but no control in it has the focus, so Step sends the keys that follow
    // to the window itself.
    QCOMPARE(FocusName(), QString());
    const QMap<QString, QString> shown = Fields(s);
    // The keys are ones a drop-down would react to: text, both arrows and, as the last step, a
    // single space.
    for (const char* step : {"type Katana", "key Down", "key Up", "type  "}) {
        QVERIFY(Step(s, QString::fromLatin1(step)));
    }
    QCOMPARE(Differences(shown, Fields(s)), QStringList());

    // A character on screen again: the field that had the focus has it back.
    QVERIFY(Activate(&s.editor));
    QVERIFY(s.open());
    // A different character than before, so the focus must come back to the field even though its
    // contents are no longer the same.
    QVERIFY(s.view(2));
    QVERIFY(Activate(equipment));
    QCOMPARE(FocusName(), QStringLiteral("cmbS21"));
    QVERIFY(Step(s, QStringLiteral("selectall")));
    QVERIFY(Step(s, QStringLiteral("type FIRE")));
    // Select all came first, so the text is exactly FIRE only if both the shortcut and the letters
    // reached this drop-down.
    QCOMPARE(s.equipment("cmbS21")->text(), QStringLiteral("FIRE"));
}

void FocusTest::altLettersInTheSpellsWindowOpenMenus() {
    Session s;
    QVERIFY(InSpellsWindow(s, "cmbWS2"));
    const QMap<QString, QString> shown = Fields(s);
    auto* view = s.editor.findChild<QMenu*>(QStringLiteral("mnuView"));
    auto* file = s.editor.findChild<QMenu*>(QStringLiteral("mnuFile"));

    // A letter no menu has types nothing either.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(Differences(shown, Fields(s)), QStringList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([view] { return view->isVisible(); }));
    QCOMPARE(Differences(shown, Fields(s)), QStringList());
    // Its first item is highlighted, as when the main window has the keyboard, so a screen
    // reader has an item to read and Return chooses it.
    QCOMPARE(view->activeAction(), uitest::EditorAccess::viewItem(s.editor, 1));
    // With the View menu open, Alt+F moves to the File menu, as in the main window.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([file] { return file->isVisible(); }));
    QVERIFY(!view->isVisible());
    QVERIFY(file->activeAction() != nullptr);
    QCOMPARE(file->activeAction()->objectName(), QStringLiteral("mnuFileOpen"));
    QCOMPARE(Differences(shown, Fields(s)), QStringList());
    // And its items answer their letters: Close.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    QVERIFY(uitest::EditorAccess::currentFileName(s.editor).isEmpty());
}

void FocusTest::storedViewShowsWhatIsStored_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("store"); // "save", "view N" (the view left is stored)
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    const int c1 = Savestate::record(1);
    QTest::newRow("money 250,000, Save") << "txtMoney"
                                         << "250,000"
                                         << "save"
                                         << "250" << kMoney << Bytes({250, 0, 0});
    QTest::newRow("money 1e6, Save") << "txtMoney"
                                     << "1e6"
                                     << "save"
                                     << "1" << kMoney << Bytes({1, 0, 0});
    QTest::newRow("money 12.345, Save") << "txtMoney"
                                        << "12.345"
                                        << "save"
                                        << "12" << kMoney << Bytes({12, 0, 0});
    QTest::newRow("money in Arabic-Indic digits, Save")
        << "txtMoney" << QStringLiteral("\u0662\u0665\u0660") << "save"
        << "0" << kMoney << Bytes({0, 0, 0});
    QTest::newRow("money in full-width digits, then Character 1")
        << "txtMoney" << QStringLiteral("\uff12\uff15\uff10") << "view 1"
        << "0" << kMoney << Bytes({0, 0, 0});
    QTest::newRow("experience 250,000, Save") << "txtExperience"
                                              << "250,000"
                                              << "save"
                                              << "250" << c1 + 7 << Bytes({250, 0, 0});
    QTest::newRow("experience 12.5, Inventory") << "txtExperience"
                                                << "12.5"
                                                << "view 6"
                                                << "13" << c1 + 7 << Bytes({13, 0, 0});
    QTest::newRow("luck 7 apples, Save") << "txtLuck"
                                         << "7 apples"
                                         << "save"
                                         << "7" << c1 + 20 << Bytes({7});
}

void FocusTest::storedViewShowsWhatIsStored() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, store);
    QFETCH(QString, shown);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    Session s;
    QVERIFY(Activate(&s.editor));
    QVERIFY(s.open());
    // The money is in the inventory, view 6; the other fields of the table belong to character 1.
    const bool money = field == QLatin1String("txtMoney");
    QVERIFY(s.view(money ? 6 : 1));
    QVERIFY(Step(s, "click " + field));
    QVERIFY(Step(s, QStringLiteral("selectall")));
    for (const QChar letter : typed) { // keyClicks takes Latin-1 only
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QString(letter), Qt::NoModifier);
    }
    // Checked before anything is stored: the text may be corrected on storing but not while the
    // user is still typing.
    QCOMPARE(s.text(qPrintable(field))->text(), typed); // typing stays as typed
    if (store == QLatin1String("save")) {
        QVERIFY(s.save());
    } else {
        // Leaving the view stores its fields; the Save after it writes them to the file, so both
        // kinds of row end with bytes that can be compared.
        QVERIFY(s.view(store.section(QLatin1Char(' '), 1).toInt()));
        QVERIFY(s.save());
    }
    // The screen, hidden panel or not, shows what the file now holds.
    QCOMPARE(s.text(qPrintable(field))->text(), shown);
    // Just the bytes of this field are compared, because viewing character 1 also changes its
    // spell bytes, which this table does not list.
    QCOMPARE(s.file().mid(offset, bytes.size()), bytes);
    QCOMPARE(s.messages.take(), QStringList());
}

void FocusTest::itemLabelsAnswerTabAndSpace_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("tabs"); // from txtCabin, the last field of the inventory
    QTest::addColumn<int>("offset");
    QTest::newRow("first orb") << "lblULOrb" << 1 << uitest::ItemOffset("lblULOrb");
    QTest::newRow("last orb") << "lblLROrb" << 4 << uitest::ItemOffset("lblLROrb");
    QTest::newRow("first special item") << "lblLute" << 5 << uitest::ItemOffset("lblLute");
    QTest::newRow("right column") << "lblCanoe" << 20 << uitest::ItemOffset("lblCanoe");
    QTest::newRow("last special item") << "lblRuby" << 21 << uitest::ItemOffset("lblRuby");
}

void FocusTest::itemLabelsAnswerTabAndSpace() {
    QFETCH(QString, label);
    QFETCH(int, tabs);
    QFETCH(int, offset);
    Session s;
    QVERIFY(Activate(&s.editor));
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    auto* item = s.editor.findChild<ui::ItemLabel*>(label);
    QVERIFY(item);
    const bool missing = item->missing();
    // In the file a zero byte means that the item is missing. The starting state is read from the
    // sample, so the test works for items it has and for those it lacks.
    QCOMPARE(missing, s.original.at(offset) == 0);

    // A click toggles without taking the focus from the field that has it.
    QVERIFY(Step(s, QStringLiteral("click txtCabin")));
    QTest::mouseClick(item, Qt::LeftButton);
    QCOMPARE(item->missing(), !missing);
    QCOMPARE(FocusName(), QStringLiteral("txtCabin"));
    // The second click undoes the first, so that the Space below is the one change left for Save
    // to write.
    QTest::mouseClick(item, Qt::LeftButton);

    for (int i = 0; i < tabs; ++i) {
        QVERIFY(Step(s, QStringLiteral("key Tab")));
    }
    QCOMPARE(FocusName(), label);
    // Taken before the Space, so toggling the item must not alter any other field either.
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
    // The item ends up the other way round: a missing one is written as 1, and one that was there
    // as 0. No character was viewed, so this is the only byte of the file that may differ.
    expected[offset] = missing ? '\x01' : '\x00';
    QCOMPARE(s.file(), expected);
}

// Supplies main() with a QApplication, which the widgets need. The moc file included after it
// holds the meta-object code of the class, needed here because Q_OBJECT is used in a source file
// rather than a header.
QTEST_MAIN(FocusTest)
#include "tst_focus.moc"
