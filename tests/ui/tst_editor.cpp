// The editor as a user drives it: menus opened, keys typed, arrows and labels clicked, files
// opened and saved, and what lands in the file byte by byte.

#include "codec/character.h"
#include "formatfacts.h"
#include "testsupport.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/dialogs/frmSure.h"
#include "ui/main/frmEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

using uitest::ClickArrow;
using uitest::ModalAnswer;
using uitest::Savestate;
using uitest::Session;

namespace {

// Inventory bytes, where tests/data/inventory_offsets.txt puts them.
const int kMoney = uitest::InventoryOffset(QStringLiteral("Money"));
// These offsets are looked up by name while the program's globals are initialised, so a row that
// moves in the offsets table moves all tests that use the constant with it.
const int kTent = uitest::InventoryOffset(QStringLiteral("Tent"));
const int kTail = uitest::InventoryOffset(QStringLiteral("Tail"));
const int kCanoe = uitest::InventoryOffset(QStringLiteral("Canoe"));

// The file as it should be: the original with the given bytes replaced.
QByteArray Expected(QByteArray bytes, std::initializer_list<std::pair<int, QByteArray>> changes) {
    // The changes are applied in the order given, so where two overlap the later one wins. Each
    // replacement overwrites exactly as many bytes as it holds, which keeps the length of the file
    // and the offsets of the changes after it.
    for (const auto& [offset, replacement] : changes) {
        bytes.replace(offset, replacement.size(), replacement);
    }
    return bytes;
}

// Takes int rather than char values so that bytes such as 0xFF can be written in a braced list,
// where a narrowing conversion to char would not compile. Each value is expected to lie between 0
// and 255; the cast keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// The eight spell filler bytes of a character once it has been encoded.
QByteArray ClearedSpells(const QByteArray& file, int character) {
    // Works on a copy of the 32 spell bytes, eight levels of four bytes each, so the caller's file
    // is left as it was. The magic points, which start at byte 32 of the magic record, are not
    // part of the result.
    QByteArray spells = file.mid(Savestate::magic(character), 32);
    for (int level = 0; level < 8; ++level) {
        // The fourth byte of each level: index 3 for the first level, 31 for the last. Storing a
        // character that has been shown writes 0 there, so expected files need it wherever a
        // character was shown.
        spells[4 * level + 3] = 0;
    }
    return spells;
}

// The number fields of a character and where their bytes are: in the character record (`magic`
// false) or the magic record, `offset` bytes from its start, `width` bytes little-endian, shown
// as the stored value plus `bias`. Typed from the savestate's layout.
struct NumberField {
    const char* name;
    // Chooses the start that `offset` counts from, and also keeps the value FieldValue gives to a
    // single digit.
    bool magic;
    int offset;
    int width;
    // Only txtLevel has one in the table: a level shown as 8 is stored as 7. Whoever writes an
    // expected byte subtracts it first, as the tests do before calling LittleEndian.
    int bias;
    int base; // the fixtures' values grow from here
};

// clang-format off
constexpr NumberField kNumberFields[] = {
    {"txtLevel", false, 38, 1, 1, 10},
    {"txtExperience", false, 7, 3, 0, 0x0B0C0D},
    {"txtHPc", false, 10, 2, 0, 0x0203},
    {"txtHPm", false, 12, 2, 0, 0x0304},
    {"txtStrength", false, 16, 1, 0, 11},
    {"txtAgility", false, 17, 1, 0, 22},
    {"txtIntelligence", false, 18, 1, 0, 33},
    {"txtVitality", false, 19, 1, 0, 44},
    {"txtLuck", false, 20, 1, 0, 55},
    {"txtExperienceNeeded", false, 22, 2, 0, 0x1234},
    {"txtM1c", true, 32, 1, 0, 0}, {"txtM2c", true, 33, 1, 0, 1},
    {"txtM3c", true, 34, 1, 0, 2}, {"txtM4c", true, 35, 1, 0, 3},
    {"txtM5c", true, 36, 1, 0, 4}, {"txtM6c", true, 37, 1, 0, 5},
    {"txtM7c", true, 38, 1, 0, 6}, {"txtM8c", true, 39, 1, 0, 7},
    {"txtM1m", true, 40, 1, 0, 9}, {"txtM2m", true, 41, 1, 0, 8},
    {"txtM3m", true, 42, 1, 0, 7}, {"txtM4m", true, 43, 1, 0, 6},
    {"txtM5m", true, 44, 1, 0, 5}, {"txtM6m", true, 45, 1, 0, 4},
    {"txtM7m", true, 46, 1, 0, 3}, {"txtM8m", true, 47, 1, 0, 2},
};
// clang-format on

// The value a fixture gives a field of character n: different for every character and, within
// each kind (the statistics, the eight current and the eight maximum magic points), for every
// field, and never the same for the current and the maximum of one level. `step` gives a second
// set of values for edits.
int FieldValue(const NumberField& field, int character, int step = 0) {
    // Strength of character 2 with step 5, for example, is 11 + 2 + 5 = 18.
    const int value = field.base + character + step;
    // Magic points are kept to one digit. The two bases of a level differ by an odd number, so the
    // same amount added to both never makes them equal modulo 10. A step of 5 changes the digit
    // for certain: base 9 for character 4 gives 3, and 8 with the step.
    return field.magic ? value % 10 : value;
}

// Gives an absolute file offset, ready for Expected or QByteArray::replace. Strength of character
// 2 comes out as record(2) + 16 = 336, the number editedStrengthOfCharacterTwoLandsAtItsOffset
// spells out.
int FieldOffset(const NumberField& field, int character) {
    return (field.magic ? Savestate::magic(character) : Savestate::record(character)) +
           field.offset;
}

// Lowest byte first, as the savestate holds its numbers: 999935 is 0x0F41FF, so a width of 3 gives
// FF 41 0F. Bits beyond the width are dropped, so the caller must pick a width that fits the
// value.
QByteArray LittleEndian(int value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return bytes;
}

// The 21 item labels and their captions; their item bytes are in tests/data/inventory_offsets.txt.
struct ItemField {
    // Serves twice, as the object name for findChild and as the key for ItemOffset. Object names
    // are matched with case, so the capital L of LblTail matters.
    const char* name;
    const char* caption;
};

// clang-format off
constexpr ItemField kItems[] = {
    {"lblLute", "LUTE"}, {"lblCrown", "CROWN"}, {"lblCrystal", "CRYSTAL"},
    {"lblHerb", "HERB"}, {"lblKey", "KEY"}, {"lblTNT", "TNT"},
    {"lblAdamant", "ADAMANT"}, {"lblSlab", "SLAB"}, {"lblRuby", "RUBY"},
    {"lblRod", "ROD"}, {"lblFloater", "FLOATER"}, {"lblChime", "CHIME"},
    {"LblTail", "TAIL"}, {"lblCube", "CUBE"}, {"lblBottle", "BOTTLE"},
    {"lblOxyale", "OXYALE"}, {"lblCanoe", "CANOE"},
    {"lblULOrb", "Upper Left Orb"}, {"lblUROrb", "Upper Right Orb"},
    {"lblLLOrb", "Lower Left Orb"}, {"lblLROrb", "Lower Right Orb"},
};
// clang-format on

ui::ItemLabel* ItemLabel(const Session& s, const char* name) {
    // Null when no label has that name, which includes the time before the first Open, since the
    // inventory's controls are not built until then.
    return s.editor.findChild<ui::ItemLabel*>(QString::fromLatin1(name));
}

// Every item byte set to `owned` (0 for missing).
QByteArray WithItems(QByteArray bytes, std::uint8_t owned) {
    // The parameter is a copy, so the caller keeps its own bytes. Owned is 2 where a test plays
    // the game's file and 1 where it expects what the editor writes.
    for (const ItemField& item : kItems) {
        bytes[uitest::ItemOffset(QString::fromLatin1(item.name))] = static_cast<char>(owned);
    }
    return bytes;
}

// Activation is granted by the window system some time after it is asked for. This runs the event
// loop until it has happened, or returns false once QTest's default time limit is over, so callers
// wrap it in QVERIFY.
bool WaitActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace

// QTest runs the private slots one by one. Each builds its own Session, with its own editor and
// savestate, so no test depends on what another left behind and they can be run singly. Most
// follow one pattern: open the file, choose a view, edit, then compare the saved file with the
// original plus the listed changes. Comparing all bytes also catches a write in the wrong place.
class EditorTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithNoFileAndDisabledItems();
    void exitWithoutFileEndsAtOnce();
    void openAsksWithTitleAndFilterAndShowsNoView();
    void saveRightAfterOpenChangesNoByte();
    void editedStrengthOfCharacterTwoLandsAtItsOffset();
    void leavingACharacterStoresItsFields();
    void choosingTheShownCharacterEncodesAndDecodesIt();
    void spellsAndEquipmentFollowTheShownCharacter();
    void panelsAreBuiltWhenFirstNeeded();
    void spellsWindowNeverShownStoresWhatItWouldHaveShown();
    void spellsWindowFirstShownHoldsTheCharacterShown();
    void equipmentEditedWhileInventoryShownIsNotStored();
    void equipmentIsDisabledWhileNoCharacterIsShown();
    void equipmentFirstBuiltWhileNoCharacterIsShownStartsDisabled();
    void promptAndEquipmentStayAboveTheMainWindow();
    void itemLabelsToggleAndAreStoredOnlyWhenEncoded();
    void inventoryEditReachesTheFileThroughSave();
    void closeDropsEditsAndExitNoLongerAsks();

