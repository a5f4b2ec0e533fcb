#include "ui/main/editorlayout.h"

#include "ui/common/appearance.h"
#include "ui/common/controls.h"
#include "ui/common/formbuilder.h"
#include "ui/common/taborder.h"
#include "ui/main/fieldchecks.h"

#include <QLabel>

using ui::ControlSpec;
using ui::Kind;

namespace {

// clang-format off
constexpr ControlSpec kFrames[] = {
    {Kind::Frame, "fraCharacter", nullptr, nullptr, 0, 0, 8412, 5412},
    {Kind::Frame, "fraInfo", "fraCharacter", "Personal Info", 240, 360, 3492, 4212},
    {Kind::Frame, "Frame2", "fraCharacter", "Current Status", 4440, 360, 3612, 4212},
    {Kind::Button, "cmdSpellsandEquipment", "fraCharacter", "Spells and Equipment", 2280, 4800, 3732, 372},
    // Created after the character panel so that it lies in front of it.
    {Kind::Frame, "fraInventory", nullptr, "Inventory", 0, 0, 8292, 5412},
    {Kind::Frame, "Frame1", "fraInventory", "Money", 360, 360, 3372, 852},
    {Kind::Frame, "Frame4", "fraInventory", "Orbs", 360, 1320, 3372, 1092},
    {Kind::Frame, "Frame5", "fraInventory", "Items", 360, 2640, 3372, 2532},
    {Kind::Frame, "Frame3", "fraInventory", "Special Items", 4440, 360, 3492, 4812},
    {Kind::TextBox, "txtMoney", "Frame1", nullptr, 840, 240, 1092, 420},
    {Kind::ItemLabel, "lblULOrb", "Frame4", "Upper Left Orb", 240, 360, 1332, 252},
    {Kind::ItemLabel, "lblUROrb", "Frame4", "Upper Right Orb", 1800, 360, 1452, 252},
    {Kind::ItemLabel, "lblLLOrb", "Frame4", "Lower Left Orb", 240, 720, 1332, 252},
    {Kind::ItemLabel, "lblLROrb", "Frame4", "Lower Right Orb", 1800, 720, 1452, 252},
};
// clang-format on

// A row of label, field and (optional) scroll bar directly right of the field.
struct FieldRow {
    int top;
    const char* label;
    const char* caption;
    int labelWidth;
    Kind kind;
    const char* field;
    int fieldLeft;
    int fieldWidth;
    const char* bar;
    int barLeft;
    int barStart;
};

constexpr int kLabelLeft = 120;
constexpr int kLabelHeight = 252;
constexpr int kFieldHeight = 288;
constexpr int kBarWidth = 252;

// clang-format off
constexpr FieldRow kPersonalInfo[] = {
    {360, "Label1", "Name :", 732, Kind::TextBox, "txtName", 1920, 1212, nullptr, 0, 0},
    {720, "Label2", "Class :", 612, Kind::ComboBox, "cmbClass", 1920, 1212, nullptr, 0, 0},
    {1080, "Label3", "Level :", 612, Kind::TextBox, "txtLevel", 2160, 732, "vsbLevel", 2880, 1},
    {1560, "Label4", "Experience :", 1092, Kind::TextBox, "txtExperience", 2160, 972, nullptr, 0, 0},
    {1920, "Label5", "Experience Needed :", 1812, Kind::TextBox, "txtExperienceNeeded", 2160, 972, nullptr, 0, 0},
    {2400, "Label6", "Strength :", 972, Kind::TextBox, "txtStrength", 2400, 492, "vsbStrength", 2880, 99},
    {2760, "Label7", "Agility :", 732, Kind::TextBox, "txtAgility", 2400, 492, "vsbAgility", 2880, 0},
    {3120, "Label8", "Intelligence :", 1212, Kind::TextBox, "txtIntelligence", 2400, 492, "vsbIntelligence", 2880, 0},
    {3480, "Label9", "Vitality :", 852, Kind::TextBox, "txtVitality", 2400, 492, "vsbVitality", 2880, 0},
    {3840, "Label10", "Luck :", 612, Kind::TextBox, "txtLuck", 2400, 492, "vsbLuck", 2880, 0},
};
// clang-format on

// clang-format off
constexpr FieldRow kItems[] = {
    {360, "Label50", "TENT :", 732, Kind::TextBox, "txtTent", 2160, 492, "vsbTent", 2640, 99},
    {720, "Label51", "CABIN :", 732, Kind::TextBox, "txtCabin", 2160, 492, "vsbCabin", 2640, 0},
    {1080, "Label46", "HOUSE :", 852, Kind::TextBox, "txtHouse", 2160, 492, "vsbHouse", 2640, 0},
    {1440, "Label52", "HEAL Potion :", 1212, Kind::TextBox, "txtHealptn", 2160, 492, "vsbHealptn", 2640, 0},
    {1800, "Label53", "PURE Potion :", 1212, Kind::TextBox, "txtPureptn", 2160, 492, "vsbPureptn", 2640, 0},
    {2160, "Label54", "SOFT Potion :", 1212, Kind::TextBox, "txtSoftptn", 2160, 492, "vsbSoftptn", 2640, 0},
};
// clang-format on

// A Current Status row: current value and maximum, separated by a "/" label.
struct StatusRow {
    int top;
    const char* label;
    const char* caption;
    const char* currentName; // what assistive tools call the two fields
    const char* maximumName;
    const char* current;
    const char* currentBar;
    const char* slash;
    const char* maximum;
    const char* maximumBar;
    int maximumStart;
};

// clang-format off
constexpr StatusRow kCurrentStatus[] = {
    {720, "Label12", "Current HP :", "Current HP", "Maximum HP", "txtHPc", "vsbHpc", "Label13", "txtHPm", "vsbHPm", 1},
    {1200, "Label14", "Magic LV 1 :", "Level 1 current magic points", "Level 1 maximum magic points", "txtM1c", "vsbM1c", "Label26", "txtM1m", "vsbM1m", 0},
    {1560, "Label15", "Magic LV 2 :", "Level 2 current magic points", "Level 2 maximum magic points", "txtM2c", "vsbM2c", "Label22", "txtM2m", "vsbM2m", 0},
    {1920, "Label16", "Magic LV 3 :", "Level 3 current magic points", "Level 3 maximum magic points", "txtM3c", "vsbM3c", "Label23", "txtM3m", "vsbM3m", 0},
    {2280, "Label17", "Magic Lv 4 :", "Level 4 current magic points", "Level 4 maximum magic points", "txtM4c", "vsbM4c", "Label24", "txtM4m", "vsbM4m", 0},
    {2640, "Label18", "Magic LV 5 :", "Level 5 current magic points", "Level 5 maximum magic points", "txtM5c", "vsbM5c", "Label25", "txtM5m", "vsbM5m", 0},
    {3000, "Label19", "Magic LV 6 :", "Level 6 current magic points", "Level 6 maximum magic points", "txtM6c", "vsbM6c", "Label27", "txtM6m", "vsbM6m", 0},
    {3360, "Label20", "Magic LV 7 :", "Level 7 current magic points", "Level 7 maximum magic points", "txtM7c", "vsbM7c", "Label29", "txtM7m", "vsbM7m", 0},
    {3720, "Label21", "Magic LV 8 :", "Level 8 current magic points", "Level 8 maximum magic points", "txtM8c", "vsbM8c", "Label28", "txtM8m", "vsbM8m", 0},
};
// clang-format on

// Special items: two columns of labels 852 x 252, rows every 480 twips from 480.
// clang-format off
constexpr const char* kSpecialItems[2][9] = {
    {"lblLute", "lblCrown", "lblCrystal", "lblHerb", "lblKey", "lblTNT", "lblAdamant", "lblSlab", "lblRuby"},
    {"lblRod", "lblFloater", "lblChime", "LblTail", "lblCube", "lblBottle", "lblOxyale", "lblCanoe", nullptr},
};
// clang-format on
// clang-format off
constexpr const char* kSpecialCaptions[2][9] = {
    {"LUTE", "CROWN", "CRYSTAL", "HERB", "KEY", "TNT", "ADAMANT", "SLAB", "RUBY"},
    {"ROD", "FLOATER", "CHIME", "TAIL", "CUBE", "BOTTLE", "OXYALE", "CANOE", nullptr},
};
// clang-format on

// The row label without its colon: "Strength :" names the strength field "Strength".
QString NameOf(const char* caption) {
    return QString::fromLatin1(caption).remove(QStringLiteral(" :"));
}

void AddBar(ui::Form& form, const char* name, const char* frame, int left, int top, int start,
            const QString& accessibleName) {
    auto* bar = static_cast<ui::SpinBar*>(
        form.add({Kind::SpinBar, name, frame, nullptr, left, top, kBarWidth, kFieldHeight}));
    bar->setAccessibleName(accessibleName);
    const FieldLimit* limit = FindBarLimit(QString::fromLatin1(name));
    bar->setNumberRange(limit->lower, limit->upper);
    bar->setNumber(start);
}

void AddRows(ui::Form& form, const char* frame, int labelLeft, std::span<const FieldRow> rows) {
    for (const FieldRow& row : rows) {
        auto* label =
            static_cast<QLabel*>(form.add({Kind::Label, row.label, frame, row.caption, labelLeft,
                                           row.top, row.labelWidth, kLabelHeight}));
        QWidget* field = form.add({row.kind, row.field, frame, nullptr, row.fieldLeft, row.top,
                                   row.fieldWidth, kFieldHeight});
        field->setAccessibleName(NameOf(row.caption));
        label->setBuddy(field); // assistive tools read the field as labelled by its caption
        if (row.bar) {
            AddBar(form, row.bar, frame, row.barLeft, row.top, row.barStart, NameOf(row.caption));
        }
    }
}

void AddStatusRows(ui::Form& form) {
    auto* condition = static_cast<QLabel*>(form.add(
        {Kind::Label, "Label11", "Frame2", "Condition :", kLabelLeft, 360, 972, kLabelHeight}));
    QWidget* conditionField = form.add(
        {Kind::ComboBox, "cmbCondition", "Frame2", nullptr, 1560, 360, 1572, kFieldHeight});
    conditionField->setAccessibleName(NameOf("Condition :"));
    condition->setBuddy(conditionField);
    for (const StatusRow& row : kCurrentStatus) {
        auto* label = static_cast<QLabel*>(form.add({Kind::Label, row.label, "Frame2", row.caption,
                                                     kLabelLeft, row.top, 1092, kLabelHeight}));
        const QString current = QString::fromLatin1(row.currentName);
        const QString maximum = QString::fromLatin1(row.maximumName);
        QWidget* currentField = form.add(
            {Kind::TextBox, row.current, "Frame2", nullptr, 1200, row.top, 612, kFieldHeight});
        currentField->setAccessibleName(current);
        label->setBuddy(currentField);
        AddBar(form, row.currentBar, "Frame2", 1800, row.top, 0, current);
        auto* slash = static_cast<QLabel*>(
            form.add({Kind::Label, row.slash, "Frame2", "/", 2280, row.top, 132, kLabelHeight}));
        QWidget* maximumField = form.add(
            {Kind::TextBox, row.maximum, "Frame2", nullptr, 2520, row.top, 612, kFieldHeight});
        maximumField->setAccessibleName(maximum);
        slash->setBuddy(maximumField);
        AddBar(form, row.maximumBar, "Frame2", 3120, row.top, row.maximumStart, maximum);
    }
}

void AddSpecialItems(ui::Form& form) {
    constexpr int kColumnLeft[2] = {240, 1920};
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 9 && kSpecialItems[column][row]; ++row) {
            form.add({Kind::ItemLabel, kSpecialItems[column][row], "Frame3",
                      kSpecialCaptions[column][row], kColumnLeft[column], 480 + 480 * row, 852,
                      kLabelHeight});
        }
    }
}

} // namespace

void BuildEditorControls(ui::Form& form) {
    form.build(kFrames);
    AddRows(form, "fraInfo", kLabelLeft, kPersonalInfo);
    AddStatusRows(form);
    AddRows(form, "Frame5", 240, kItems);
    AddSpecialItems(form);

    QWidget* money = form.widget(QStringLiteral("txtMoney"));
    ui::MakeWhite(money, 12);
    money->setAccessibleName(QStringLiteral("Money"));
    form.widget(QStringLiteral("fraCharacter"))->hide();
    form.widget(QStringLiteral("fraInventory"))->hide();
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
    return {"vsbHouse", "txtHouse", "vsbSoftptn", "vsbPureptn", "vsbHealptn",
            "vsbCabin", "vsbTent",  "txtSoftptn", "txtPureptn", "txtHealptn",
            "txtMoney", "txtTent",  "txtCabin"};
}

void SetEditorTabOrder(const ui::Form& form) {
    // One chain: the panel that is hidden drops out of it, so Tab stays within the one shown.
    ui::SetTabOrder(form, CharacterTabOrder() + InventoryTabOrder());
}
