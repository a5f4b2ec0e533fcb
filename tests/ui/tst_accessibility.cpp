// What assistive tools are told about the editor's fields: each field and drop-down is named
// after its row whatever it shows and is labelled by its caption, frames by their own captions,
// every window is a window, a spin bar reads as the number it shows, and an item label says
// whether it is owned and toggles through its action. Every text a screen reader can ask of a
// field, at any offset, comes back at once and whole.

#include "formatfacts.h"
#include "testsupport.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/dialogs/frmSure.h"
#include "ui/main/frmEditor.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Inventory bytes, where tests/data/inventory_offsets.txt puts them.
const int kLute = uitest::InventoryOffset(QStringLiteral("Lute"));
// These offsets are looked up before main() runs, so InventoryOffset has to work while there is no
// QApplication yet.
const int kRod = uitest::InventoryOffset(QStringLiteral("Rod"));
const int kCanoe = uitest::InventoryOffset(QStringLiteral("Canoe"));
const int kULOrb = uitest::InventoryOffset(QStringLiteral("ULOrb"));

// Qt owns the interface and keeps it in its cache, so callers must not delete it. qFatal ends the
// program when a widget has none, which is why the tests use the result without checking it for
// null.
QAccessibleInterface* Accessible(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible) {
        qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
    }
    return accessible;
}

// A control of the main window or of the spells and equipment window.
QWidget* Control(uitest::Session& s, const QString& name) {
    // The main window is asked first, so a name that both windows use finds the main window's
    // control. "Frame2" is such a name: "Current Status" here and "Weapons" in the other window. A
    // test that needs the second one has to ask the spells and equipment window itself. A name
    // unknown to both gives whatever that window's control() returns, so callers check it.
    QWidget* widget = uitest::EditorAccess::control(s.editor, name);
    return widget ? widget : uitest::EditorAccess::spellsAndEquipment(s.editor)->control(name);
}