    // A slot whose name ends in _data fills the table for the slot of the same name, which then
    // runs once per row and reads its columns with QFETCH. The names in addColumn and QFETCH must
    // match, and so must the types.
    void everyFieldShowsAndStoresItsOwnBytes_data();
    void everyFieldShowsAndStoresItsOwnBytes();
    void itemLabelsFeedTheirOwnBytes_data();
    void itemLabelsFeedTheirOwnBytes();
    void itemLabelToggledOnlyByAReleaseInsideIt();
    void secondOpenSetsEveryMarkAgain();
    void codesWithoutRowsComeBackUnchanged();

    void numberFieldLimits_data();
    void numberFieldLimits();
    void typedNumbersKeptToTheirLimits_data();
    void typedNumbersKeptToTheirLimits();
    void fractionsAreStoredAsTheNearestWholeNumber();
    void lettersAfterTheNumberStay();
    void longNamesAreCutToFourCharacters();
    void nameLimitCountsCharacters_data();
    void nameLimitCountsCharacters();
    void scrollBarsAndFieldsFollowEachOther();
    void scrollBarTakesTheFieldsNumberOnFocus();
    void draggedThumbReportsOnlyOnRelease_data();
    void draggedThumbReportsOnlyOnRelease();
    void valuesBeyondLimitsShowTheirMessagesWhileDecoding();

    void promptYesSavesTheShownViewAndEnds();
    void promptNoEndsWithoutWriting();
    void promptCancelKeepsEditing();
    void promptYesAfterCloseEndsWithoutWriting();
    void promptYesWhenTheSaveFailsKeepsTheProgramRunning();
    void closingTheWindowFrameAsksFirst();
    void promptKeys_data();
    void promptKeys();

    void refusedOpenChangesNothing_data();
    void refusedOpenChangesNothing();
    void cancelledOpenKeepsTheOpenFile();
    void openingAnotherFileShowsTheMarkedCharacterFromIt();
    void namesBeyondAsciiReachTheFileAndTheMessagesUnchanged();

    void aboutIsModalAndChangesNothing();
    void aboutBlocksInputToTheOtherWindows();
};

void EditorTest::startsWithNoFileAndDisabledItems() {
    Session s;
    QVERIFY(!s.panel("fraCharacter")->isVisible());
    QVERIFY(!s.panel("fraInventory")->isVisible());
    QCOMPARE(s.markedView(), 0);
    // The enabled state is asked for through the menu, as a user would meet it, rather than read
    // from the action alone.
    for (const char* item : {"mnuFileSave", "mnuFileClose"}) {
        QVERIFY2(!uitest::EnabledWhenOpened(
                     s.editor, "mnuFile", s.editor.findChild<QAction*>(QString::fromLatin1(item))),
                 item);
    }
    for (int index : ui::frmEditor::kViews) {
        QVERIFY(!uitest::EnabledWhenOpened(s.editor, "mnuView",
                                           uitest::EditorAccess::viewItem(s.editor, index)));
    }
    // view() and save() report whether their menu item could be chosen, so with the items disabled
    // both must return false. Elsewhere the tests wrap them in QVERIFY for the same reason.
    QVERIFY(!s.view(1));
    QVERIFY(!s.save());
}

void EditorTest::exitWithoutFileEndsAtOnce() {
    Session s;
    s.chooser.answers << QString(); // the first Open is cancelled
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileOpen"));
    QVERIFY(uitest::EditorAccess::currentFileName(s.editor).isEmpty());
    // With no file open there is nothing to ask about, so the program ends at this step, once, and
    // the prompt stays hidden.
    QVERIFY(s.exit());
    QCOMPARE(s.ended.count(), 1);
    QVERIFY(!uitest::EditorAccess::savePrompt(s.editor)->isVisible());
    QVERIFY(!s.editor.isVisible());
}

void EditorTest::openAsksWithTitleAndFilterAndShowsNoView() {
    Session s;
    QVERIFY(s.open());
    QCOMPARE(s.chooser.title, QStringLiteral("Choose a ORV savestate to edit."));
    QCOMPARE(s.chooser.filter, QStringLiteral("Savestate Files (*.s*);;All Files (*.*)"));
    // The whole path is kept, not just the file name.
    QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), s.path);
    // Opening alone shows neither panel and marks no view; that takes a choice in the View menu.
    // This is why most tests call view() right after open().
    QVERIFY(!s.panel("fraCharacter")->isVisible());
    QVERIFY(!s.panel("fraInventory")->isVisible());
    QCOMPARE(s.markedView(), 0);
    QVERIFY(uitest::EnabledWhenOpened(s.editor, "mnuFile",
                                      s.editor.findChild<QAction*>(QStringLiteral("mnuFileSave"))));
    QVERIFY(uitest::EnabledWhenOpened(s.editor, "mnuView",
                                      uitest::EditorAccess::viewItem(s.editor, 3)));
    // The inventory is filled at Open, before it is shown.
    QCOMPARE(s.text("txtMoney")->text(), QStringLiteral("1234"));
    QCOMPARE(s.text("txtSoftptn")->text(), QStringLiteral("10"));
    QVERIFY(s.messages.shown.isEmpty());
}

void EditorTest::saveRightAfterOpenChangesNoByte() {
    // An encoded inventory holds 1 for an owned item, so a TAIL of 2 that survives Save shows that
    // the inventory was not encoded. The spell filler bytes do the same service for the
    // characters.
    Session s(Savestate(1500).set(kTail, {2}).bytes);
    QVERIFY(s.open());
    QVERIFY(s.save());
    QCOMPARE(s.file(), s.original);
    QVERIFY(s.messages.shown.isEmpty());
}

void EditorTest::namesBeyondAsciiReachTheFileAndTheMessagesUnchanged() {
    // Letters beyond Latin-1 as well, which no Windows ANSI code page holds.
    const QString name = QStringLiteral("Spielstand Ärger 冒険.sav");
    Session s;
    // The same savestate under another name, so only the name can make a difference in what
    // follows.
    const QString other = uitest::WriteFile(s.dir, name, s.original);
    QVERIFY(s.open(other));
    QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), other);
    QVERIFY(s.view(2));
    s.type("txtStrength", QStringLiteral("13"));
    QVERIFY(s.save());
    // Read back through the non-ASCII path itself: the edit has to be in that very file, not in
    // one with a mangled name beside it.
    QCOMPARE(uitest::ReadFile(other).at(Savestate::record(2) + 16), char(13));
    QVERIFY(s.messages.shown.isEmpty());

    const QString shortName = QStringLiteral("kurz Ä冒.sav");
    // A file of 1007 bytes is too short to be accepted, which brings up a message that has to name
    // the file. That is how the name's way into the messages is checked.
    QVERIFY(s.open(uitest::WriteFile(s.dir, shortName, QByteArray(1007, 'x'))));
    // take() hands over the messages shown so far and empties the list, so the next check sees
    // only what came after it.
    const QStringList shown = s.messages.take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(shortName), qPrintable(shown.first()));
}

void EditorTest::editedStrengthOfCharacterTwoLandsAtItsOffset() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("12"));
    // The up arrow raises the number although Qt calls it the subtracting step. The bar counts in
    // negated positions, as draggedThumbReportsOnlyOnRelease shows.
    ClickArrow(s.bar("vsbStrength"), QStyle::SC_ScrollBarSubLine); // the up arrow
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("13"));
    // Leaving character 2 moves its fields into the editor's copy of the savestate; the file on
    // disk changes only at Save.
    QVERIFY(s.view(3));
    QVERIFY(s.save());
    // Character 2 was stored when it was left, character 3 by Save: both lose their spell
    // filler bytes; characters 1 and 4 were never shown and keep theirs.
    QCOMPARE(s.file(), Expected(s.original, {{336, Bytes({13})},
                                             {Savestate::magic(2), ClearedSpells(s.original, 2)},
                                             {Savestate::magic(3), ClearedSpells(s.original, 3)}}));
}

void EditorTest::leavingACharacterStoresItsFields() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QCOMPARE(s.panel("fraCharacter")->property("title").toString(), QStringLiteral("Character 1"));
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Ann "));
    s.type("txtName", QStringLiteral("Zed"));
    // Choosing another view first stores the shown character and then fills the same fields from
    // the next one, so the order inside that step decides whether "Zed" survives.
    QVERIFY(s.view(3));
    QCOMPARE(s.panel("fraCharacter")->property("title").toString(), QStringLiteral("Character 3"));
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Cid "));
    QVERIFY(s.view(1));
    // A name takes four bytes, so the three letters come back with a blank behind them. The blank
    // shows that the name went through encoding and decoding and was not simply left in the field.
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Zed "));
    QCOMPARE(s.bar("vsbLevel")->number(), 8);
    QCOMPARE(s.markedView(), 1);
}

void EditorTest::choosingTheShownCharacterEncodesAndDecodesIt() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(4));
    s.type("txtName", QStringLiteral("Al"));
    // As typed, without padding: nothing is encoded while the user is still in the field.
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Al"));
    // Choosing the view already shown is not skipped: the fields are stored and read again, which
    // fills the name up to four characters.
    QVERIFY(s.view(4));
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Al  "));
    QVERIFY(s.save());
    // The name starts two bytes into the record. A is 0x8A, l is 0xAF, and the two blanks are 0xFF
    // each.
    QCOMPARE(s.file().mid(Savestate::record(4) + 2, 4), Bytes({0x8A, 0xAF, 0xFF, 0xFF}));
}

