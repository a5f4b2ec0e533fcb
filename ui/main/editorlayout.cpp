#include "ui/main/editorlayout.h"

#include "ui/common/appearance.h"
#include "ui/common/controls.h"
#include "ui/common/formbuilder.h"
#include "ui/common/tableentries.h"
#include "ui/common/taborder.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <span>
#include <variant>

using codec::CharacterText;
using codec::InventoryItem;
using codec::InventoryText;

namespace ui {

namespace {

// Captions and the names assistive tools read are marked for translation in the context of the
// main window, whose form shows them; the item labels are the game's names and stay as they are.

// The two panels fill the client area; the inventory is created after the character panel so
// that it lies in front of it.
// clang-format off
constexpr ControlRow kCharacterPanel{Kind::Frame, "fraCharacter", nullptr, nullptr, 0, 0, 8412, 5412};
constexpr ControlRow kCharacterFrames[] = {
    {Kind::Frame, "fraInfo", "fraCharacter", QT_TRANSLATE_NOOP("ui::frmEditor", "Personal Info"), 240, 360, 3492, 4212},
    {Kind::Frame, "Frame2", "fraCharacter", QT_TRANSLATE_NOOP("ui::frmEditor", "Current Status"), 4440, 360, 3612, 4212},
};
constexpr ControlRow kSpellsButton{Kind::Button, "cmdSpellsandEquipment", "fraCharacter", QT_TRANSLATE_NOOP("ui::frmEditor", "Spells and Equipment"), 2280, 4800, 3732, 372};
constexpr ControlRow kInventoryPanel{Kind::Frame, "fraInventory", nullptr, QT_TRANSLATE_NOOP("ui::frmEditor", "Inventory"), 0, 0, 8292, 5412};
constexpr ControlRow kInventoryFrames[] = {
    {Kind::Frame, "Frame1", "fraInventory", QT_TRANSLATE_NOOP("ui::frmEditor", "Money"), 360, 360, 3372, 852},
    {Kind::Frame, "Frame4", "fraInventory", QT_TRANSLATE_NOOP("ui::frmEditor", "Orbs"), 360, 1320, 3372, 1092},
    {Kind::Frame, "Frame5", "fraInventory", QT_TRANSLATE_NOOP("ui::frmEditor", "Items"), 360, 2640, 3372, 2532},
    {Kind::Frame, "Frame3", "fraInventory", QT_TRANSLATE_NOOP("ui::frmEditor", "Special Items"), 4440, 360, 3492, 4812},
};
// clang-format on

constexpr int kLabelLeft = 120;
constexpr int kLabelHeight = 252;
constexpr int kFieldHeight = 288;
constexpr int kBarWidth = 252;

// A scroll bar directly right of its field; `start` is its value before any file is shown.
struct Bar {
    const char* name; // nullptr: the field has none
    int left;
    int start;
};
constexpr Bar kNoBar{nullptr, 0, 0};

// The entries a drop-down lists, entry k being the text of code k.
struct Entries {
    codec::Table (*table)();
};

// One field: the text of the codec it shows, its control and place (its row gives the top), the
// name assistive tools call it by (nullptr: its row's caption without the colon; a %1 in it
// stands for `level`), what it holds (a number field its limit, a drop-down its entries, the name
// neither) and its scroll bar.
struct Field {
    std::variant<CharacterText, InventoryText> shows;
    Kind kind;
    const char* name;
    int left;
    int width;
    const char* accessibleName;
    std::variant<std::monostate, FieldLimit, Entries> holds;
    Bar bar;
    int height = kFieldHeight;
    int level = 0;
};

// A row of a caption label and one field.
struct FieldRow {
    int top = 0;
    const char* label = nullptr;
    const char* caption = nullptr;
    int labelWidth = 0;
    Field field;
};

// A Current Status row: the current value and the maximum, separated by a "/" label.
struct StatusRow {
    int top = 0;
    const char* label = nullptr;
    const char* caption = nullptr;
    Field current;
    const char* slash = nullptr;
    Field maximum;
};

// Fields without a lower limit of their own still cannot go below 0: the scroll bar stops there
// and the savestate stores no negative numbers, so they get a message of the same kind.
constexpr FieldLimit StatLimit(const char* upperMessage, const char* lowerMessage) {
    return {99, upperMessage, 0, lowerMessage};
}
constexpr FieldLimit kCurrentMagic{
    9, QT_TRANSLATE_NOOP("ui::FieldChecks", "The highest possible current magic points is 9"), 0,
    QT_TRANSLATE_NOOP("ui::FieldChecks", "The lowest possible current magic points is 0")};
constexpr FieldLimit kMaximumMagic{
    9, QT_TRANSLATE_NOOP("ui::FieldChecks", "The highest possible maximum magic points is 9"), 0,
    QT_TRANSLATE_NOOP("ui::FieldChecks", "The lowest possible maximum magic points is 0")};
constexpr const char* kCurrentMagicName =
    QT_TRANSLATE_NOOP("ui::frmEditor", "Level %1 current magic points");
constexpr const char* kMaximumMagicName =
    QT_TRANSLATE_NOOP("ui::frmEditor", "Level %1 maximum magic points");

// clang-format off
constexpr FieldRow kPersonalInfo[] = {
    {360, "Label1", QT_TRANSLATE_NOOP("ui::frmEditor", "Name :"), 732, {CharacterText::Name, Kind::TextBox, "txtName", 1920, 1212, nullptr, {}, kNoBar}},
    {720, "Label2", QT_TRANSLATE_NOOP("ui::frmEditor", "Class :"), 612, {CharacterText::Class, Kind::ComboBox, "cmbClass", 1920, 1212, nullptr, Entries{codec::ClassTable}, kNoBar}},
    {1080, "Label3", QT_TRANSLATE_NOOP("ui::frmEditor", "Level :"), 612, {CharacterText::Level, Kind::TextBox, "txtLevel", 2160, 732, nullptr, FieldLimit{50, QT_TRANSLATE_NOOP("ui::FieldChecks", "The highest possible level is 50"), 1, QT_TRANSLATE_NOOP("ui::FieldChecks", "The lowest possible level is 1")}, {"vsbLevel", 2880, 1}}},
    {1560, "Label4", QT_TRANSLATE_NOOP("ui::frmEditor", "Experience :"), 1092, {CharacterText::Experience, Kind::TextBox, "txtExperience", 2160, 972, nullptr, FieldLimit{999935, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum experience is 999935"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The lowest possible experience is 0")}, kNoBar}},
    {1920, "Label5", QT_TRANSLATE_NOOP("ui::frmEditor", "Experience Needed :"), 1812, {CharacterText::ExperienceNeeded, Kind::TextBox, "txtExperienceNeeded", 2160, 972, nullptr, FieldLimit{65535, QT_TRANSLATE_NOOP("ui::FieldChecks", "The most experience needed is 65535"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The least experience needed is 0")}, kNoBar}},
    {2400, "Label6", QT_TRANSLATE_NOOP("ui::frmEditor", "Strength :"), 972, {CharacterText::Strength, Kind::TextBox, "txtStrength", 2400, 492, nullptr, StatLimit(QT_TRANSLATE_NOOP("ui::FieldChecks", "The greatest amount of strength is 99"), QT_TRANSLATE_NOOP("ui::FieldChecks", "The least amount of strength is 0")), {"vsbStrength", 2880, 99}}},
    {2760, "Label7", QT_TRANSLATE_NOOP("ui::frmEditor", "Agility :"), 732, {CharacterText::Agility, Kind::TextBox, "txtAgility", 2400, 492, nullptr, StatLimit(QT_TRANSLATE_NOOP("ui::FieldChecks", "The greatest amount of agility is 99"), QT_TRANSLATE_NOOP("ui::FieldChecks", "The least amount of agility is 0")), {"vsbAgility", 2880, 0}}},
    {3120, "Label8", QT_TRANSLATE_NOOP("ui::frmEditor", "Intelligence :"), 1212, {CharacterText::Intelligence, Kind::TextBox, "txtIntelligence", 2400, 492, nullptr, StatLimit(QT_TRANSLATE_NOOP("ui::FieldChecks", "The greatest amount of intelligence is 99"), QT_TRANSLATE_NOOP("ui::FieldChecks", "The least amount of intelligence is 0")), {"vsbIntelligence", 2880, 0}}},
    {3480, "Label9", QT_TRANSLATE_NOOP("ui::frmEditor", "Vitality :"), 852, {CharacterText::Vitality, Kind::TextBox, "txtVitality", 2400, 492, nullptr, StatLimit(QT_TRANSLATE_NOOP("ui::FieldChecks", "The greatest amount of vitality is 99"), QT_TRANSLATE_NOOP("ui::FieldChecks", "The least amount of vitality is 0")), {"vsbVitality", 2880, 0}}},
    {3840, "Label10", QT_TRANSLATE_NOOP("ui::frmEditor", "Luck :"), 612, {CharacterText::Luck, Kind::TextBox, "txtLuck", 2400, 492, nullptr, StatLimit(QT_TRANSLATE_NOOP("ui::FieldChecks", "The greatest amount of luck is 99"), QT_TRANSLATE_NOOP("ui::FieldChecks", "The least amount of luck is 0")), {"vsbLuck", 2880, 0}}},
};

constexpr FieldRow kCondition[] = {
    {360, "Label11", QT_TRANSLATE_NOOP("ui::frmEditor", "Condition :"), 972, {CharacterText::Condition, Kind::ComboBox, "cmbCondition", 1560, 1572, nullptr, Entries{codec::ConditionTable}, kNoBar}},
};

#define ORV_MAGIC_ROW(n, top, label, caption, slash)                                                 \
    {top, label, caption,                                                                            \
     {codec::MagicCurrent(n), Kind::TextBox, "txtM" #n "c", 1200, 612, kCurrentMagicName, kCurrentMagic, {"vsbM" #n "c", 1800, 0}, kFieldHeight, n}, \
     slash,                                                                                          \
     {codec::MagicMaximum(n), Kind::TextBox, "txtM" #n "m", 2520, 612, kMaximumMagicName, kMaximumMagic, {"vsbM" #n "m", 3120, 0}, kFieldHeight, n}}
constexpr StatusRow kCurrentStatus[] = {
    {720, "Label12", QT_TRANSLATE_NOOP("ui::frmEditor", "Current HP :"),
     {CharacterText::HPc, Kind::TextBox, "txtHPc", 1200, 612, QT_TRANSLATE_NOOP("ui::frmEditor", "Current HP"), FieldLimit{999, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum current HP is 999"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The lowest possible current HP is 0")}, {"vsbHpc", 1800, 0}},
     "Label13",
     {CharacterText::HPm, Kind::TextBox, "txtHPm", 2520, 612, QT_TRANSLATE_NOOP("ui::frmEditor", "Maximum HP"), FieldLimit{999, QT_TRANSLATE_NOOP("ui::FieldChecks", "The highest possible maximum HP is 999"), 1, QT_TRANSLATE_NOOP("ui::FieldChecks", "The lowest possible maximum HP is 1")}, {"vsbHPm", 3120, 1}}},
    ORV_MAGIC_ROW(1, 1200, "Label14", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 1 :"), "Label26"),
    ORV_MAGIC_ROW(2, 1560, "Label15", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 2 :"), "Label22"),
    ORV_MAGIC_ROW(3, 1920, "Label16", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 3 :"), "Label23"),
    ORV_MAGIC_ROW(4, 2280, "Label17", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic Lv 4 :"), "Label24"),
    ORV_MAGIC_ROW(5, 2640, "Label18", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 5 :"), "Label25"),
    ORV_MAGIC_ROW(6, 3000, "Label19", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 6 :"), "Label27"),
    ORV_MAGIC_ROW(7, 3360, "Label20", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 7 :"), "Label29"),
    ORV_MAGIC_ROW(8, 3720, "Label21", QT_TRANSLATE_NOOP("ui::frmEditor", "Magic LV 8 :"), "Label28"),
};
#undef ORV_MAGIC_ROW

// The money has no caption label of its own: its frame names it.
constexpr Field kMoney{InventoryText::Money, Kind::TextBox, "txtMoney", 840, 1092, QT_TRANSLATE_NOOP("ui::frmEditor", "Money"), FieldLimit{999935, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum is 999935"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum is 0")}, kNoBar, 420};

constexpr FieldRow kItems[] = {
    {360, "Label50", QT_TRANSLATE_NOOP("ui::frmEditor", "TENT :"), 732, {InventoryText::Tent, Kind::TextBox, "txtTent", 2160, 492, nullptr, FieldLimit{99, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum number of tents is 99"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum number of tents is 0")}, {"vsbTent", 2640, 99}}},
    {720, "Label51", QT_TRANSLATE_NOOP("ui::frmEditor", "CABIN :"), 732, {InventoryText::Cabin, Kind::TextBox, "txtCabin", 2160, 492, nullptr, FieldLimit{99, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum number of cabins is 99"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum number of cabins is 0")}, {"vsbCabin", 2640, 0}}},
    {1080, "Label46", QT_TRANSLATE_NOOP("ui::frmEditor", "HOUSE :"), 852, {InventoryText::House, Kind::TextBox, "txtHouse", 2160, 492, nullptr, FieldLimit{99, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum number of houses is 99"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum number of houses is 0")}, {"vsbHouse", 2640, 0}}},
    {1440, "Label52", QT_TRANSLATE_NOOP("ui::frmEditor", "HEAL Potion :"), 1212, {InventoryText::Healptn, Kind::TextBox, "txtHealptn", 2160, 492, nullptr, FieldLimit{99, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum number of heal potions is 99"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum number of heal potions is 0")}, {"vsbHealptn", 2640, 0}}},
    {1800, "Label53", QT_TRANSLATE_NOOP("ui::frmEditor", "PURE Potion :"), 1212, {InventoryText::Pureptn, Kind::TextBox, "txtPureptn", 2160, 492, nullptr, FieldLimit{99, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum number of pure potions is 99"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum number of pure potions is 0")}, {"vsbPureptn", 2640, 0}}},
    {2160, "Label54", QT_TRANSLATE_NOOP("ui::frmEditor", "SOFT Potion :"), 1212, {InventoryText::Softptn, Kind::TextBox, "txtSoftptn", 2160, 492, nullptr, FieldLimit{99, QT_TRANSLATE_NOOP("ui::FieldChecks", "The maximum number of soft potions is 99"), 0, QT_TRANSLATE_NOOP("ui::FieldChecks", "The minimum number of soft potions is 0")}, {"vsbSoftptn", 2640, 0}}},
};

// The 21 item labels in the order of their bytes: the special items in two columns, rows every
// 480 twips, then the orbs.
struct ItemRow {
    InventoryItem item;
    const char* name;
    const char* container;
    const char* caption;
    int left, top, width;
};
constexpr ItemRow kItemLabels[] = {
    {InventoryItem::Lute, "lblLute", "Frame3", "LUTE", 240, 480, 852},
    {InventoryItem::Crown, "lblCrown", "Frame3", "CROWN", 240, 960, 852},
    {InventoryItem::Crystal, "lblCrystal", "Frame3", "CRYSTAL", 240, 1440, 852},
    {InventoryItem::Herb, "lblHerb", "Frame3", "HERB", 240, 1920, 852},
    {InventoryItem::Key, "lblKey", "Frame3", "KEY", 240, 2400, 852},
    {InventoryItem::TNT, "lblTNT", "Frame3", "TNT", 240, 2880, 852},
    {InventoryItem::Adamant, "lblAdamant", "Frame3", "ADAMANT", 240, 3360, 852},
    {InventoryItem::Slab, "lblSlab", "Frame3", "SLAB", 240, 3840, 852},
    {InventoryItem::Ruby, "lblRuby", "Frame3", "RUBY", 240, 4320, 852},
    {InventoryItem::Rod, "lblRod", "Frame3", "ROD", 1920, 480, 852},
    {InventoryItem::Floater, "lblFloater", "Frame3", "FLOATER", 1920, 960, 852},
    {InventoryItem::Chime, "lblChime", "Frame3", "CHIME", 1920, 1440, 852},
    {InventoryItem::Tail, "LblTail", "Frame3", "TAIL", 1920, 1920, 852},
    {InventoryItem::Cube, "lblCube", "Frame3", "CUBE", 1920, 2400, 852},
    {InventoryItem::Bottle, "lblBottle", "Frame3", "BOTTLE", 1920, 2880, 852},
    {InventoryItem::Oxyale, "lblOxyale", "Frame3", "OXYALE", 1920, 3360, 852},
    {InventoryItem::Canoe, "lblCanoe", "Frame3", "CANOE", 1920, 3840, 852},
    {InventoryItem::ULOrb, "lblULOrb", "Frame4", "Upper Left Orb", 240, 360, 1332},
    {InventoryItem::UROrb, "lblUROrb", "Frame4", "Upper Right Orb", 1800, 360, 1452},
    {InventoryItem::LLOrb, "lblLLOrb", "Frame4", "Lower Left Orb", 240, 720, 1332},
    {InventoryItem::LROrb, "lblLROrb", "Frame4", "Lower Right Orb", 1800, 720, 1452},
};
// clang-format on

// Each item's row stands at its item's place, so the byte an item is stored in and the label
// that shows it cannot drift apart.
constexpr bool ItemsInByteOrder() {
    std::size_t i = 0;
    for (const ItemRow& row : kItemLabels) {
        if (static_cast<std::size_t>(row.item) != i++) {
            return false;
        }
    }
    return i == codec::kInventoryItemCount;
}
static_assert(ItemsInByteOrder());

// Calls `visit` on every field of the tables.
template <typename Visit>
constexpr void ForEachField(Visit visit) {
    for (std::span<const FieldRow> rows :
         {std::span<const FieldRow>(kPersonalInfo), std::span<const FieldRow>(kCondition),
          std::span<const FieldRow>(kItems)}) {
        for (const FieldRow& row : rows) {
            visit(row.field);
        }
    }
    for (const StatusRow& row : kCurrentStatus) {
        visit(row.current);
        visit(row.maximum);
    }
    visit(kMoney);
}

// Every text the main window shows has exactly one field.
template <typename Text>
constexpr int FieldsShowing(Text text) {
    int count = 0;
    ForEachField([&](const Field& field) {
        if (const Text* shown = std::get_if<Text>(&field.shows); shown && *shown == text) {
            ++count;
        }
    });
    return count;
}
constexpr bool EveryTextHasOneField() {
    for (std::size_t i = 0; i < kMainWindowCharacterTexts; ++i) {
        if (FieldsShowing(static_cast<CharacterText>(i)) != 1) {
            return false;
        }
    }
    for (std::size_t i = 0; i < codec::kInventoryTextCount; ++i) {
        if (FieldsShowing(static_cast<InventoryText>(i)) != 1) {
            return false;
        }
    }
    return true;
}
static_assert(EveryTextHasOneField());

// Entries are listed by the drop-downs and by nothing else; a scroll bar stands only beside a
// number under a limit, which gives the bar its range.
constexpr bool EveryFieldHoldsWhatItShows() {
    bool fits = true;
    ForEachField([&](const Field& field) {
        fits = fits &&
               (field.kind == Kind::ComboBox) == std::holds_alternative<Entries>(field.holds) &&
               (!field.bar.name || std::holds_alternative<FieldLimit>(field.holds));
    });
    return fits;
}
static_assert(EveryFieldHoldsWhatItShows());

// The row label without its colon: "Strength :" names the strength field "Strength".
QString NameOf(const QLabel* caption) {
    return caption->text().remove(QStringLiteral(" :"));
}

// Calls `visit` on the name of every control a panel's rows build inside it.
template <typename Visit>
void ForEachName(EditorPanel panel, Visit visit) {
    auto visitField = [&](const Field& field) {
        visit(field.name);
        if (field.bar.name) {
            visit(field.bar.name);
        }
    };
    auto visitRows = [&](std::span<const FieldRow> rows) {
        for (const FieldRow& row : rows) {
            visit(row.label);
            visitField(row.field);
        }
    };
    if (panel == EditorPanel::Character) {
        for (const ControlRow& frame : kCharacterFrames) {
            visit(frame.name);
        }
        visit(kSpellsButton.name);
        visitRows(kPersonalInfo);
        visitRows(kCondition);
        for (const StatusRow& row : kCurrentStatus) {
            visit(row.label);
            visitField(row.current);
            visit(row.slash);
            visitField(row.maximum);
        }
    } else {
        for (const ControlRow& frame : kInventoryFrames) {
            visit(frame.name);
        }
        visitField(kMoney);
        visitRows(kItems);
        for (const ItemRow& row : kItemLabels) {
            visit(row.name);
        }
    }
}

class Builder {
public:
    Builder(Form& form, EditorControls& controls)
        : form_(form), controls_(controls), firstNumber_(controls.numbers.size()) {}

    // The panels in the order they stack.
    void addPanels() {
        controls_.characterPanel = static_cast<QGroupBox*>(form_.add(kCharacterPanel));
        controls_.inventoryPanel = static_cast<QGroupBox*>(form_.add(kInventoryPanel));
    }

    // The character panel's frames and the spells and equipment button.
    void addCharacterFrames() {
        form_.build(kCharacterFrames);
        controls_.spellsAndEquipment = static_cast<QPushButton*>(form_.add(kSpellsButton));
    }

    void addInventoryFrames() { form_.build(kInventoryFrames); }

    void addRows(const char* frame, int labelLeft, std::span<const FieldRow> rows) {
        for (const FieldRow& row : rows) {
            QLabel* label =
                addLabel(frame, row.label, row.caption, labelLeft, row.top, row.labelWidth);
            label->setBuddy(addField(frame, row.top, row.field, NameOf(label)));
        }
    }

    void addStatusRows(std::span<const StatusRow> rows) {
        for (const StatusRow& row : rows) {
            QLabel* label = addLabel("Frame2", row.label, row.caption, kLabelLeft, row.top, 1092);
            label->setBuddy(addField("Frame2", row.top, row.current, {}));
            // The "/" names nothing: the maximum is read by its own name, labelled by no caption.
            addLabel("Frame2", row.slash, QT_TRANSLATE_NOOP("ui::frmEditor", "/"), 2280, row.top,
                     132);
            addField("Frame2", row.top, row.maximum, {});
        }
    }

    // Fields inside a frame of their own, without a caption label.
    void addField(const char* frame, int top, const Field& field) {
        addField(frame, top, field, {});
    }

    // The items are the game's names, shown as they are.
    void addItemLabels() {
        for (const ItemRow& row : kItemLabels) {
            controls_.items.at(static_cast<std::size_t>(row.item)) =
                qobject_cast<ItemLabel*>(form_.add(Kind::ItemLabel, QString::fromLatin1(row.name),
                                                   row.container, QString::fromLatin1(row.caption),
                                                   row.left, row.top, row.width, kLabelHeight));
        }
    }

    // The numbers this builder added.
    std::span<const CheckedNumber> numbers() const {
        return std::span<const CheckedNumber>(controls_.numbers).subspan(firstNumber_);
    }

private:
    // Assistive tools read a field as labelled by the caption whose buddy it is.
    QLabel* addLabel(const char* frame, const char* name, const char* caption, int left, int top,
                     int width) {
        return static_cast<QLabel*>(
            form_.add({Kind::Label, name, frame, caption, left, top, width, kLabelHeight}));
    }

    QWidget* addField(const char* frame, int top, const Field& field, const QString& rowName) {
        QWidget* control = form_.add(
            {field.kind, field.name, frame, nullptr, field.left, top, field.width, field.height});
        QString name = rowName;
        if (field.accessibleName) {
            name = QCoreApplication::translate(form_.context(), field.accessibleName);
            if (field.level != 0) {
                name = name.arg(field.level);
            }
        }
        control->setAccessibleName(name);
        if (const auto* text = std::get_if<CharacterText>(&field.shows)) {
            controls_.character.at(static_cast<std::size_t>(*text)) = control;
        } else {
            controls_.inventory.at(static_cast<std::size_t>(std::get<InventoryText>(field.shows))) =
                qobject_cast<QLineEdit*>(control);
        }
        if (const auto* limit = std::get_if<FieldLimit>(&field.holds)) {
            controls_.numbers.push_back({qobject_cast<QLineEdit*>(control), limit,
                                         addBar(frame, top, field, *limit, name), field.shows});
        } else if (const auto* entries = std::get_if<Entries>(&field.holds)) {
            qobject_cast<ComboBox*>(control)->fill(TableEntries(entries->table()));
        }
        return control;
    }

    SpinBar* addBar(const char* frame, int top, const Field& field, const FieldLimit& limit,
                    const QString& name) {
        if (!field.bar.name) {
            return nullptr;
        }
        auto* bar =
            static_cast<SpinBar*>(form_.add({Kind::SpinBar, field.bar.name, frame, nullptr,
                                             field.bar.left, top, kBarWidth, kFieldHeight}));
        bar->setAccessibleName(name);
        bar->setNumberRange(limit.lower, limit.upper);
        bar->setNumber(field.bar.start);
        return bar;
    }

    Form& form_;
    EditorControls& controls_;
    std::size_t firstNumber_;
};

} // namespace

const CheckedNumber& EditorControls::number(codec::CharacterText text) const {
    const auto found =
        std::ranges::find(numbers, CheckedNumber::Shows(text), &CheckedNumber::shows);
    if (found == numbers.end()) {
        qFatal("EditorControls: no number field shows text %zu", static_cast<std::size_t>(text));
    }
    return *found;
}

EditorControls BuildEditorPanels(Form& form) {
    EditorControls controls;
    Builder(form, controls).addPanels();
    controls.characterPanel->hide();
    controls.inventoryPanel->hide();
    return controls;
}

std::span<const CheckedNumber> BuildCharacterPanel(Form& form, EditorControls& controls) {
    Builder builder(form, controls);
    builder.addCharacterFrames();
    builder.addRows("fraInfo", kLabelLeft, kPersonalInfo);
    builder.addRows("Frame2", kLabelLeft, kCondition);
    builder.addStatusRows(kCurrentStatus);
    // The panel that is hidden is out of Tab's way, so each panel's chain stands on its own.
    SetTabOrder(form, CharacterTabOrder());
    return builder.numbers();
}

std::span<const CheckedNumber> BuildInventoryPanel(Form& form, EditorControls& controls) {
    Builder builder(form, controls);
    builder.addInventoryFrames();
    builder.addField("Frame1", 240, kMoney);
    builder.addRows("Frame5", 240, kItems);
    builder.addItemLabels();
    MakeWhite(controls.inventory.at(static_cast<std::size_t>(InventoryText::Money)), 12);
    SetTabOrder(form, InventoryTabOrder());
    return builder.numbers();
}

std::optional<EditorPanel> PanelHolding(const QString& name) {
    for (const EditorPanel panel : {EditorPanel::Character, EditorPanel::Inventory}) {
        bool holds = false;
        ForEachName(panel,
                    [&](const char* built) { holds = holds || name == QLatin1String(built); });
        if (holds) {
            return panel;
        }
    }
    return std::nullopt;
}

QStringList CharacterTabOrder() {
    return {"cmdSpellsandEquipment",
            "txtName",
            "cmbClass",
            "txtLevel",
            "vsbLevel",
            "txtExperience",
            "txtExperienceNeeded",
            "txtStrength",
            "txtAgility",
            "txtIntelligence",
            "txtVitality",
            "txtLuck",
            "vsbStrength",
            "vsbAgility",
            "vsbIntelligence",
            "vsbVitality",
            "vsbLuck",
            "cmbCondition",
            "txtHPc",
            "txtHPm",
            "vsbHpc",
            "vsbHPm",
            "txtM1c",
            "vsbM1c",
            "txtM1m",
            "vsbM1m",
            "txtM2c",
            "vsbM2c",
            "txtM4c",
            "vsbM4c",
            "txtM5m",
            "vsbM5m",
            "txtM5c",
            "vsbM5c",
            "txtM6m",
            "vsbM6m",
            "txtM6c",
            "vsbM6c",
            "txtM7m",
            "vsbM7m",
            "txtM4m",
            "vsbM4m",
            "txtM8c",
            "txtM7c",
            "txtM8m",
            "txtM3m",
            "txtM3c",
            "txtM2m",
            "vsbM8c",
            "vsbM3c",
            "vsbM7c",
            "vsbM8m",
            "vsbM3m",
            "vsbM2m"};
}

QStringList InventoryTabOrder() {
    // The fields first, as they always were; then the item labels as they read, the orbs before
    // the special items and each frame row by row.
    return {"vsbHouse",  "txtHouse",   "vsbSoftptn", "vsbPureptn", "vsbHealptn", "vsbCabin",
            "vsbTent",   "txtSoftptn", "txtPureptn", "txtHealptn", "txtMoney",   "txtTent",
            "txtCabin",  "lblULOrb",   "lblUROrb",   "lblLLOrb",   "lblLROrb",   "lblLute",
            "lblRod",    "lblCrown",   "lblFloater", "lblCrystal", "lblChime",   "lblHerb",
            "LblTail",   "lblKey",     "lblCube",    "lblTNT",     "lblBottle",  "lblAdamant",
            "lblOxyale", "lblSlab",    "lblCanoe",   "lblRuby"};
}

} // namespace ui