// Ends the test program when the requests made while it lives have not all come back within a
// minute, far beyond what answering them takes: a field that never answers would otherwise hold
// the test (and the screen reader, and the editor) for ever.
class Watchdog {
public:
    // The thread starts inside the constructor and `what` is kept as a bare pointer, so the text
    // has to outlive the object. The string literals the tests pass do.
    explicit Watchdog(const char* what)
        : thread_([this, what] {
              std::unique_lock lock(mutex_);
              // The predicate is tested before the first wait and after each wake-up. A watched
              // block that ends before this thread has even taken the lock is therefore still seen
              // as finished, and a spurious wake-up does not count as an answer.
              if (!done_.wait_for(lock, std::chrono::minutes(1), [this] { return finished_; })) {
                  std::fprintf(stderr, "FAIL: %s did not come back: the program hangs\n", what);
                  std::fflush(stderr);
                  // The main thread is stuck inside the request at this point, so no destructor or
                  // exit handler can be counted on to run. _Exit skips them all, and the flush
                  // above gets the message out first.
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~Watchdog() {
        {
            // The flag changes under the mutex so that the thread cannot test it, find it false
            // and then miss the notification. The lock is released before notify_one, so the woken
            // thread can take it at once.
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    // Declared last on purpose: members are built in this order, and the thread uses the mutex,
    // the condition and the flag as soon as it runs.
    std::thread thread_;
};

struct Unit {
    QString text;
    int start = 0;
    int end = 0;
    // QCOMPARE and QTEST need the comparison. It takes in the text and both offsets, so the right
    // word reported at the wrong place still fails.
    bool operator==(const Unit&) const = default;
};

// Qt Test finds this overload by the argument's type and prints the result when a comparison
// fails, for example "two" 4-7. It frees the returned string itself.
char* toString(const Unit& unit) {
    return QTest::toString(
        QStringLiteral("\"%1\" %2-%3").arg(unit.text).arg(unit.start).arg(unit.end));
}

enum class Where { Before, At, After };

// Folds the interface's three requests into one call whose result can be compared as a whole. The
// offsets come back through pointers, and a request that is refused is expected to set both to -1.
Unit TextUnit(QAccessibleTextInterface* text, Where where, int offset,
              QAccessible::TextBoundaryType type) {
    Unit unit{{}, 0, 0};
    switch (where) {
    case Where::Before:
        unit.text = text->textBeforeOffset(offset, type, &unit.start, &unit.end);
        break;
    case Where::At:
        unit.text = text->textAtOffset(offset, type, &unit.start, &unit.end);
        break;
    case Where::After:
        unit.text = text->textAfterOffset(offset, type, &unit.start, &unit.end);
        break;
    }
    return unit;
}

// Every line edit of both windows, the drop-downs' edit fields included.
QList<QLineEdit*> TextFields(uitest::Session& s) {
    // findChildren goes by the object tree and not by what is on screen, so fields of a view that
    // is not shown are in the list as well.
    return s.editor.findChildren<QLineEdit*>() +
           uitest::EditorAccess::spellsAndEquipment(s.editor)->findChildren<QLineEdit*>();
}

// Asks for the accessible interface of every widget at every event it gets, from the moment
// it exists, as eagerly as any Qt version or bridge might (Qt 6.8 asks when a window's title
// is set); Qt keeps the first answer for the widget's life.
class EagerAsker : public QObject {
public:
    // A filter on the application object sees an event before the widget it is meant for does, so
    // the question can reach a widget whose set-up has not finished.
    EagerAsker() { qApp->installEventFilter(this); }
    ~EagerAsker() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(EagerAsker)

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType()) {
            QAccessible::queryAccessibleInterface(watched);
        }
        // The base class answers false, which lets the event go on to its widget. The filter only
        // looks on.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test runs a slot ending in _data first and then the test of the same name once for each row
// it added. A failed QVERIFY or QCOMPARE returns from the function it stands in, so whatever a
// test must undo is left to destructors.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsAreNamedAfterTheirRows_data();
    void fieldsAreNamedAfterTheirRows();
    void captionsLabelTheirFields_data();
    void captionsLabelTheirFields();
    void framesAreNamedByTheirOwnCaptions();
    void everyWindowIsAnnouncedAsOne_data();
    void everyWindowIsAnnouncedAsOne();
    void spellsWindowSaysWhoseItShows();
    void spinBarsReadAsTheirNumber();
    void itemLabelsSayWhetherTheItemIsOwned();
    void itemLabelsToggleThroughTheirAction();
    void everyFieldAnswersEveryUnitAtEveryOffset();
    void fieldsAreSplitIntoUnitsAsReadersExpect_data();
    void fieldsAreSplitIntoUnitsAsReadersExpect();
    void attributeRunsCoverTheWholeText();

private:
    // One test object serves every test function, so both of these live through the whole run. An
    // answer left unused in the chooser would be handed to the next editor that asks, so a test
    // adds just as many as it will use.
    uitest::RecordingMessages messages_;
    uitest::ScriptedChooser chooser_;
};

void AccessibilityTest::fieldsAreNamedAfterTheirRows_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const char* const rows[][2] = {
        {"txtName", "Name"},
        {"cmbClass", "Class"},
        {"txtLevel", "Level"},
        {"vsbLevel", "Level"},
        {"txtExperienceNeeded", "Experience Needed"},
        {"txtStrength", "Strength"},
        {"vsbLuck", "Luck"},
        {"cmbCondition", "Condition"},
        {"txtHPc", "Current HP"},
        {"vsbHPm", "Maximum HP"},
        {"txtM4c", "Level 4 current magic points"},
        {"txtM8m", "Level 8 maximum magic points"},
        {"txtMoney", "Money"},
        {"txtHealptn", "HEAL Potion"},
        {"vsbTent", "TENT"},
        {"cmbWS1", "Weapon slot 1"},
        {"chkWS3", "Weapon slot 3 equipped"},
        {"cmbAS4", "Armour slot 4"},
        {"cmbS32", "Level 3 spell 2"},
        {"cmbS83", "Level 8 spell 3"},
    };
    // The control's name doubles as the row's name, so a failure says at once which control it
    // was.
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
}

void AccessibilityTest::fieldsAreNamedAfterTheirRows() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    // With a savestate shown every drop-down holds a text; the name must not become that text.
    uitest::Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QWidget* widget = Control(s, control);
    QVERIFY(widget);
    QCOMPARE(Accessible(widget)->text(QAccessible::Name), name);
    // A drop-down has two texts that could be mixed up: its row's name and the text it shows. The
    // first must stay the name and the second must be the value, before and after the text
    // changes.
    if (auto* combo = qobject_cast<ui::ComboBox*>(widget)) {
        QVERIFY(!combo->text().isEmpty());
        QCOMPARE(Accessible(combo)->role(), QAccessible::ComboBox);
        QCOMPARE(Accessible(combo)->text(QAccessible::Value), combo->text());
        // The focus child has to be the edit field inside the drop-down, as that is where the
        // typing goes.
        QCOMPARE(Accessible(combo)->focusChild()->object(), combo->lineEdit());
        combo->setText(QStringLiteral("typed"));
        QCOMPARE(Accessible(combo)->text(QAccessible::Name), name);
        QCOMPARE(Accessible(combo)->text(QAccessible::Value), QStringLiteral("typed"));
    }
}

void AccessibilityTest::captionsLabelTheirFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption"); // empty: no caption labels it, its own name is read
    const char* const rows[][2] = {
        {"txtName", "Name :"},
        {"cmbClass", "Class :"},
        {"txtLuck", "Luck :"},
        {"cmbCondition", "Condition :"},
        {"txtHPc", "Current HP :"},
        {"txtHPm", ""},
        {"txtM7c", "Magic LV 7 :"},
        {"txtM7m", ""},
        {"txtSoftptn", "SOFT Potion :"},
        {"cmbWS1", ""},
        {"cmbAS4", ""},
        {"cmbS51", "LV 5 :"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
}

void AccessibilityTest::captionsLabelTheirFields() {
    QFETCH(QString, field);
    QFETCH(QString, caption);
    // A caption that does not name the field in full ("/" before a maximum, "Slot 1 :" in the
    // Weapons frame) labels nothing: a screen reader reads a label in place of the name.
    uitest::Session s;
    QWidget* widget = Control(s, field);
    QVERIFY(widget);
    // Qt counts the frame the field lies in as a label too.
    QStringList labels;
    // Each relation pairs another object's interface with the kind of relation. Asked with Label,
    // the field gives the objects that label it; the cast to QLabel leaves out the frame.
    for (const auto& relation : Accessible(widget)->relations(QAccessible::Label)) {
        if (auto* label = qobject_cast<QLabel*>(relation.first->object())) {
            // A caption has to sit in the same frame as its field. One that reached across frames
            // would be read for a field it does not stand beside.
            QCOMPARE(label->parentWidget(), widget->parentWidget());
            labels << label->text();
        }
    }
    QCOMPARE(labels, caption.isEmpty() ? QStringList() : QStringList{caption});
    // The same rule seen from the labels' side: a label may have this field as its buddy only when
    // its text is the expected caption. For txtHPm the expected caption is empty, so a "/" tied to
    // it would fail here.
    for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>()) {
        QVERIFY2(label->buddy() != widget || label->text() == caption, qPrintable(label->text()));
    }
}

void AccessibilityTest::framesAreNamedByTheirOwnCaptions() {
    uitest::Session s;
    QVERIFY(s.open());
    // The first frame's caption follows the character shown, so viewing character 2 is what makes
    // "Character 2" the right answer below. Frames of the inventory view are asked for their names
    // although that view is not the one shown.
    QVERIFY(s.view(2));
    const char* const frames[][2] = {
        {"fraCharacter", "Character 2"},
        {"fraInfo", "Personal Info"},
        {"Frame2", "Current Status"},
        {"fraInventory", "Inventory"},
        {"Frame1", "Money"},
        {"Frame4", "Orbs"},
        {"Frame5", "Items"},
        {"Frame3", "Special Items"},
    };
    for (const auto& frame : frames) {
        QWidget* widget = uitest::EditorAccess::control(s.editor, QString::fromLatin1(frame[0]));
        QVERIFY2(widget, frame[0]);
        QCOMPARE(Accessible(widget)->role(), QAccessible::Grouping);
        QCOMPARE(Accessible(widget)->text(QAccessible::Name), QString::fromLatin1(frame[1]));
    }
    // Frame2, Frame3 and Frame4 exist in both windows with different captions, so these are looked
    // up in the spells and equipment window directly.
    ui::frmSpellsandEquipment* equipment = uitest::EditorAccess::spellsAndEquipment(s.editor);
    const char* const equipmentFrames[][2] = {
        {"Frame2", "Weapons"}, {"Frame4", "Armour"}, {"Frame3", "Spells"}};
    for (const auto& frame : equipmentFrames) {
        QWidget* widget = equipment->control(QString::fromLatin1(frame[0]));
        QVERIFY2(widget, frame[0]);
        QCOMPARE(Accessible(widget)->text(QAccessible::Name), QString::fromLatin1(frame[1]));
    }
}

void AccessibilityTest::everyWindowIsAnnouncedAsOne_data() {
    QTest::addColumn<bool>("askedFromTheStart");
    QTest::newRow("asked once set up") << false;
    QTest::newRow("asked at every event from the start") << true;
}

void AccessibilityTest::everyWindowIsAnnouncedAsOne() {
    QFETCH(bool, askedFromTheStart);
    // Declared ahead of the session so that the filter is in place while the editor's widgets are
    // being built, and is removed only after they are gone. In the row without it, the first
    // request from this test comes once the windows are set up.
    std::optional<EagerAsker> asker;
    if (askedFromTheStart) {
        asker.emplace();
    }
    uitest::Session s;
    QVERIFY(s.open());
    // The about window is made here, under the editor; the other three windows are reached through
    // the session's editor.
    ui::frmAbout about(&s.editor);
    const struct {
        QWidget* window;
        QAccessible::Role role;
        const char* name;
    } windows[] = {
        {&s.editor, QAccessible::Window, "Orvane Savestate Editor"},
        {uitest::EditorAccess::spellsAndEquipment(s.editor), QAccessible::Window,
         "Spells and Equipment"},
        {uitest::EditorAccess::savePrompt(s.editor), QAccessible::Dialog, "Are you sure?"},
        {&about, QAccessible::Dialog, "ORV Savestate Editor"},
    };
    for (const auto& want : windows) {
        QCOMPARE(Accessible(want.window)->role(), want.role);
        QCOMPARE(Accessible(want.window)->text(QAccessible::Name), QString::fromLatin1(want.name));
    }
    // A screen reader speaks a dialog with its labels that label no control: the question, so
    // that Yes and No answer something.
    QStringList question;
    // A label that has a buddy counts as that control's caption and would drop out of the spoken
    // question, so both the buddy and the relation have to be absent.
    for (auto* label : uitest::EditorAccess::savePrompt(s.editor)->findChildren<QLabel*>()) {
        QCOMPARE(label->buddy(), nullptr);
        QVERIFY(Accessible(label)->relations(QAccessible::Labelled).isEmpty());
        question << Accessible(label)->text(QAccessible::Name);
    }
    // The list is compared in the order findChildren gives, so the warning has to come before the
    // question.
    QCOMPARE(question, QStringList({"If you quit now you will lose all of your work!",
                                    "Do you want to save your changes?"}));
}

void AccessibilityTest::spellsWindowSaysWhoseItShows() {
    uitest::Session s;
    QVERIFY(s.open());
    // One interface is kept for the whole test. The description must therefore be worked out at
    // each request and not fixed when the interface was made.
    QAccessibleInterface* equipment =
        Accessible(uitest::EditorAccess::spellsAndEquipment(s.editor));
    // The characters come out of order, so neither a counter nor the first character could pass
    // for the one shown.
    for (const int character : {2, 4, 1}) {
        QVERIFY(s.view(character));
        QCOMPARE(equipment->text(QAccessible::Description),
                 QStringLiteral("Character %1").arg(character));
        QCOMPARE(equipment->text(QAccessible::Name), QStringLiteral("Spells and Equipment"));
    }
    // With the file closed no character is shown, so the description has to become empty and not
    // go on naming character 1, the last one viewed.
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileClose"));
    QCOMPARE(equipment->text(QAccessible::Description), QString());
}

void AccessibilityTest::spinBarsReadAsTheirNumber() {
    ui::frmEditor editor(messages_, chooser_);
    auto* strength = qobject_cast<ui::SpinBar*>(
        uitest::EditorAccess::control(editor, QStringLiteral("vsbStrength")));
    QAccessibleInterface* accessible = Accessible(strength);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    // The limits come from the table row of txtStrength: the bar has to offer the same range as
    // the field it belongs to.
    const uitest::FieldLimitRow limits = uitest::FieldLimit(QStringLiteral("txtStrength"));
    // No savestate has been opened in this editor, so 99 is what the bar holds from the start.
    QCOMPARE(value->currentValue().toInt(), 99);
    QCOMPARE(value->maximumValue().toInt(), limits.highest);
    QCOMPARE(value->minimumValue().toInt(), limits.lowest);
    // Set through the interface, the number has to reach the bar itself, and the text read out has
    // to follow it.
    value->setCurrentValue(12);
    QCOMPARE(strength->number(), 12);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("12"));
}

void AccessibilityTest::itemLabelsSayWhetherTheItemIsOwned() {
    QTemporaryDir dir;
    // One answer is queued for the one file this test opens: the lute's byte is 1, so it reads as
    // owned, and the rod's is 0, so it reads as missing.
    chooser_.answers << uitest::WriteFile(dir, QStringLiteral("party.sav"),
                                          uitest::Savestate().set(kLute, {1}).set(kRod, {0}).bytes);
    ui::frmEditor editor(messages_, chooser_);
    editor.show();
    QVERIFY(uitest::Choose(editor, "mnuFile", "mnuFileOpen"));
    QVERIFY(uitest::Choose(editor, "mnuView",
                           uitest::EditorAccess::viewItem(editor, ui::frmEditor::kInventoryView)));
    auto* lute = editor.findChild<ui::ItemLabel*>(QStringLiteral("lblLute"));
    auto* rod = editor.findChild<ui::ItemLabel*>(QStringLiteral("lblRod"));
    QCOMPARE(Accessible(lute)->text(QAccessible::Name), QStringLiteral("LUTE"));
    QCOMPARE(Accessible(lute)->text(QAccessible::Description), QStringLiteral("owned"));
    QCOMPARE(Accessible(rod)->text(QAccessible::Description), QStringLiteral("missing"));
    // After the click the same label has to answer differently, so the description cannot be a
    // text stored when the file was opened.
    QTest::mouseClick(lute, Qt::LeftButton);
    QCOMPARE(Accessible(lute)->text(QAccessible::Description), QStringLiteral("missing"));
}

void AccessibilityTest::itemLabelsToggleThroughTheirAction() {
    // One item starts missing and one owned, so the toggle is tried from either state.
    uitest::Session s(uitest::Savestate().set(kCanoe, {0}).set(kULOrb, {1}).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    // Remembered to show further down that toggling through the interface leaves the keyboard
    // focus where it was, although the labels report themselves as focusable.
    QWidget* focused = QApplication::focusWidget();
    for (const char* name : {"lblCanoe", "lblULOrb"}) {
        auto* item = s.editor.findChild<ui::ItemLabel*>(QString::fromLatin1(name));
        QVERIFY(item);
        QAccessibleInterface* accessible = Accessible(item);
        QCOMPARE(accessible->role(), QAccessible::CheckBox);
        QVERIFY(accessible->state().checkable);
        QVERIFY(accessible->state().focusable);
        QAccessibleActionInterface* action = accessible->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
        const bool missing = item->missing();
        QCOMPARE(missing, qstrcmp(name, "lblCanoe") == 0); // its item byte is 0
        // Two toggles, there and back. The canoe starts missing, so `now` is false and then true:
        // first checked and "owned", then unchecked and "missing" again. Each item ends as it
        // began, and the single toggle after the loop relies on that.
        for (const bool now : {!missing, missing}) {
            action->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(item->missing(), now);
            QCOMPARE(accessible->state().checked, !now);
            QCOMPARE(accessible->text(QAccessible::Description),
                     now ? QStringLiteral("missing") : QStringLiteral("owned"));
        }
    }
    QCOMPARE(QApplication::focusWidget(), focused);

    // The toggle is the click's: stored and saved as a click's would be.
    Accessible(s.editor.findChild<ui::ItemLabel*>(QStringLiteral("lblCanoe")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    // The view changes before the file is saved, so the toggled item also has to survive leaving
    // the inventory. The canoe's byte began as 0 and one more toggle makes it 1.
    QVERIFY(s.view(1));
    QVERIFY(s.save());
    QCOMPARE(s.file().at(kCanoe), '\x01');
}

void AccessibilityTest::everyFieldAnswersEveryUnitAtEveryOffset() {
    // Orca asks for the word at the caret after each Ctrl+Right, at the end of the text too.
    uitest::Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    const QList<QLineEdit*> fields = TextFields(s);
    QVERIFY(!fields.isEmpty());
    // Lives to the end of the function, so it covers the whole loop. If a check fails and returns
    // early, its destructor still stops the thread.
    Watchdog watchdog("a request for a unit of a field's text");
    for (QLineEdit* field : fields) {
        QAccessibleTextInterface* text = Accessible(field)->textInterface();
        QVERIFY(text);
        const int length = static_cast<int>(field->text().size());
        for (const auto type :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
            // The range goes past both ends on purpose: -2 stands for the caret, and length + 1
            // lies beyond the text. For "50" that is -2 to 3, six offsets, and with six kinds of
            // unit and three directions 108 requests.
            for (int offset = -2; offset <= length + 1; ++offset) {
                for (const Where where : {Where::Before, Where::At, Where::After}) {
                    const Unit unit = TextUnit(text, where, offset, type);
                    // A negative start means there is no such unit, so there is no range to check.
                    // Any other answer must lie inside the text and be exactly the part its
                    // offsets name.
                    if (unit.start >= 0) {
                        QVERIFY2(unit.start <= unit.end && unit.end <= length,
                                 qPrintable(field->objectName()));
                        QCOMPARE(unit.text, field->text().mid(unit.start, unit.end - unit.start));
                    }
                }
            }
        }
    }
}

void AccessibilityTest::fieldsAreSplitIntoUnitsAsReadersExpect_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Unit>("before");
    QTest::addColumn<Unit>("at");
    QTest::addColumn<Unit>("after");
    // The column is declared as int and Qt Test wants values of just that type, so the boundary
    // kinds are turned into ints here and cast back in the test.
    const int word = QAccessible::WordBoundary;
    const int character = QAccessible::CharBoundary;
    const int line = QAccessible::LineBoundary;
    // The word a caret has just passed over is the one at the end of the text.
    QTest::newRow("number, word at its start")
        << "12345" << word << 0 << Unit{"", 0, 0} << Unit{"12345", 0, 5} << Unit{"", 5, 5};
    QTest::newRow("number, word at its end")
        << "12345" << word << 5 << Unit{"", 0, 0} << Unit{"12345", 0, 5} << Unit{"", 5, 5};
    // Runs of spaces are units of their own. In "one two  three" the letters of "two" take offsets
    // 4 to 6, so offset 5 gives 4-7, with the single space 3-4 before it and both spaces, 7-9,
    // after it.
    QTest::newRow("words, in the second") << "one two  three" << word << 5 << Unit{" ", 3, 4}
                                          << Unit{"two", 4, 7} << Unit{"  ", 7, 9};
    QTest::newRow("words, at the end") << "one two  three" << word << 14 << Unit{"  ", 7, 9}
                                       << Unit{"three", 9, 14} << Unit{"", 14, 14};
    QTest::newRow("word of a field's caret (-2)")
        << "Ann" << word << -2 << Unit{"", 0, 0} << Unit{"Ann", 0, 3} << Unit{"", 3, 3};
    QTest::newRow("character inside")
        << "Ann" << character << 1 << Unit{"A", 0, 1} << Unit{"n", 1, 2} << Unit{"n", 2, 3};
    // Characters differ from words at the end of the text: offset 3 of "Ann" has no character, so
    // the unit there is empty, while a word request at the end still gives the last word.
    QTest::newRow("character at the end")
        << "Ann" << character << 3 << Unit{"n", 2, 3} << Unit{"", 3, 3} << Unit{"", 3, 3};
    QTest::newRow("line at the end")
        << "999935" << line << 6 << Unit{"", 0, 0} << Unit{"999935", 0, 6} << Unit{"", 6, 6};
    QTest::newRow("empty field") << "" << word << 0 << Unit{"", 0, 0} << Unit{"", 0, 0}
                                 << Unit{"", 0, 0};
    QTest::newRow("beyond the end")
        << "50" << word << 3 << Unit{"", -1, -1} << Unit{"", -1, -1} << Unit{"", -1, -1};
}

void AccessibilityTest::fieldsAreSplitIntoUnitsAsReadersExpect() {
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, offset);
    ui::frmEditor editor(messages_, chooser_);
    // Made after the editor and so destroyed before it. The field then takes itself off its
    // parent, which would otherwise try to delete an object on the stack.
    QLineEdit field(&editor);
    field.setText(text);
    // setText leaves the caret at the end. Moving it to 0 gives the row that asks at -2 a known
    // place to start from.
    field.setCursorPosition(0);
    QAccessibleTextInterface* units = Accessible(&field)->textInterface();
    QVERIFY(units);
    const auto boundary = static_cast<QAccessible::TextBoundaryType>(type);
    Watchdog watchdog("a request for a unit of a field's text");
    QTEST(TextUnit(units, Where::Before, offset, boundary), "before");
    QTEST(TextUnit(units, Where::At, offset, boundary), "at");
    QTEST(TextUnit(units, Where::After, offset, boundary), "after");
}

void AccessibilityTest::attributeRunsCoverTheWholeText() {
    // Orca builds the line it speaks from the runs: a run of no length drops a character.
    uitest::Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    for (QLineEdit* field : TextFields(s)) {
        QAccessibleTextInterface* text = Accessible(field)->textInterface();
        const int length = static_cast<int>(field->text().size());
        for (int offset = 0; offset <= length; ++offset) {
            // Both start at -1, a value no correct answer has, so a call that leaves them alone is
            // caught. The expected run is 0 to length at every offset, the one just after the last
            // character included.
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
        }
    }
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