void EditorTest::spellsAndEquipmentFollowTheShownCharacter() {
    // 0xA8 is weapon code 0x28 with the top bit set. The code selects Masmune, the top bit is the
    // equipped mark.
    Session s(Savestate().set(Savestate::record(2) + 24, {0xA8}).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QTest::mouseClick(qobject_cast<QPushButton*>(s.panel("cmdSpellsandEquipment")), Qt::LeftButton);
    ui::frmSpellsandEquipment* window = uitest::EditorAccess::spellsAndEquipment(s.editor);
    QVERIFY(window->isVisible());
    QCOMPARE(s.equipment("cmbWS1")->text(), QStringLiteral("Large Knife"));
    QCOMPARE(s.equipment("cmbS21")->text(), QStringLiteral("LAMP"));

    // An edit in the window is stored with its character.
    s.equipment("cmbWS2")->setText(QStringLiteral("Masmune"));
    window->findChild<QCheckBox*>(QStringLiteral("chkWS2"))->setChecked(true);
    s.equipment("cmbS13")->setText(QStringLiteral("ICE ")); // another level's spell: its own code

    // The window stays open and shows the next character at once.
    QVERIFY(s.view(2));
    QVERIFY(window->isVisible());
    QCOMPARE(s.equipment("cmbWS1")->text(), QStringLiteral("Masmune"));
    QVERIFY(window->findChild<QCheckBox*>(QStringLiteral("chkWS1"))->isChecked());
    QCOMPARE(s.equipment("cmbWS2")->text(), QStringLiteral("*Empty*"));

    // Command1 is this window's close button; in the save prompt the same name belongs to Yes.
    // Closing only hides the window, and what was entered is already stored.
    window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QVERIFY(!window->isVisible());
    QVERIFY(s.save());
    // Slot 1 keeps 0x8A, the equipped Large Knife. Slot 2 is Masmune, 0x28, plus the mark in 0x80,
    // which makes 0xA8. Character 1 was stored when view 2 was chosen, while Save itself encodes
    // character 2.
    QCOMPARE(s.file().mid(Savestate::record(1) + 24, 4), Bytes({0x8A, 0xA8, 0x00, 0x00}));
    // The first level keeps its spells 1 and 2, gets code 5 for ICE in the third slot, and has its
    // filler byte cleared.
    QCOMPARE(s.file().mid(Savestate::magic(1), 4), Bytes({1, 2, 5, 0}));
}

void EditorTest::panelsAreBuiltWhenFirstNeeded() {
    Session s;
    // Uses findChild because it only looks. A helper that fetches a control on demand could build
    // the very thing whose absence is being checked.
    auto built = [&s](const char* name) {
        return s.editor.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr;
    };
    // At start-up the two panels are there, empty.
    QVERIFY(built("fraCharacter") && built("fraInventory"));
    QVERIFY(!built("txtMoney") && !built("txtName"));
    // The window object itself is missing too at this point, not only its controls.
    QVERIFY(!s.editor.findChild<ui::frmSpellsandEquipment*>());
    // The first Open fills the inventory, so it builds it.
    QVERIFY(s.open());
    QVERIFY(built("txtMoney") && built("lblCanoe") && built("vsbSoftptn"));
    QCOMPARE(s.text("txtMoney")->text(), QStringLiteral("1234"));
    // Open fills the inventory but no character, so the character panel is still empty.
    QVERIFY(!built("txtName"));
    // The first character shown builds the character panel, and the spells window, whose
    // controls wait for it to be shown.
    QVERIFY(s.view(2));
    QVERIFY(built("txtName") && built("vsbM2m") && built("cmdSpellsandEquipment"));
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Bo  "));
    QVERIFY(s.editor.findChild<ui::frmSpellsandEquipment*>());
    // The window is a child of the editor, so this search goes through it as well: had its combo
    // boxes been built, they would be found here.
    QVERIFY(!built("cmbWS1"));
    QVERIFY(s.messages.take().isEmpty());
}

void EditorTest::spellsWindowNeverShownStoresWhatItWouldHaveShown() {
    // The same edit saved twice: once with the spells window never shown, whose controls are
    // then never built, and once with it shown. The file must come out the same.
    auto saveEditedStrength = [](bool showSpells) {
        // Each call has its own Session and so its own file, which makes the two results
        // independent of each other.
        Session s;
        // QVERIFY leaves with a plain return and cannot be used in a lambda that returns a value.
        // Failures come back as an empty or odd-sized array instead, and the size check after the
        // two calls catches them.
        if (!s.open() || !s.view(1)) {
            return QByteArray();
        }
        ui::frmSpellsandEquipment* window = uitest::EditorAccess::spellsAndEquipment(s.editor);
        if (showSpells) {
            // present() shows the window and with that builds its controls, so from here on the
            // weapons and spells are stored from those controls.
            window->present();
        } else if (window->findChild<ui::ComboBox*>(QStringLiteral("cmbWS1"))) {
            return QByteArray("built before it was shown");
        }
        s.type("txtStrength", QStringLiteral("42"));
        return s.save() ? s.file() : QByteArray();
    };
    const QByteArray neverShown = saveEditedStrength(false);
    const QByteArray shown = saveEditedStrength(true);
    // Has to come before the comparison of the two files: had both runs failed, two empty arrays
    // would be equal.
    QCOMPARE(neverShown.size(), Savestate().bytes.size());
    QCOMPARE(neverShown, shown);
    const Savestate original;
    const int record = Savestate::record(1);
    const int magic = Savestate::magic(1);
    QCOMPARE(neverShown.at(record + 16), char(42));
    // Weapons and armour as they were; the spells too, the unused fourth byte of each level
    // cleared as storing a shown character always clears it.
    QCOMPARE(neverShown.mid(record + 24, 8), original.bytes.mid(record + 24, 8));
    for (int level = 0; level < 8; ++level) {
        // Each level of the fixture holds spells 1 and 2 and an empty third slot; the last 0 is
        // the cleared filler byte.
        QCOMPARE(neverShown.mid(magic + 4 * level, 4), Bytes({1, 2, 0, 0}));
    }
}

void EditorTest::spellsWindowFirstShownHoldsTheCharacterShown() {
    // Character 2 holds Masmune, equipped, in weapon slot 1.
    Session s(Savestate().set(Savestate::record(2) + 24, {0xA8}).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    // Two characters pass before the window has any controls. What they show once built must come
    // from character 2, not from the first one the window was told about.
    QVERIFY(s.view(2));
    ui::frmSpellsandEquipment* window = uitest::EditorAccess::spellsAndEquipment(s.editor);
    QVERIFY(!window->findChild<ui::ComboBox*>(QStringLiteral("cmbWS1")));

    QTest::mouseClick(qobject_cast<QPushButton*>(s.panel("cmdSpellsandEquipment")), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(s.equipment("cmbWS1")->text(), QStringLiteral("Masmune"));
    // Row 40 is code 0x28, the stored 0xA8 without its equipped bit, so the rows of the list
    // follow the codes.
    QCOMPARE(s.equipment("cmbWS1")->currentIndex(), 40);
    QVERIFY(window->findChild<QCheckBox*>(QStringLiteral("chkWS1"))->isChecked());
    QCOMPARE(s.equipment("cmbAS1")->text(), QStringLiteral("Ribbon"));
    QCOMPARE(s.equipment("cmbS11")->text(), QStringLiteral("CURE"));
    QCOMPARE(s.equipment("cmbS11")->count(), 9);

    // An edit there is stored with character 2 when it is left.
    s.equipment("cmbWS2")->setText(QStringLiteral("Masmune"));
    // Leaving character 2 stores the window's edit; Save on its own would only encode character 1,
    // the one shown by then.
    QVERIFY(s.view(1));
    QCOMPARE(s.equipment("cmbWS1")->text(), QStringLiteral("Large Knife"));
    QVERIFY(s.save());
    // Slot 2 holds 0x28 and not 0xA8, because the weapon was chosen without ticking its equipped
    // mark.
    QCOMPARE(s.file().mid(Savestate::record(2) + 24, 4), Bytes({0xA8, 0x28, 0x00, 0x00}));
}

void EditorTest::equipmentEditedWhileInventoryShownIsNotStored() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    // setText works on a disabled box as well, since disabling only holds back the user's input.
    // This gets a value into the window that could not be typed there.
    s.equipment("cmbWS1")->setText(QStringLiteral("Katana"));
    // Leaving the inventory stores the inventory alone. Character 1 is then read again from the
    // savestate, and that replaces Katana.
    QVERIFY(s.view(1));
    QCOMPARE(s.equipment("cmbWS1")->text(), QStringLiteral("Large Knife"));
}

// Nothing Save would not store can be typed: with the inventory shown, or the file closed, the
// window's fields are disabled, still showing character 2's values; the next character view
// enables them again. Close stays usable.
void EditorTest::equipmentIsDisabledWhileNoCharacterIsShown() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    QTest::mouseClick(qobject_cast<QPushButton*>(s.panel("cmdSpellsandEquipment")), Qt::LeftButton);
    ui::frmSpellsandEquipment* window = uitest::EditorAccess::spellsAndEquipment(s.editor);
    QVERIFY(window->isVisible());
    const auto fields = [&] {
        QList<QWidget*> all;
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            all << box;
        }
        for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
            all << box;
        }
        return all;
    };
    // Eight weapon and armour boxes, their eight equipped marks, and three spells for each of the
    // eight levels make 40. The count also keeps the checks below honest, since an empty list
    // would pass as enabled and as disabled alike.
    QCOMPARE(fields().size(), 40);
    // True only when all fields are in the wanted state. Its opposite would not do: !enabled(true)
    // already holds when a single field is disabled.
    const auto enabled = [&](bool wanted) {
        for (QWidget* field : fields()) {
            if (field->isEnabled() != wanted) {
                return false;
            }
        }
        return true;
    };
    QVERIFY(enabled(true));
    const QString weapon = s.equipment("cmbWS1")->text();

    // First the inventory, then Close: the two ways of having no character on show. The second one
    // needs the file opened again before a character can be chosen.
    for (const bool closing : {false, true}) {
        const char* away = closing ? "close" : "inventory";
        QVERIFY(closing ? uitest::Choose(s.editor, "mnuFile", "mnuFileClose")
                        : s.view(ui::frmEditor::kInventoryView));
        QVERIFY2(enabled(false), away);
        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
        QCOMPARE(s.equipment("cmbWS1")->text(), weapon);
        // Real key events this time, which a disabled widget does not take, so the text must stay
        // as it was.
        QTest::keyClicks(s.equipment("cmbWS1"), QStringLiteral("Katana"));
        QCOMPARE(s.equipment("cmbWS1")->text(), weapon);
        if (closing) {
            QVERIFY(s.open());
        }
        QVERIFY(s.view(2));
        QVERIFY2(enabled(true), away);
    }
    QVERIFY(s.save());
    // After both rounds the weapons of character 2 are byte for byte the original ones, so nothing
    // typed while the fields were disabled got through.
    QCOMPARE(s.file().mid(Savestate::record(2) + 24, 4),
             s.original.mid(Savestate::record(2) + 24, 4));
}

// The window's controls are built when first asked for; built while the inventory is shown, they
// start disabled as those built earlier would be, and the next character view enables them.
void EditorTest::equipmentFirstBuiltWhileNoCharacterIsShownStartsDisabled() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    ui::frmSpellsandEquipment* window = uitest::EditorAccess::spellsAndEquipment(s.editor);
    // Asks for a control for the first time, and does so with the inventory shown, so the controls
    // are built in exactly that state. The mark of the fourth armour slot stands for the check
    // boxes, cmbWS1 for the combo boxes.
    QWidget* mark = window->equippedBox(codec::kArmour.markIndex(4));
    QVERIFY(!s.equipment("cmbWS1")->isEnabled());
    QVERIFY(!mark->isEnabled());
    QVERIFY(s.view(3));
    QVERIFY(s.equipment("cmbWS1")->isEnabled());
    QVERIFY(mark->isEnabled());
}

// The prompt and the spells and equipment window are dialogs of the main window, which the
// window system keeps above it (on X11 only a dialog's transient parent is passed on as
// WM_TRANSIENT_FOR), and neither is modal: the main window still takes the View menu.
void EditorTest::promptAndEquipmentStayAboveTheMainWindow() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QTest::mouseClick(qobject_cast<QPushButton*>(s.panel("cmdSpellsandEquipment")), Qt::LeftButton);
    // With a file open, Exit only brings up the prompt, so both windows are now on screen
    // together.
    QVERIFY(s.exit());
    const QList<QWidget*> windows{uitest::EditorAccess::spellsAndEquipment(s.editor),
                                  uitest::EditorAccess::savePrompt(s.editor)};
    for (QWidget* window : windows) {
        QVERIFY2(window->isVisible(), qPrintable(window->objectName()));
        QCOMPARE(window->windowType(), Qt::Dialog);
        // windowHandle() is null until a widget has a native window, so this check guards the call
        // on the next line.
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->transientParent(), s.editor.windowHandle());
        QCOMPARE(window->windowModality(), Qt::NonModal);
    }
    // A modal window would have blocked this choice.
    QVERIFY(s.view(2));
    QCOMPARE(s.markedView(), 2);
}

void EditorTest::itemLabelsToggleAndAreStoredOnlyWhenEncoded() {
    // TAIL holds 2 and CANOE 0 (missing); 49 is the canoe's byte.
    Session s(Savestate().set(kTail, {2}).set(kCanoe, {0}).bytes);
    QVERIFY(s.open());
    QVERIFY(s.save());
    QCOMPARE(s.file().at(kTail), char(2)); // not shown, not re-encoded

    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    QVERIFY(s.panel("fraInventory")->isVisible());
    auto* canoe = s.editor.findChild<ui::ItemLabel*>(QStringLiteral("lblCanoe"));
    auto* tail = s.editor.findChild<ui::ItemLabel*>(QStringLiteral("LblTail"));
    QVERIFY(canoe->missing());
    QVERIFY(!tail->missing());
    // Missing is shown to the user as struck-out text, so the font has to agree with the flag.
    QVERIFY(canoe->font().strikeOut() && !tail->font().strikeOut());
    QTest::mouseClick(canoe, Qt::LeftButton);
    QVERIFY(!canoe->missing());
    // Two clicks bring TAIL back to owned, but the 2 it was loaded with is not remembered: the
    // label knows only owned and missing, and owned is written as 1.
    QTest::mouseClick(tail, Qt::LeftButton);
    QTest::mouseClick(tail, Qt::LeftButton);
    QVERIFY(!tail->missing());
    QVERIFY(s.view(1)); // leaving the inventory stores it
    QVERIFY(s.save());
    QCOMPARE(s.file().at(kTail), char(1));
    QCOMPARE(s.file().at(kCanoe), char(1));
}

void EditorTest::inventoryEditReachesTheFileThroughSave() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    // 999935 is 0x0F41FF, a number with three different bytes, so a wrong byte order or a lost
    // high byte would show in the file.
    s.type("txtMoney", QStringLiteral("999935"));
    ClickArrow(s.bar("vsbTent"), QStyle::SC_ScrollBarAddLine); // the down arrow: 5 -> 4
    QCOMPARE(s.text("txtTent")->text(), QStringLiteral("4"));
    QVERIFY(s.save());
    QCOMPARE(s.file(),
             Expected(s.original, {{kMoney, Bytes({0xFF, 0x41, 0x0F})}, {kTent, Bytes({4})}}));
}

void EditorTest::closeDropsEditsAndExitNoLongerAsks() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    s.type("txtLuck", QStringLiteral("1"));
    // Close does not ask and does not store: the Luck just typed is gone, as the comparison with
    // the original file at the end confirms.
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileClose"));
    QVERIFY(uitest::EditorAccess::currentFileName(s.editor).isEmpty());
    QVERIFY(!s.panel("fraCharacter")->isVisible());
    QCOMPARE(s.markedView(), 0);
    QVERIFY(!uitest::EnabledWhenOpened(s.editor, "mnuView",
                                       uitest::EditorAccess::viewItem(s.editor, 2)));
    // With the file closed, Exit behaves as it does before the first Open and ends at once without
    // the prompt.
    QVERIFY(s.exit());
    QVERIFY(!uitest::EditorAccess::savePrompt(s.editor)->isVisible());
    QCOMPARE(s.ended.count(), 1);
    QCOMPARE(s.file(), s.original);
}

// --- Which bytes feed which control --------------------------------------------------------

void EditorTest::everyFieldShowsAndStoresItsOwnBytes_data() {
    QTest::addColumn<int>("character");
    for (int n = 1; n <= 4; ++n) {
        QTest::newRow(qPrintable(QStringLiteral("character %1").arg(n))) << n;
    }
}

void EditorTest::everyFieldShowsAndStoresItsOwnBytes() {
    QFETCH(int, character);
    // All four characters are filled, each with values of its own. A field that read its bytes
    // from another character or from a neighbouring field would then show a number that gives it
    // away.
    Savestate party;
    for (int n = 1; n <= 4; ++n) {
        for (const NumberField& field : kNumberFields) {
            // The fixture stores the shown value less the bias: character 1 is to show level 11,
            // so the byte holds 10.
            party.bytes.replace(FieldOffset(field, n), field.width,
                                LittleEndian(FieldValue(field, n) - field.bias, field.width));
        }
    }
    Session s(party.bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(character));
    for (const NumberField& field : kNumberFields) {
        QVERIFY2(s.text(field.name)->text() == QString::number(FieldValue(field, character)),
                 field.name);
    }
    // No message means that all fixture values lie within the limits of their fields, so nothing
    // was cut while it was being shown.
    QCOMPARE(s.messages.take(), QStringList());

    QByteArray expected = s.original;
    for (const NumberField& field : kNumberFields) {
        // Step 5 gives each field a number other than the one it shows, so an edit that did not
        // arrive leaves a visible difference: strength of character 1 goes from 12 to 17.
        const int edited = FieldValue(field, character, 5);
        s.type(field.name, QString::number(edited));
        expected.replace(FieldOffset(field, character), field.width,
                         LittleEndian(edited - field.bias, field.width));
    }
    QCOMPARE(s.messages.take(), QStringList());
    // Wraps round: 1 is followed by 2, and 4 by 1. Going to another character means the edits must
    // have been stored on leaving, before Save runs.
    const int next = character % 4 + 1;
    QVERIFY(s.view(next));
    QVERIFY(s.save());
    // Covers only the 32 spell bytes, so the edited magic points behind them stay in the expected
    // file. Both characters were shown, so both lose their filler bytes.
    expected.replace(Savestate::magic(character), 32, ClearedSpells(s.original, character));
    expected.replace(Savestate::magic(next), 32, ClearedSpells(s.original, next));
    QCOMPARE(s.file(), expected);
}

void EditorTest::itemLabelsFeedTheirOwnBytes_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(kItems)); ++i) {
        QTest::newRow(kItems[i].name) << i;
    }
}

void EditorTest::itemLabelsFeedTheirOwnBytes() {
    QFETCH(int, row);
    const ItemField& item = kItems[row];
    // The last row takes the first label as its neighbour: (20 + 1) % 21 is 0.
    const ItemField& next = kItems[(row + 1) % std::size(kItems)];
    // Only this row's item is missing; the others hold the game's 2 for owned.
    QByteArray bytes = WithItems(Savestate().bytes, 2);
    bytes[uitest::ItemOffset(QString::fromLatin1(item.name))] = 0;
    Session s(bytes);
    QVERIFY(s.open());
    for (const ItemField& other : kItems) {
        ui::ItemLabel* label = ItemLabel(s, other.name);
        // Stops here with the label's name when it is not found, before the next line would use a
        // null pointer.
        QVERIFY2(label, other.name);
        QCOMPARE(label->text(), QString::fromLatin1(other.caption));
        // Compares addresses, not names: the two references are the same array element for exactly
        // one label, the one this row made missing.
        QVERIFY2(label->missing() == (&other == &item), other.name);
    }

    // Owned now, and the next item missing: each toggle reaches the byte of its own label.
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    QTest::mouseClick(ItemLabel(s, item.name), Qt::LeftButton);
    QTest::mouseClick(ItemLabel(s, next.name), Qt::LeftButton);
    QVERIFY(!ItemLabel(s, item.name)->missing());
    QVERIFY(ItemLabel(s, next.name)->missing());
    QVERIFY(s.save());
    // All owned items are written as 1, even those loaded as 2 and never clicked, because storing
    // the inventory encodes all labels.
    QByteArray expected = WithItems(s.original, 1);
    expected[uitest::ItemOffset(QString::fromLatin1(next.name))] = 0;
    QCOMPARE(s.file(), expected);
}

void EditorTest::itemLabelToggledOnlyByAReleaseInsideIt() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    ui::ItemLabel* herb = ItemLabel(s, "lblHerb"); // offset 36: missing in the fixture
    QVERIFY(herb->missing());
    // Positions given to the mouse functions are relative to the label that receives the event,
    // which is why the point on the next label has to be mapped through global coordinates.
    const QPoint inside = herb->rect().center();
    // Pressed on the label, released beside it, above it, or on the next label: no click.
    for (const QPoint outside :
         {QPoint(herb->width() + 4, inside.y()), QPoint(inside.x(), -3),
          herb->mapFromGlobal(ItemLabel(s, "lblKey")->mapToGlobal(QPoint(2, 2)))}) {
        // Press and release both go to the label that was pressed, as Qt delivers them while the
        // button is held. The label therefore has to judge by the release position whether this
        // was a click.
        QTest::mousePress(herb, Qt::LeftButton, Qt::NoModifier, inside);
        QTest::mouseRelease(herb, Qt::LeftButton, Qt::NoModifier, outside);
        QVERIFY(herb->missing());
    }
    QTest::mousePress(herb, Qt::LeftButton, Qt::NoModifier, inside);
    // Not the point that was pressed: anywhere inside the label is enough for a click.
    QTest::mouseRelease(herb, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QVERIFY(!herb->missing());
    QVERIFY(!ItemLabel(s, "lblKey")->missing());
    QVERIFY(s.save());
    // One byte differs, the herb's, from 0 to 1. The key label under one of the releases did not
    // react either.
    QCOMPARE(s.file(), Expected(s.original, {{36, Bytes({1})}}));
}

void EditorTest::secondOpenSetsEveryMarkAgain() {
    // The first file lacks every item, the second owns every one (with the game's 2 and 255).
    Session s(WithItems(Savestate().bytes, 0));
    QByteArray second = WithItems(Savestate().bytes, 2);
    // Owned is not one particular value: 2 and 255 must both show the label as owned.
    second[40] = static_cast<char>(255);
    const QString other = uitest::WriteFile(s.dir, QStringLiteral("second.sav"), second);
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    // Left unsaved on purpose. Opening another file must drop this toggle instead of carrying it
    // over to the new marks.
    QTest::mouseClick(ItemLabel(s, "lblRuby"), Qt::LeftButton);
    QVERIFY(s.open(other));
    for (const ItemField& item : kItems) {
        QVERIFY2(!ItemLabel(s, item.name)->missing(), item.name);
    }
    // And back: every mark set again, the click on RUBY forgotten.
    QVERIFY(s.open());
    for (const ItemField& item : kItems) {
        QVERIFY2(ItemLabel(s, item.name)->missing(), item.name);
    }
    QVERIFY(s.save());
    QCOMPARE(s.file(), s.original);
    // The second file was shown but not saved, so it still holds its 2s and its 255 rather than
    // the editor's 1s.
    QCOMPARE(uitest::ReadFile(other), second);
}

void EditorTest::codesWithoutRowsComeBackUnchanged() {
    // Character 2 holds a class, a condition, letters, weapons, armour and spells the tables have
    // no row for; shown, left, shown again with the spells window open, and saved, every one of
    // those bytes comes back.
    const int c = Savestate::record(2);
    // Offsets from here are four bytes per level, so 0, 12 and 28 are the first, fourth and eighth
    // level. Their fourth bytes are set to 0 already, as storing would leave them.
    const int m = Savestate::magic(2);
    Session s(Savestate()
                  .set(c + 0, {12, 200})
                  .set(c + 2, {0x00, 0x8A, 0xC4, 0xFE})
                  .set(c + 24, {0xC5, 0x45, 0x29, 0xFF})
                  .set(c + 28, {0x7F, 0xA9, 0x00, 0xE9})
                  .set(m + 0, {9, 255, 1, 0})
                  .set(m + 12, {3, 77, 4, 0})
                  .set(m + 28, {128, 8, 200, 0})
                  .bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    QTest::mouseClick(qobject_cast<QPushButton*>(s.panel("cmdSpellsandEquipment")), Qt::LeftButton);
    QVERIFY(uitest::EditorAccess::spellsAndEquipment(s.editor)->isVisible());
    // Character 2 is stored on each departure: when 1 is chosen, when 2 is chosen again over
    // itself, and when the inventory is. A code replaced by a default in any of these rounds would
    // show up in the saved file.
    QVERIFY(s.view(1));
    QVERIFY(s.view(2));
    QVERIFY(s.view(2));
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    QVERIFY(s.save());
    QCOMPARE(s.messages.take(), QStringList());
    // Only filler bytes may differ, and only those of characters 1 and 2, the two that were shown.
    QCOMPARE(s.file(), Expected(s.original, {{Savestate::magic(1), ClearedSpells(s.original, 1)},
                                             {Savestate::magic(2), ClearedSpells(s.original, 2)}}));
}

// --- Field checks ------------------------------------------------------------------------

// Every number field of tests/data/field_limits.txt: the largest number it keeps and the
// message past it, the message below its lower limit and what it shows then.
void EditorTest::numberFieldLimits_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("above");
    QTest::addColumn<QString>("below");
    for (const uitest::FieldLimitRow& row : uitest::FieldLimits()) {
        QTest::newRow(qPrintable(row.field))
            << row.field << row.lowest << row.highest << row.aboveMessage << row.belowMessage;
    }
}

void EditorTest::numberFieldLimits() {
    QFETCH(QString, field);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QString, above);
    QFETCH(QString, below);
    Session s;
    // Looked up without a file open, so the limits are tested on the field alone and no decoding
    // gets in between.
    auto* box = qobject_cast<QLineEdit*>(uitest::EditorAccess::control(s.editor, field));
    QVERIFY(box);
    // setText changes the text in one step, so the field's check meets the whole number at once.
    // The largest allowed number itself must pass without a message.
    box->setText(QString::number(highest));
    QCOMPARE(s.messages.take(), QStringList());
    QCOMPARE(box->text(), QString::number(highest));

    box->setText(QString::number(highest + 1));
    // Exactly one message is allowed. The field is set back to its highest value, and that change
    // must not bring up a second one.
    QCOMPARE(s.messages.take(), QStringList{above});
    QCOMPARE(box->text(), QString::number(highest));

    // A number far beyond any integer is just too large, once.
    box->setText(QStringLiteral("1234567890123456789012345678901234567890"));
    QCOMPARE(s.messages.take(), QStringList{above});
    QCOMPARE(box->text(), QString::number(highest));

    // A number within all the limits, so the negative values below start from a clean field and an
    // empty message list.
    box->setText(QStringLiteral("5"));
    QCOMPARE(s.messages.take(), QStringList());
    // The sign decides, not the rounded value: -0.5 would round to 0, yet it brings the message
    // even where 0 is allowed. Blanks around the sign and words behind the number do not hide it.
    for (const QString& negative :
         {QStringLiteral("-1"), QStringLiteral("-0.5"), QStringLiteral(" - 7 apples")}) {
        box->setText(negative);
        QCOMPARE(s.messages.take(), QStringList{below});
        QCOMPARE(box->text(), QString::number(lowest));
    }
}

// The same limits met as a user meets them, key by key in an open file: the digit that takes a
// number past its limit, a pasted and a typed negative number, an emptied field (1 where that is
// the lower limit, else 0, where a field without a scroll bar stays empty), and what Save stores
// then.
void EditorTest::typedNumbersKeptToTheirLimits_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("above");
    QTest::addColumn<QString>("below");
    for (const uitest::FieldLimitRow& row : uitest::FieldLimits()) {
        QTest::newRow(qPrintable(row.field)) << row.field << row.bar << row.lowest << row.highest
                                             << row.aboveMessage << row.belowMessage;
    }
}

void EditorTest::typedNumbersKeptToTheirLimits() {
    QFETCH(QString, field);
    QFETCH(QString, bar);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QString, above);
    QFETCH(QString, below);
    // Stays null for an inventory field, and the rest of the test branches on that: which view to
    // show and where the bytes are expected. Otherwise it points into the constant table.
    const NumberField* stored = nullptr;
    for (const NumberField& number : kNumberFields) {
        if (field == QLatin1String(number.name)) {
            stored = &number;
        }
    }
    // Keeps the Latin-1 bytes alive for the whole test; constData() of a temporary would dangle
    // after its statement.
    const QByteArray name = field.toLatin1();
    const QByteArray barName = bar.toLatin1();
    Session s;
    QVERIFY(s.open());
    // The fields that are no character's are the inventory's.
    QVERIFY(s.view(stored ? 1 : ui::frmEditor::kInventoryView));
    QLineEdit* box = s.text(name.constData());
    QVERIFY(box);

    // One more than the limit, typed with its last digit held back. For a limit of 50 that is
    // "51": the "5" passes silently, and only the "1" takes the number past its limit. For a limit
    // of 9 it is "1" and then "0".
    const QString past = QString::number(highest + 1);
    s.type(name.constData(), past.chopped(1));
    QCOMPARE(s.messages.take(), QStringList());
    if (!bar.isEmpty()) {
        // The bar follows each key, not just the finished number.
        QCOMPARE(s.bar(barName.constData())->number(), past.chopped(1).toInt());
    }
    QTest::keyClick(box, past.back().toLatin1());
    QCOMPARE(s.messages.take(), QStringList{above});
    QCOMPARE(box->text(), QString::number(highest));
    if (!bar.isEmpty()) {
        QCOMPARE(s.bar(barName.constData())->number(), highest);
    }

    // Typed, a lone "-" is already the number 0; pasted, the whole number arrives at once.
    box->selectAll();
    // Inserting over a selection changes the text once, as a paste does.
    box->insert(QStringLiteral("-5"));
    QCOMPARE(s.messages.take(), QStringList{below});
    QCOMPARE(box->text(), QString::number(lowest));
    s.type(name.constData(), QStringLiteral("-1"));
    QCOMPARE(s.messages.take(), QStringList{below});
    QCOMPARE(box->text(), QString::number(lowest));

    // Starts from a valid number so that emptying the field is a real change, whatever the step
    // before left in it.
    s.type(name.constData(), QStringLiteral("7"));
    s.type(name.constData(), QString());
    // An empty field counts as 0. That is below a lower limit of 1 and brings the message, but is
    // fine where the limit is 0.
    QCOMPARE(s.messages.take(), lowest > 0 ? QStringList{below} : QStringList());
    // A bar always has a number, and a field with a bar is set to it. Without a bar and with a
    // limit of 0, nothing fills the field again.
    QCOMPARE(box->text(), lowest > 0 || !bar.isEmpty() ? QString::number(lowest) : QString());
    if (!bar.isEmpty()) {
        QCOMPARE(s.bar(barName.constData())->number(), lowest);
    }
    // Only that field's bytes change (and, with a character shown, its spell filler bytes).
    QVERIFY(s.save());
    if (stored) {
        QCOMPARE(s.file(),
                 Expected(s.original, {{Savestate::magic(1), ClearedSpells(s.original, 1)},
                                       {FieldOffset(*stored, 1),
                                        LittleEndian(lowest - stored->bias, stored->width)}}));
    } else {
        // Drops the "txt" in front: txtMoney is looked up as Money, the way the offsets table
        // names it.
        const QString name = field.mid(3);
        const auto& spots = uitest::InventorySpots();
        const auto spot =
            std::find_if(spots.begin(), spots.end(),
                         [&](const uitest::InventorySpot& x) { return x.name == name; });
        // find_if returns end() for a name that is not in the table, and that must not be
        // dereferenced below.
        QVERIFY(spot != spots.end());
        // Also covers the field that stayed empty: it is stored as 0, which is its lower limit.
        // Inventory numbers have no bias, unlike the level.
        QCOMPARE(s.file(),
                 Expected(s.original, {{spot->offset, LittleEndian(lowest, spot->width)}}));
    }
}

void EditorTest::fractionsAreStoredAsTheNearestWholeNumber() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    // Halfway between two numbers, and stored as 1001, 0x03E9. Rounding halves to the even
    // neighbour would give 1000 and a low byte of 0xE8.
    s.type("txtExperienceNeeded", QStringLiteral("1000.5"));
    QVERIFY(s.messages.shown.isEmpty());
    QVERIFY(s.save());
    QCOMPARE(s.file().mid(Savestate::record(1) + 22, 2), Bytes({0xE9, 0x03}));
}

void EditorTest::lettersAfterTheNumberStay() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QTest::keyClick(s.text("txtStrength"), Qt::Key_End);
    QTest::keyClicks(s.text("txtStrength"), QStringLiteral("ab"));
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("11ab"));
    // The cursor stands behind both letters, so the field was not rewritten under the user's hands
    // after a key.
    QCOMPARE(s.text("txtStrength")->cursorPosition(), 4);
    // The bar takes the number at the start of the text and ignores what follows it.
    QCOMPARE(s.bar("vsbStrength")->number(), 11);
    QVERIFY(s.messages.shown.isEmpty());
}

void EditorTest::longNamesAreCutToFourCharacters() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.text("txtName")->selectAll();
    s.text("txtName")->insert(QStringLiteral("Abcdefg")); // a paste
    QCOMPARE(s.messages.take(), QStringList{QStringLiteral(
                                    "The character names can be a maximum of 4 letters only.")});
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Abcd"));
    s.type("txtName", QStringLiteral("Wxyz!"));
    // Four letters pass, and the fifth brings up the message, once.
    QCOMPARE(s.messages.take().size(), 1);
    QCOMPARE(s.text("txtName")->text(), QStringLiteral("Wxyz"));
}

void EditorTest::nameLimitCountsCharacters_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QByteArray>("stored");
    // Characters outside the letter codes keep the byte the name held at their place ("Ann ").
    const QByteArray ann = Bytes({0x8A, 0xB1, 0xB1, 0xFF});
    // Each of these takes two UTF-16 code units and is still one character.
    const QString a = QStringLiteral("\U0001D538"), b = QStringLiteral("\U0001D539"),
                  c = QStringLiteral("\U0001D53A"), d = QStringLiteral("\U0001D53B"),
                  e = QStringLiteral("\U0001D53C");
    QTest::newRow("four astral") << a + b + c + d << a + b + c + d << ann;
    // Ten code units, cut to eight. A limit that counted code units would keep only the first two
    // characters, and an odd limit would split a pair.
    QTest::newRow("five astral") << a + b + c + d + e << a + b + c + d << ann;
    // Letters are stored under their own codes, the others keep the old byte at their place: A is
    // 0x8A, the second place keeps the n of "Ann " as 0xB1, b is 0xA5, and the fourth keeps the
    // blank, 0xFF.
    QTest::newRow("letters and astral")
        << "A" + a + "b" + b << "A" + a + "b" + b << Bytes({0x8A, 0xB1, 0xA5, 0xFF});
    QTest::newRow("five mixed") << "A" + a + "b" + b + "c"
                                << "A" + a + "b" + b << Bytes({0x8A, 0xB1, 0xA5, 0xFF});
    QTest::newRow("accents and kanji") << QStringLiteral("\u00E9\u65E5\u672C\u8A9E")
                                       << QStringLiteral("\u00E9\u65E5\u672C\u8A9E") << ann;
    QTest::newRow("five letters") << "Abcde"
                                  << "Abcd" << Bytes({0x8A, 0xA5, 0xA6, 0xA7});
}

void EditorTest::nameLimitCountsCharacters() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QByteArray, stored);
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.text("txtName")->selectAll();
    s.text("txtName")->insert(pasted);
    // A message is due exactly when something was cut off.
    const QStringList expectedMessages =
        kept == pasted ? QStringList()
                       : QStringList{QStringLiteral(
                             "The character names can be a maximum of 4 letters only.")};
    QCOMPARE(s.messages.take(), expectedMessages);
    QCOMPARE(s.text("txtName")->text(), kept);
    QVERIFY(s.save());
    QCOMPARE(s.file().mid(Savestate::record(1) + 2, 4), stored);
    QCOMPARE(s.text("txtName")->text(), kept); // four characters: no blank added
}

void EditorTest::scrollBarsAndFieldsFollowEachOther() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1)); // level 8
    ui::SpinBar* level = s.bar("vsbLevel");
    // One below the level loaded, so the arrow after it shows where the bar counts from: 8 if it
    // took over the typed 7, 9 if it had kept the old 8.
    s.type("txtLevel", QStringLiteral("7"));
    ClickArrow(level, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(s.text("txtLevel")->text(), QStringLiteral("8"));
    s.type("txtLevel", QStringLiteral("50"));
    QCOMPARE(level->number(), 50);
    // At the upper end the arrow does nothing. The bar stops by itself, so the field is not sent
    // past its limit and shows no message; the lower end below works the same way.
    ClickArrow(level, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(s.text("txtLevel")->text(), QStringLiteral("50"));
    s.type("txtLevel", QStringLiteral("1"));
    ClickArrow(level, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(s.text("txtLevel")->text(), QStringLiteral("1"));
    QVERIFY(s.messages.shown.isEmpty());

    // Each field moves only its own bar.
    s.type("txtHPm", QStringLiteral("321"));
    QCOMPARE(s.bar("vsbHPm")->number(), 321);
    // Current and maximum HP each have a bar of their own; typing the maximum must not touch the
    // current value.
    QCOMPARE(s.text("txtHPc")->text(), QStringLiteral("300"));
    QCOMPARE(s.bar("vsbHpc")->number(), 300);
    s.type("txtM3c", QStringLiteral("6"));
    QCOMPARE(s.bar("vsbM3c")->number(), 6);
    QCOMPARE(s.bar("vsbM3m")->number(), 9);

    // The keyboard steps a focused bar; the field follows.
    s.bar("vsbM3m")->setFocus();
    QTest::keyClick(s.bar("vsbM3m"), Qt::Key_Down);
    QCOMPARE(s.text("txtM3m")->text(), QStringLiteral("8"));
}

void EditorTest::scrollBarTakesTheFieldsNumberOnFocus() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    ui::SpinBar* luck = s.bar("vsbLuck");
    {
        // Confined to its own block so that the signals are working again before focusReceived is
        // emitted, which the blocker would swallow as well.
        const QSignalBlocker quiet(luck); // the bar drifts without telling its field
        luck->setNumber(3);
    }
    QCOMPARE(s.text("txtLuck")->text(), QStringLiteral("50"));
    // Emitted directly, so the test does not depend on which window is active. On this signal the
    // field's number wins and the bar gives way.
    emit luck->focusReceived();
    QCOMPARE(luck->number(), 50);
    QCOMPARE(s.text("txtLuck")->text(), QStringLiteral("50"));
}

void EditorTest::draggedThumbReportsOnlyOnRelease_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("view");
    QTest::newRow("vsbLevel") << "vsbLevel"
                              << "txtLevel" << 1;
    QTest::newRow("vsbHpc") << "vsbHpc"
                            << "txtHPc" << 2;
    QTest::newRow("vsbM4m") << "vsbM4m"
                            << "txtM4m" << 3;
    // The cast matters because the column is declared as int and QFETCH asks for exactly that
    // type.
    QTest::newRow("vsbTent") << "vsbTent"
                             << "txtTent" << int(ui::frmEditor::kInventoryView);
}

void EditorTest::draggedThumbReportsOnlyOnRelease() {
    QFETCH(QString, bar);
    QFETCH(QString, field);
    QFETCH(int, view);
    // Sets the maximum magic points of level 4 for character 3, the field of the vsbM4m row, to a
    // small number. The thumb is dragged towards larger ones, so the start has to leave room above
    // it.
    Session s(Savestate().set(Savestate::magic(3) + 43, {4}).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(view));
    ui::SpinBar* spin = s.bar(qPrintable(bar));
    QLineEdit* box = s.text(qPrintable(field));
    const QString before = box->text();
    const int number = spin->number();
    // At its size in the window the bar has no room for a thumb; stretched, it has one to drag.
    spin->resize(spin->width(), 240);
    const QRect thumb = uitest::ArrowRect(spin, QStyle::SC_ScrollBarSlider);
    QVERIFY(thumb.height() > 0);
    // Counts how often the bar reports a new number; during the drag the count must stay at 0.
    QSignalSpy reported(spin, &ui::SpinBar::numberChanged);

    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, thumb.center());
    for (int dy : {-10, -30, -60}) { // upwards: a larger number
        QTest::mouseMove(spin, thumb.center() + QPoint(0, dy));
        // Makes sure the press caught the thumb. Otherwise the unchanged field below would prove
        // nothing.
        QVERIFY(spin->isSliderDown());
        QCOMPARE(box->text(), before);
        QCOMPARE(spin->number(), number);
        QCOMPARE(reported.count(), 0);
    }
    // Positions are negated numbers, so a number of 8 sits at -8 and the top of the bar is the
    // largest number. Here the position has run ahead while number() still gives the old value.
    QVERIFY(-spin->sliderPosition() > number); // the thumb itself moved
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(0, -60));
    // One report for the whole drag, however many moves it had.
    QCOMPARE(reported.count(), 1);
    QVERIFY(spin->number() > number);
    QCOMPARE(box->text(), QString::number(spin->number()));
    QCOMPARE(s.messages.take(), QStringList());
}

void EditorTest::valuesBeyondLimitsShowTheirMessagesWhileDecoding() {
    // Character 2: level byte 60, current HP 1000, maximum 0, strength 200. Money 999999.
    Session s(Savestate()
                  .set(Savestate::record(2) + 38, {60})
                  .set(Savestate::record(2) + 10, {0xE8, 0x03, 0x00, 0x00})
                  .set(Savestate::record(2) + 16, {200})
                  .set(kMoney, {0x3F, 0x42, 0x0F})
                  .bytes);
    QVERIFY(s.open());
    using uitest::FieldLimit;
    const uitest::FieldLimitRow money = FieldLimit("txtMoney"), level = FieldLimit("txtLevel"),
                                strength = FieldLimit("txtStrength"), hpc = FieldLimit("txtHPc"),
                                hpm = FieldLimit("txtHPm");
    // The money's message belongs to Open, which fills the inventory. It is taken here so that the
    // next list holds only what choosing character 2 shows.
    QCOMPARE(s.messages.take(), QStringList{money.aboveMessage});
    QCOMPARE(s.text("txtMoney")->text(), QString::number(money.highest));
    QVERIFY(s.view(2));
    // The list is compared in order, so it also fixes the order in which the fields are filled:
    // level, strength, current HP, maximum HP.
    QCOMPARE(s.messages.take(), (QStringList{level.aboveMessage, strength.aboveMessage,
                                             hpc.aboveMessage, hpm.belowMessage}));
    QCOMPARE(s.text("txtLevel")->text(), QString::number(level.highest));
    QCOMPARE(s.bar("vsbLevel")->number(), level.highest);
    QCOMPARE(s.text("txtHPc")->text(), QString::number(hpc.highest));
    // A maximum of 0 is raised to the lower limit, and Save then writes the raised value.
    QCOMPARE(s.text("txtHPm")->text(), QString::number(hpm.lowest));
    QVERIFY(s.save());
    // The character was saved as shown; the money only once the inventory is stored.
    const QByteArray file = s.file();
    QCOMPARE(file.mid(Savestate::record(2) + 10, 4),
             LittleEndian(hpc.highest, 2) + LittleEndian(hpm.lowest, 2));
    QCOMPARE(file.at(Savestate::record(2) + 16), char(strength.highest));
    // The level is stored one lower than it is shown.
    QCOMPARE(file.at(Savestate::record(2) + 38), char(level.highest - 1));
    // Still 999999, although the field shows the lower limit value it was cut to: Save encodes the
    // view on show, and that is the character.
    QCOMPARE(file.mid(kMoney, 3), Bytes({0x3F, 0x42, 0x0F}));
}

// --- The save prompt ---------------------------------------------------------------------

void EditorTest::promptYesSavesTheShownViewAndEnds() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.type("txtVitality", QStringLiteral("77"));
    QVERIFY(s.exit());
    ui::frmSure* prompt = uitest::EditorAccess::savePrompt(s.editor);
    QVERIFY(prompt->isVisible());
    // Not modal, so the user can go on editing and change the view while the question stands.
    QVERIFY(!prompt->isModal());
    // The main window stays usable while the prompt is up.
    QVERIFY(s.view(2));
    s.type("txtVitality", QStringLiteral("66"));
    QVERIFY(s.exit()); // again: the same prompt, brought to the front
    // A second Exit must not create a second prompt.
    QCOMPARE(s.editor.findChildren<ui::frmSure*>().size(), 1);
    prompt->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(s.ended.count(), 1);
    QVERIFY(!prompt->isVisible());
    QVERIFY(!s.editor.isVisible());
    const QByteArray file = s.file();
    // The 77 was stored when character 1 was left, after the first Exit; the 66 only when Yes
    // saved the shown character. Both have to be in the file.
    QCOMPARE(file.at(Savestate::record(1) + 19), char(77));
    QCOMPARE(file.at(Savestate::record(2) + 19), char(66));
}

void EditorTest::promptNoEndsWithoutWriting() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    s.type("txtMoney", QStringLiteral("5"));
    QVERIFY(s.exit());
    // Command2 is No: the program ends and the edited money never reaches the file.
    uitest::EditorAccess::savePrompt(s.editor)
        ->findChild<QPushButton*>(QStringLiteral("Command2"))
        ->click();
    QCOMPARE(s.ended.count(), 1);
    QCOMPARE(s.file(), s.original);
}

void EditorTest::promptCancelKeepsEditing() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(ui::frmEditor::kInventoryView));
    QVERIFY(s.exit());
    ui::frmSure* prompt = uitest::EditorAccess::savePrompt(s.editor);
    // Command3 is Cancel: it hides the prompt and leaves the program and the open file as they
    // were.
    prompt->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    QVERIFY(!prompt->isVisible());
    QCOMPARE(s.ended.count(), 0);
    s.type("txtMoney", QStringLiteral("256"));
    QVERIFY(s.exit());
    QVERIFY(prompt->isVisible());
    // The prompt must still work after a Cancel, and Yes has to save what was typed since then:
    // 256 is 00 01 00 in three bytes.
    prompt->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(s.ended.count(), 1);
    QCOMPARE(s.file(), Expected(s.original, {{kMoney, Bytes({0, 1, 0})}}));
}

void EditorTest::promptYesAfterCloseEndsWithoutWriting() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.type("txtLuck", QStringLiteral("1"));
    QVERIFY(s.exit());
    // The file goes away while the prompt is still asking about it, which is possible because the
    // prompt is not modal.
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileClose"));
    uitest::EditorAccess::savePrompt(s.editor)
        ->findChild<QPushButton*>(QStringLiteral("Command1"))
        ->click();
    // Yes with no file left has nothing to save. It ends the program without a message instead of
    // treating this as a failed save.
    QCOMPARE(s.ended.count(), 1);
    QCOMPARE(s.file(), s.original);
    QVERIFY(s.messages.shown.isEmpty());
}

void EditorTest::promptYesWhenTheSaveFailsKeepsTheProgramRunning() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.type("txtLuck", QStringLiteral("1"));
    // Read-only, not removed: a file put back in place of a removed one is another file.
    QVERIFY(QFile::setPermissions(s.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(s.exit());
    ui::frmSure* prompt = uitest::EditorAccess::savePrompt(s.editor);
    prompt->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // The failure is reported once, and the program must not end on it, or the edit that could not
    // be written would be lost.
    QCOMPARE(s.messages.take().size(), 1);
    QCOMPARE(s.ended.count(), 0);
    QVERIFY(prompt->isVisible());
    QCOMPARE(s.file(), s.original); // nothing was written
    QCOMPARE(s.text("txtLuck")->text(), QStringLiteral("1"));

    // Once the file may be written again, the same prompt saves the kept edit.
    QVERIFY(QFile::setPermissions(s.path, QFile::ReadOwner | QFile::WriteOwner));
    // No new Exit is needed: the prompt stayed open, and the edit is still in the shown fields.
    prompt->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(s.ended.count(), 1);
    QCOMPARE(s.file().at(Savestate::record(1) + 20), char(1));
}

void EditorTest::closingTheWindowFrameAsksFirst() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(!s.editor.close()); // refused: the prompt asks instead
    QVERIFY(s.editor.isVisible());
    QVERIFY(uitest::EditorAccess::savePrompt(s.editor)->isVisible());
    QCOMPARE(s.ended.count(), 0);
    uitest::EditorAccess::savePrompt(s.editor)->close(); // its own frame close is Cancel
    QVERIFY(!uitest::EditorAccess::savePrompt(s.editor)->isVisible());
    // Once no file is open, closing the frame is accepted straight away, and the end is reported
    // once.
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileClose"));
    QVERIFY(s.editor.close());
    QCOMPARE(s.ended.count(), 1);
}

void EditorTest::promptKeys_data() {
    QTest::addColumn<int>("tabs"); // from "Yes", where the focus starts
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ended");
    // Whether the prompt is still visible after the key. Cancel hides it without ending the
    // program, so this cannot be derived from the column before.
    QTest::addColumn<bool>("stillAsking");
    QTest::addColumn<bool>("saved");
    // No button is the default or the cancel button: Return and Enter press the focused one, and
    // Escape does nothing.
    QTest::newRow("Return on Yes") << 0 << int(Qt::Key_Return) << true << false << true;
    QTest::newRow("Enter on Yes") << 0 << int(Qt::Key_Enter) << true << false << true;
    QTest::newRow("Return on No") << 1 << int(Qt::Key_Return) << true << false << false;
    QTest::newRow("Return on Cancel") << 2 << int(Qt::Key_Return) << false << false << false;
    QTest::newRow("Escape on Yes") << 0 << int(Qt::Key_Escape) << false << true << false;
    QTest::newRow("Escape on No") << 1 << int(Qt::Key_Escape) << false << true << false;
    QTest::newRow("Escape on Cancel") << 2 << int(Qt::Key_Escape) << false << true << false;
}

void EditorTest::promptKeys() {
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(bool, ended);
    QFETCH(bool, stillAsking);
    QFETCH(bool, saved);
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.type("txtLuck", QStringLiteral("1"));
    QVERIFY(s.exit());
    ui::frmSure* prompt = uitest::EditorAccess::savePrompt(s.editor);
    // The focus widget belongs to the active window, so the prompt has to be active before
    // focusWidget() can be relied on.
    QVERIFY(WaitActive(prompt));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
    for (int i = 0; i < tabs; ++i) {
        // Asks for the focus widget again on each round, because each Tab has moved it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCOMPARE(s.ended.count(), ended ? 1 : 0);
    QCOMPARE(prompt->isVisible(), stillAsking);
    // Without a save, the byte must still be the one the fixture had, not merely something other
    // than 1.
    QCOMPARE(s.file().at(Savestate::record(1) + 20),
             saved ? char(1) : s.original.at(Savestate::record(1) + 20));
    QCOMPARE(s.file().size(), s.original.size());
}

// --- Refused files -----------------------------------------------------------------------

void EditorTest::refusedOpenChangesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("directory") << "directory";
    QTest::newRow("short") << "short";
}

void EditorTest::refusedOpenChangesNothing() {
    QFETCH(QString, kind);
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    s.type("txtLuck", QStringLiteral("3"));
    // For the "missing" row the path stays like this and nothing is created there. The other two
    // rows put a directory or a short file under the same name.
    QString refused = s.dir.filePath(QStringLiteral("other.sav"));
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("other.sav")));
    } else if (kind == QLatin1String("short")) {
        refused = uitest::WriteFile(s.dir, QStringLiteral("other.sav"), QByteArray(1007, 'x'));
    }
    // True only says that the menu item was chosen and the chooser answered. That the file was
    // refused is seen from the message and the unchanged state below.
    QVERIFY(s.open(refused));
    const QStringList shown = s.messages.take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("other.sav")), qPrintable(shown.first()));
    QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), s.path);
    QCOMPARE(s.markedView(), 2);
    QVERIFY(s.panel("fraCharacter")->isVisible());
    // The unsaved edit is still there: a refused file must be turned down before anything of the
    // open one is replaced.
    QCOMPARE(s.text("txtLuck")->text(), QStringLiteral("3"));
    QVERIFY(s.save());
    // Save goes on writing to the first file, whose name was kept.
    QCOMPARE(s.file().at(Savestate::record(2) + 20), char(3));
    // Only this row has a file whose content can be compared.
    if (kind == QLatin1String("short")) {
        QCOMPARE(uitest::ReadFile(refused), QByteArray(1007, 'x'));
    }
}

void EditorTest::cancelledOpenKeepsTheOpenFile() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    s.chooser.answers << QString();
    QVERIFY(uitest::Choose(s.editor, "mnuFile", "mnuFileOpen"));
    QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), s.path);
    QCOMPARE(s.markedView(), 1);
    QVERIFY(s.exit());
    QVERIFY(uitest::EditorAccess::savePrompt(s.editor)->isVisible()); // still a file to ask about
}

void EditorTest::openingAnotherFileShowsTheMarkedCharacterFromIt() {
    Session s;
    QByteArray second =
        Savestate().set(Savestate::record(3) + 16, {88}).set(kMoney, {7, 0, 0}).bytes;
    const QString other = uitest::WriteFile(s.dir, QStringLiteral("second.sav"), second);
    QVERIFY(s.open());
    QVERIFY(s.view(3));
    // An edit that is not saved, so that the first file shows at the end whether opening another
    // one writes it.
    s.type("txtStrength", QStringLiteral("1"));
    QVERIFY(s.open(other));
    QCOMPARE(uitest::EditorAccess::currentFileName(s.editor), other);
    QCOMPARE(s.markedView(), 3);
    // The marked view stays at character 3 but is filled from the new file. The old fields must
    // not be stored into it first, or the typed 1 would stand here instead of 88.
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("88"));
    QCOMPARE(s.text("txtMoney")->text(), QStringLiteral("7"));
    QVERIFY(s.save());
    // Character 3 was shown from the second file, so that file loses the filler bytes of this one
    // character and nothing else.
    QCOMPARE(uitest::ReadFile(other),
             Expected(second, {{Savestate::magic(3), ClearedSpells(second, 3)}}));
    QCOMPARE(s.file(), s.original);
}

void EditorTest::aboutIsModalAndChangesNothing() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    bool wasModal = false;
    QString caption;
    // Has to be in place before the menu item is chosen, because that call does not return until
    // the About window has been closed.
    const ModalAnswer answer([&](QWidget* modal) {
        auto* about = qobject_cast<ui::frmAbout*>(modal);
        // Inside the lambda this returns from the lambda only. The test still fails afterwards,
        // because wasModal then keeps its false.
        QVERIFY(about);
        wasModal = about->isModal();
        caption = about->windowTitle();
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    QVERIFY(uitest::Choose(s.editor, "mnuHelp", "mnuHelpAbout"));
    QVERIFY(wasModal);
    QCOMPARE(caption, QStringLiteral("ORV Savestate Editor"));
    QVERIFY(s.editor.findChildren<ui::frmAbout*>().isEmpty()); // destroyed on closing
    QCOMPARE(s.markedView(), 2);
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("12"));
    QVERIFY(s.save());
    QCOMPARE(s.file(), Expected(s.original, {{Savestate::magic(2), ClearedSpells(s.original, 2)}}));
}

void EditorTest::aboutBlocksInputToTheOtherWindows() {
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.view(1));
    QTest::mouseClick(qobject_cast<QPushButton*>(s.panel("cmdSpellsandEquipment")), Qt::LeftButton);
    ui::frmSpellsandEquipment* equipment = uitest::EditorAccess::spellsAndEquipment(s.editor);
    QVERIFY(equipment->isVisible());
    auto* mark = equipment->findChild<QCheckBox*>(QStringLiteral("chkWS2"));
    QVERIFY(!mark->isChecked());
    QLineEdit* experience = s.text("txtExperience");
    s.editor.activateWindow();
    QVERIFY(WaitActive(&s.editor));
    experience->setFocus();
    // Puts the cursor behind the number, so letters that get through appear at its end.
    QTest::keyClick(experience, Qt::Key_End);

    // Keys and a click as the window system delivers them, to each of the two windows.
    auto tryInput = [&] {
        // Sent to the native window and not to the widget: Qt holds back input for windows behind
        // a modal one at that level, and an event sent straight to the widget would slip past it.
        QTest::keyClick(s.editor.windowHandle(), 'x');
        QTest::keyClick(s.editor.windowHandle(), 'y');
        QTest::mouseClick(equipment->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          mark->mapTo(equipment, mark->rect().center()));
    };
    bool shown = false;
    QString typedWhileOpen;
    // Starts with the value that fails, so a callback that does not run cannot look like a blocked
    // click.
    bool clickedWhileOpen = true;
    // Waits for the About window itself rather than for a modal window, so that an About window
    // that fails to be modal is answered too.
    QTimer poll;
    // An interval of 0 fires whenever the event loop has nothing else to do, including the loop
    // that runs while the About window is open.
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<ui::frmAbout*>(window);
            if (!about || !about->isVisible()) {
                continue;
            }
            // Stopped before any input is sent, since sending input can run the event loop and
            // would call this function again from within itself.
            poll.stop();
            shown = true;
            tryInput();
            typedWhileOpen = experience->text();
            clickedWhileOpen = mark->isChecked();
            // Closes the About window so that the menu choice below can return. It comes last,
            // after both results have been recorded.
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
            return;
        }
    });
    poll.start();
    QVERIFY(uitest::Choose(s.editor, "mnuHelp", "mnuHelpAbout"));
    QVERIFY(shown);
    QCOMPARE(typedWhileOpen, QStringLiteral("10000"));
    QVERIFY(!clickedWhileOpen);

    // Once it is closed, the same input reaches both windows.
    s.editor.activateWindow();
    QVERIFY(WaitActive(&s.editor));
    experience->setFocus();
    // The counterpart to the blocked attempt: the same keys and the same click now work. So it was
    // the About window that held them back, not a wrong focus or a wrong position.
    tryInput();
    QCOMPARE(experience->text(), QStringLiteral("10000xy"));
    QVERIFY(mark->isChecked());
}

// Creates the application object, runs the slots and returns the number of failures. The include
// below is needed because a class with Q_OBJECT is defined in a source file, where its generated
// code has to be compiled along with it.
QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
