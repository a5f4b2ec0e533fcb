// The editor's four windows as the user meets them: every control with its name, kind, container,
// caption and place; the common look; the menu tree; the scroll bars' direction under real mouse
// clicks and keys; the drop-down lists; the Tab orders; and the state of each window at start-up.
//
// The control table below is written out by hand in twips, not taken from the production tables,
// so a slip in either shows up as a difference.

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
#include <QFocusFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

using uitest::ArrowRect;
using uitest::ClickArrow;
using uitest::ModalAnswer;

namespace {

// --- The controls of every window --------------------------------------------------------------

enum class K { Window, Frame, Label, ItemLabel, TextBox, DropDown, ScrollBar, CheckBox, Button };

// One control. `container` nullptr is the window's client area; `caption` nullptr means the text
// is the implementer's choice (it must still be there). A window row gives the window's title, the
// screen position of its client area's top-left corner when it first opens, and the client
// area's size.
struct Control {
    // The key that WindowsTest::window() turns into a widget. Together with `name` it identifies a
    // row, because several windows reuse names such as Frame1 and Label1.
    const char* window;
    // The object name, which ControlsNamed searches for. It has to be unique within its window:
    // controls() fails when a name is found twice there.
    const char* name;
    // Selects the class that controls() demands, how the caption is read, and which colours
    // appearance() compares.
    K kind;
    const char* container;
    const char* caption;
    // Left and top count from the container's own corner, as QWidget::geometry does, not from the
    // window's. txtName at 1920, 360, 1212, 288 inside fraInfo becomes x 128, y 24, width 81,
    // height 19 in pixels. In a window row, left and top are a screen position instead.
    int left, top, width, height; // twips
};

// clang-format off
constexpr Control kControls[] = {
    // The main window.
    {"frmEditor", "frmEditor", K::Window, nullptr, "Orvane Savestate Editor", 396, 1020, 8316, 5412},
    {"frmEditor", "fraCharacter", K::Frame, nullptr, "", 0, 0, 8412, 5412},
    {"frmEditor", "fraInventory", K::Frame, nullptr, "Inventory", 0, 0, 8292, 5412},
    {"frmEditor", "fraInfo", K::Frame, "fraCharacter", "Personal Info", 240, 360, 3492, 4212},
    {"frmEditor", "Frame2", K::Frame, "fraCharacter", "Current Status", 4440, 360, 3612, 4212},
    {"frmEditor", "cmdSpellsandEquipment", K::Button, "fraCharacter", "Spells and Equipment", 2280, 4800, 3732, 372},
    {"frmEditor", "Label1", K::Label, "fraInfo", "Name :", 120, 360, 732, 252},
    {"frmEditor", "txtName", K::TextBox, "fraInfo", "", 1920, 360, 1212, 288},
    {"frmEditor", "Label2", K::Label, "fraInfo", "Class :", 120, 720, 612, 252},
    {"frmEditor", "cmbClass", K::DropDown, "fraInfo", "", 1920, 720, 1212, 288},
    {"frmEditor", "Label3", K::Label, "fraInfo", "Level :", 120, 1080, 612, 252},
    {"frmEditor", "txtLevel", K::TextBox, "fraInfo", "", 2160, 1080, 732, 288},
    {"frmEditor", "vsbLevel", K::ScrollBar, "fraInfo", nullptr, 2880, 1080, 252, 288},
    {"frmEditor", "Label4", K::Label, "fraInfo", "Experience :", 120, 1560, 1092, 252},
    {"frmEditor", "txtExperience", K::TextBox, "fraInfo", "", 2160, 1560, 972, 288},
    {"frmEditor", "Label5", K::Label, "fraInfo", "Experience Needed :", 120, 1920, 1812, 252},
    {"frmEditor", "txtExperienceNeeded", K::TextBox, "fraInfo", "", 2160, 1920, 972, 288},
    {"frmEditor", "Label6", K::Label, "fraInfo", "Strength :", 120, 2400, 972, 252},
    {"frmEditor", "txtStrength", K::TextBox, "fraInfo", "", 2400, 2400, 492, 288},
    {"frmEditor", "vsbStrength", K::ScrollBar, "fraInfo", nullptr, 2880, 2400, 252, 288},
    {"frmEditor", "Label7", K::Label, "fraInfo", "Agility :", 120, 2760, 732, 252},
    {"frmEditor", "txtAgility", K::TextBox, "fraInfo", "", 2400, 2760, 492, 288},
    {"frmEditor", "vsbAgility", K::ScrollBar, "fraInfo", nullptr, 2880, 2760, 252, 288},
    {"frmEditor", "Label8", K::Label, "fraInfo", "Intelligence :", 120, 3120, 1212, 252},
    {"frmEditor", "txtIntelligence", K::TextBox, "fraInfo", "", 2400, 3120, 492, 288},
    {"frmEditor", "vsbIntelligence", K::ScrollBar, "fraInfo", nullptr, 2880, 3120, 252, 288},
    {"frmEditor", "Label9", K::Label, "fraInfo", "Vitality :", 120, 3480, 852, 252},
    {"frmEditor", "txtVitality", K::TextBox, "fraInfo", "", 2400, 3480, 492, 288},
    {"frmEditor", "vsbVitality", K::ScrollBar, "fraInfo", nullptr, 2880, 3480, 252, 288},
    {"frmEditor", "Label10", K::Label, "fraInfo", "Luck :", 120, 3840, 612, 252},
    {"frmEditor", "txtLuck", K::TextBox, "fraInfo", "", 2400, 3840, 492, 288},
    {"frmEditor", "vsbLuck", K::ScrollBar, "fraInfo", nullptr, 2880, 3840, 252, 288},
    {"frmEditor", "Label11", K::Label, "Frame2", "Condition :", 120, 360, 972, 252},
    {"frmEditor", "cmbCondition", K::DropDown, "Frame2", "", 1560, 360, 1572, 288},
    {"frmEditor", "Label12", K::Label, "Frame2", "Current HP :", 120, 720, 1092, 252},
    {"frmEditor", "txtHPc", K::TextBox, "Frame2", "", 1200, 720, 612, 288},
    {"frmEditor", "vsbHpc", K::ScrollBar, "Frame2", nullptr, 1800, 720, 252, 288},
    {"frmEditor", "Label13", K::Label, "Frame2", "/", 2280, 720, 132, 252},
    {"frmEditor", "txtHPm", K::TextBox, "Frame2", "", 2520, 720, 612, 288},
    {"frmEditor", "vsbHPm", K::ScrollBar, "Frame2", nullptr, 3120, 720, 252, 288},
    {"frmEditor", "Label14", K::Label, "Frame2", "Magic LV 1 :", 120, 1200, 1092, 252},
    {"frmEditor", "txtM1c", K::TextBox, "Frame2", "", 1200, 1200, 612, 288},
    {"frmEditor", "vsbM1c", K::ScrollBar, "Frame2", nullptr, 1800, 1200, 252, 288},
    {"frmEditor", "Label26", K::Label, "Frame2", "/", 2280, 1200, 132, 252},
    {"frmEditor", "txtM1m", K::TextBox, "Frame2", "", 2520, 1200, 612, 288},
    {"frmEditor", "vsbM1m", K::ScrollBar, "Frame2", nullptr, 3120, 1200, 252, 288},
    {"frmEditor", "Label15", K::Label, "Frame2", "Magic LV 2 :", 120, 1560, 1092, 252},
    {"frmEditor", "txtM2c", K::TextBox, "Frame2", "", 1200, 1560, 612, 288},
    {"frmEditor", "vsbM2c", K::ScrollBar, "Frame2", nullptr, 1800, 1560, 252, 288},
    {"frmEditor", "Label22", K::Label, "Frame2", "/", 2280, 1560, 132, 252},
    {"frmEditor", "txtM2m", K::TextBox, "Frame2", "", 2520, 1560, 612, 288},
    {"frmEditor", "vsbM2m", K::ScrollBar, "Frame2", nullptr, 3120, 1560, 252, 288},
    {"frmEditor", "Label16", K::Label, "Frame2", "Magic LV 3 :", 120, 1920, 1092, 252},
    {"frmEditor", "txtM3c", K::TextBox, "Frame2", "", 1200, 1920, 612, 288},
    {"frmEditor", "vsbM3c", K::ScrollBar, "Frame2", nullptr, 1800, 1920, 252, 288},
    {"frmEditor", "Label23", K::Label, "Frame2", "/", 2280, 1920, 132, 252},
    {"frmEditor", "txtM3m", K::TextBox, "Frame2", "", 2520, 1920, 612, 288},
    {"frmEditor", "vsbM3m", K::ScrollBar, "Frame2", nullptr, 3120, 1920, 252, 288},
    {"frmEditor", "Label17", K::Label, "Frame2", "Magic Lv 4 :", 120, 2280, 1092, 252},
    {"frmEditor", "txtM4c", K::TextBox, "Frame2", "", 1200, 2280, 612, 288},
    {"frmEditor", "vsbM4c", K::ScrollBar, "Frame2", nullptr, 1800, 2280, 252, 288},
    {"frmEditor", "Label24", K::Label, "Frame2", "/", 2280, 2280, 132, 252},
    {"frmEditor", "txtM4m", K::TextBox, "Frame2", "", 2520, 2280, 612, 288},
    {"frmEditor", "vsbM4m", K::ScrollBar, "Frame2", nullptr, 3120, 2280, 252, 288},
    {"frmEditor", "Label18", K::Label, "Frame2", "Magic LV 5 :", 120, 2640, 1092, 252},
    {"frmEditor", "txtM5c", K::TextBox, "Frame2", "", 1200, 2640, 612, 288},
    {"frmEditor", "vsbM5c", K::ScrollBar, "Frame2", nullptr, 1800, 2640, 252, 288},
    {"frmEditor", "Label25", K::Label, "Frame2", "/", 2280, 2640, 132, 252},
    {"frmEditor", "txtM5m", K::TextBox, "Frame2", "", 2520, 2640, 612, 288},
    {"frmEditor", "vsbM5m", K::ScrollBar, "Frame2", nullptr, 3120, 2640, 252, 288},
    {"frmEditor", "Label19", K::Label, "Frame2", "Magic LV 6 :", 120, 3000, 1092, 252},
    {"frmEditor", "txtM6c", K::TextBox, "Frame2", "", 1200, 3000, 612, 288},
    {"frmEditor", "vsbM6c", K::ScrollBar, "Frame2", nullptr, 1800, 3000, 252, 288},
    {"frmEditor", "Label27", K::Label, "Frame2", "/", 2280, 3000, 132, 252},
    {"frmEditor", "txtM6m", K::TextBox, "Frame2", "", 2520, 3000, 612, 288},
    {"frmEditor", "vsbM6m", K::ScrollBar, "Frame2", nullptr, 3120, 3000, 252, 288},
    {"frmEditor", "Label20", K::Label, "Frame2", "Magic LV 7 :", 120, 3360, 1092, 252},
    {"frmEditor", "txtM7c", K::TextBox, "Frame2", "", 1200, 3360, 612, 288},
    {"frmEditor", "vsbM7c", K::ScrollBar, "Frame2", nullptr, 1800, 3360, 252, 288},
    {"frmEditor", "Label29", K::Label, "Frame2", "/", 2280, 3360, 132, 252},
    {"frmEditor", "txtM7m", K::TextBox, "Frame2", "", 2520, 3360, 612, 288},
    {"frmEditor", "vsbM7m", K::ScrollBar, "Frame2", nullptr, 3120, 3360, 252, 288},
    {"frmEditor", "Label21", K::Label, "Frame2", "Magic LV 8 :", 120, 3720, 1092, 252},
    {"frmEditor", "txtM8c", K::TextBox, "Frame2", "", 1200, 3720, 612, 288},
    {"frmEditor", "vsbM8c", K::ScrollBar, "Frame2", nullptr, 1800, 3720, 252, 288},
    {"frmEditor", "Label28", K::Label, "Frame2", "/", 2280, 3720, 132, 252},
    {"frmEditor", "txtM8m", K::TextBox, "Frame2", "", 2520, 3720, 612, 288},
    {"frmEditor", "vsbM8m", K::ScrollBar, "Frame2", nullptr, 3120, 3720, 252, 288},
    {"frmEditor", "Frame1", K::Frame, "fraInventory", "Money", 360, 360, 3372, 852},
    {"frmEditor", "Frame4", K::Frame, "fraInventory", "Orbs", 360, 1320, 3372, 1092},
    {"frmEditor", "Frame5", K::Frame, "fraInventory", "Items", 360, 2640, 3372, 2532},
    {"frmEditor", "Frame3", K::Frame, "fraInventory", "Special Items", 4440, 360, 3492, 4812},
    {"frmEditor", "txtMoney", K::TextBox, "Frame1", "", 840, 240, 1092, 420},
    {"frmEditor", "lblULOrb", K::ItemLabel, "Frame4", "Upper Left Orb", 240, 360, 1332, 252},
    {"frmEditor", "lblUROrb", K::ItemLabel, "Frame4", "Upper Right Orb", 1800, 360, 1452, 252},
    {"frmEditor", "lblLLOrb", K::ItemLabel, "Frame4", "Lower Left Orb", 240, 720, 1332, 252},
    {"frmEditor", "lblLROrb", K::ItemLabel, "Frame4", "Lower Right Orb", 1800, 720, 1452, 252},
    {"frmEditor", "Label50", K::Label, "Frame5", "TENT :", 240, 360, 732, 252},
    {"frmEditor", "txtTent", K::TextBox, "Frame5", "", 2160, 360, 492, 288},
    {"frmEditor", "vsbTent", K::ScrollBar, "Frame5", nullptr, 2640, 360, 252, 288},
    {"frmEditor", "Label51", K::Label, "Frame5", "CABIN :", 240, 720, 732, 252},
    {"frmEditor", "txtCabin", K::TextBox, "Frame5", "", 2160, 720, 492, 288},
    {"frmEditor", "vsbCabin", K::ScrollBar, "Frame5", nullptr, 2640, 720, 252, 288},
    {"frmEditor", "Label46", K::Label, "Frame5", "HOUSE :", 240, 1080, 852, 252},
    {"frmEditor", "txtHouse", K::TextBox, "Frame5", "", 2160, 1080, 492, 288},
    {"frmEditor", "vsbHouse", K::ScrollBar, "Frame5", nullptr, 2640, 1080, 252, 288},
    {"frmEditor", "Label52", K::Label, "Frame5", "HEAL Potion :", 240, 1440, 1212, 252},
    {"frmEditor", "txtHealptn", K::TextBox, "Frame5", "", 2160, 1440, 492, 288},
    {"frmEditor", "vsbHealptn", K::ScrollBar, "Frame5", nullptr, 2640, 1440, 252, 288},
    {"frmEditor", "Label53", K::Label, "Frame5", "PURE Potion :", 240, 1800, 1212, 252},
    {"frmEditor", "txtPureptn", K::TextBox, "Frame5", "", 2160, 1800, 492, 288},
    {"frmEditor", "vsbPureptn", K::ScrollBar, "Frame5", nullptr, 2640, 1800, 252, 288},
    {"frmEditor", "Label54", K::Label, "Frame5", "SOFT Potion :", 240, 2160, 1212, 252},
    {"frmEditor", "txtSoftptn", K::TextBox, "Frame5", "", 2160, 2160, 492, 288},
    {"frmEditor", "vsbSoftptn", K::ScrollBar, "Frame5", nullptr, 2640, 2160, 252, 288},
    {"frmEditor", "lblLute", K::ItemLabel, "Frame3", "LUTE", 240, 480, 852, 252},
    {"frmEditor", "lblRod", K::ItemLabel, "Frame3", "ROD", 1920, 480, 852, 252},
    {"frmEditor", "lblCrown", K::ItemLabel, "Frame3", "CROWN", 240, 960, 852, 252},
    {"frmEditor", "lblFloater", K::ItemLabel, "Frame3", "FLOATER", 1920, 960, 852, 252},
    {"frmEditor", "lblCrystal", K::ItemLabel, "Frame3", "CRYSTAL", 240, 1440, 852, 252},
    {"frmEditor", "lblChime", K::ItemLabel, "Frame3", "CHIME", 1920, 1440, 852, 252},
    {"frmEditor", "lblHerb", K::ItemLabel, "Frame3", "HERB", 240, 1920, 852, 252},
    {"frmEditor", "LblTail", K::ItemLabel, "Frame3", "TAIL", 1920, 1920, 852, 252},
    {"frmEditor", "lblKey", K::ItemLabel, "Frame3", "KEY", 240, 2400, 852, 252},
    {"frmEditor", "lblCube", K::ItemLabel, "Frame3", "CUBE", 1920, 2400, 852, 252},
    {"frmEditor", "lblTNT", K::ItemLabel, "Frame3", "TNT", 240, 2880, 852, 252},
    {"frmEditor", "lblBottle", K::ItemLabel, "Frame3", "BOTTLE", 1920, 2880, 852, 252},
    {"frmEditor", "lblAdamant", K::ItemLabel, "Frame3", "ADAMANT", 240, 3360, 852, 252},
    {"frmEditor", "lblOxyale", K::ItemLabel, "Frame3", "OXYALE", 1920, 3360, 852, 252},
    {"frmEditor", "lblSlab", K::ItemLabel, "Frame3", "SLAB", 240, 3840, 852, 252},
    {"frmEditor", "lblCanoe", K::ItemLabel, "Frame3", "CANOE", 1920, 3840, 852, 252},
    {"frmEditor", "lblRuby", K::ItemLabel, "Frame3", "RUBY", 240, 4320, 852, 252},

    // The spells and equipment window.
    {"frmSpellsandEquipment", "frmSpellsandEquipment", K::Window, nullptr, "Spells and Equipment", 516, 1128, 8208, 4488},
    {"frmSpellsandEquipment", "Frame1", K::Frame, nullptr, "", 0, 0, 8172, 4452},
    {"frmSpellsandEquipment", "Frame2", K::Frame, "Frame1", "Weapons", 240, 240, 3492, 1932},
    {"frmSpellsandEquipment", "Frame4", K::Frame, "Frame1", "Armour", 240, 2280, 3492, 1932},
    {"frmSpellsandEquipment", "Frame3", K::Frame, "Frame1", "Spells", 3840, 240, 4092, 3372},
    {"frmSpellsandEquipment", "Command1", K::Button, "Frame1", "Close", 4800, 3840, 2292, 372},
    {"frmSpellsandEquipment", "Label1", K::Label, "Frame2", "Slot 1 :", 120, 360, 732, 252},
    {"frmSpellsandEquipment", "chkWS1", K::CheckBox, "Frame2", "", 960, 360, 132, 192},
    {"frmSpellsandEquipment", "cmbWS1", K::DropDown, "Frame2", "", 1200, 360, 2052, 288},
    {"frmSpellsandEquipment", "Label2", K::Label, "Frame2", "Slot 2 :", 120, 720, 732, 252},
    {"frmSpellsandEquipment", "chkWS2", K::CheckBox, "Frame2", "", 960, 720, 132, 192},
    {"frmSpellsandEquipment", "cmbWS2", K::DropDown, "Frame2", "", 1200, 720, 2052, 288},
    {"frmSpellsandEquipment", "Label3", K::Label, "Frame2", "Slot 3 :", 120, 1080, 732, 252},
    {"frmSpellsandEquipment", "chkWS3", K::CheckBox, "Frame2", "", 960, 1080, 132, 192},
    {"frmSpellsandEquipment", "cmbWS3", K::DropDown, "Frame2", "", 1200, 1080, 2052, 288},
    {"frmSpellsandEquipment", "Label4", K::Label, "Frame2", "Slot 4 :", 120, 1440, 732, 252},
    {"frmSpellsandEquipment", "chkWS4", K::CheckBox, "Frame2", "", 960, 1440, 132, 192},
    {"frmSpellsandEquipment", "cmbWS4", K::DropDown, "Frame2", "", 1200, 1440, 2052, 288},
    {"frmSpellsandEquipment", "Label5", K::Label, "Frame4", "Slot 1 :", 120, 360, 732, 252},
    {"frmSpellsandEquipment", "chkAS1", K::CheckBox, "Frame4", "", 960, 360, 132, 192},
    {"frmSpellsandEquipment", "cmbAS1", K::DropDown, "Frame4", "", 1200, 360, 2052, 288},
    {"frmSpellsandEquipment", "Label6", K::Label, "Frame4", "Slot 2 :", 120, 720, 732, 252},
    {"frmSpellsandEquipment", "chkAS2", K::CheckBox, "Frame4", "", 960, 720, 132, 192},
    {"frmSpellsandEquipment", "cmbAS2", K::DropDown, "Frame4", "", 1200, 720, 2052, 288},
    {"frmSpellsandEquipment", "Label7", K::Label, "Frame4", "Slot 3 :", 120, 1080, 732, 252},
    {"frmSpellsandEquipment", "chkAS3", K::CheckBox, "Frame4", "", 960, 1080, 132, 192},
    {"frmSpellsandEquipment", "cmbAS3", K::DropDown, "Frame4", "", 1200, 1080, 2052, 288},
    {"frmSpellsandEquipment", "Label8", K::Label, "Frame4", "Slot 4 :", 120, 1440, 732, 252},
    {"frmSpellsandEquipment", "chkAS4", K::CheckBox, "Frame4", "", 960, 1440, 132, 192},
    {"frmSpellsandEquipment", "cmbAS4", K::DropDown, "Frame4", "", 1200, 1440, 2052, 288},
    {"frmSpellsandEquipment", "Label9", K::Label, "Frame3", "LV 1 :", 120, 360, 612, 288},
    {"frmSpellsandEquipment", "cmbS11", K::DropDown, "Frame3", "", 840, 360, 972, 288},
    {"frmSpellsandEquipment", "cmbS12", K::DropDown, "Frame3", "", 1920, 360, 972, 288},
    {"frmSpellsandEquipment", "cmbS13", K::DropDown, "Frame3", "", 3000, 360, 972, 288},
    {"frmSpellsandEquipment", "Label10", K::Label, "Frame3", "LV 2 :", 120, 720, 612, 288},
    {"frmSpellsandEquipment", "cmbS21", K::DropDown, "Frame3", "", 840, 720, 972, 288},
    {"frmSpellsandEquipment", "cmbS22", K::DropDown, "Frame3", "", 1920, 720, 972, 288},
    {"frmSpellsandEquipment", "cmbS23", K::DropDown, "Frame3", "", 3000, 720, 972, 288},
    {"frmSpellsandEquipment", "Label15", K::Label, "Frame3", "LV 3 :", 120, 1080, 612, 288},
    {"frmSpellsandEquipment", "cmbS31", K::DropDown, "Frame3", "", 840, 1080, 972, 288},
    {"frmSpellsandEquipment", "cmbS32", K::DropDown, "Frame3", "", 1920, 1080, 972, 288},
    {"frmSpellsandEquipment", "cmbS33", K::DropDown, "Frame3", "", 3000, 1080, 972, 288},
    {"frmSpellsandEquipment", "Label14", K::Label, "Frame3", "LV 4 :", 120, 1440, 612, 288},
    {"frmSpellsandEquipment", "cmbS41", K::DropDown, "Frame3", "", 840, 1440, 972, 288},
    {"frmSpellsandEquipment", "cmbS42", K::DropDown, "Frame3", "", 1920, 1440, 972, 288},
    {"frmSpellsandEquipment", "cmbS43", K::DropDown, "Frame3", "", 3000, 1440, 972, 288},
    {"frmSpellsandEquipment", "Label13", K::Label, "Frame3", "LV 5 :", 120, 1800, 612, 288},
    {"frmSpellsandEquipment", "cmbS51", K::DropDown, "Frame3", "", 840, 1800, 972, 288},
    {"frmSpellsandEquipment", "cmbS52", K::DropDown, "Frame3", "", 1920, 1800, 972, 288},
    {"frmSpellsandEquipment", "cmbS53", K::DropDown, "Frame3", "", 3000, 1800, 972, 288},
    {"frmSpellsandEquipment", "Label12", K::Label, "Frame3", "LV 6 :", 120, 2160, 612, 288},
    {"frmSpellsandEquipment", "cmbS61", K::DropDown, "Frame3", "", 840, 2160, 972, 288},
    {"frmSpellsandEquipment", "cmbS62", K::DropDown, "Frame3", "", 1920, 2160, 972, 288},
    {"frmSpellsandEquipment", "cmbS63", K::DropDown, "Frame3", "", 3000, 2160, 972, 288},
    {"frmSpellsandEquipment", "Label11", K::Label, "Frame3", "LV 7 :", 120, 2520, 612, 288},
    {"frmSpellsandEquipment", "cmbS71", K::DropDown, "Frame3", "", 840, 2520, 972, 288},
    {"frmSpellsandEquipment", "cmbS72", K::DropDown, "Frame3", "", 1920, 2520, 972, 288},
    {"frmSpellsandEquipment", "cmbS73", K::DropDown, "Frame3", "", 3000, 2520, 972, 288},
    {"frmSpellsandEquipment", "Label16", K::Label, "Frame3", "LV 8 :", 120, 2880, 612, 288},
    {"frmSpellsandEquipment", "cmbS81", K::DropDown, "Frame3", "", 840, 2880, 972, 288},
    {"frmSpellsandEquipment", "cmbS82", K::DropDown, "Frame3", "", 1920, 2880, 972, 288},
    {"frmSpellsandEquipment", "cmbS83", K::DropDown, "Frame3", "", 3000, 2880, 972, 288},

    // The save-changes prompt.
    {"frmSure", "frmSure", K::Window, nullptr, "Are you sure?", 2052, 2892, 4176, 2076},
    {"frmSure", "Label1", K::Label, nullptr, "If you quit now you will lose all of your work!", 240, 120, 3732, 252},
    {"frmSure", "Label2", K::Label, nullptr, "Do you want to save your changes?", 600, 720, 3132, 252},
    {"frmSure", "Command1", K::Button, nullptr, "Yes", 120, 1560, 1092, 372},
    {"frmSure", "Command2", K::Button, nullptr, "No", 1440, 1560, 1212, 372},
    {"frmSure", "Command3", K::Button, nullptr, "Cancel", 2880, 1560, 1092, 372},

    // The about window; the credits and thanks lines are the implementer's own words.
    {"frmAbout", "frmAbout", K::Window, nullptr, "ORV Savestate Editor", 2412, 1872, 3960, 2736},
    {"frmAbout", "Frame1", K::Frame, nullptr, "", 120, 120, 3732, 2052},
    {"frmAbout", "Label1", K::Label, "Frame1", "Orvane Savestate Editor", 480, 240, 2772, 252},
    {"frmAbout", "Label2", K::Label, "Frame1", "Version 1.0  Release 1", 600, 600, 2412, 252},
    {"frmAbout", "Label3", K::Label, "Frame1", "September 1, 1998", 1080, 960, 1572, 252},
    {"frmAbout", "Label4", K::Label, "Frame1", nullptr, 600, 1320, 2652, 252},
    {"frmAbout", "Label5", K::Label, "Frame1", nullptr, 480, 1680, 2892, 252},
    {"frmAbout", "OK", K::Button, nullptr, "OK", 1440, 2280, 1212, 372},
};
// clang-format on

const char* ClassName(K kind) {
    // These names go to QObject::inherits, which compares meta-object class names as text, so the
    // editor's own classes need their ui:: prefix. A window has no entry because controls() deals
    // with window rows and returns before it asks for a class.
    switch (kind) {
    case K::Window:
        return nullptr;
    case K::Frame:
        return "QGroupBox";
    case K::Label:
        return "QLabel";
    case K::ItemLabel:
        return "ui::ItemLabel";
    case K::TextBox:
        return "QLineEdit";
    case K::DropDown:
        return "ui::ComboBox";
    case K::ScrollBar:
        return "ui::SpinBar";
    case K::CheckBox:
        return "QCheckBox";
    case K::Button:
        return "QPushButton";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point at a kind added later.
    return nullptr;
}

// 15 twips make one pixel; half a pixel rounds away from zero.
int Px(int twips) {
    // The divisor is 15.0 so that the fraction survives until the rounding: 5412 twips are 360.8
    // and give 361, where whole-number division would give 360. A whole number of twips never
    // lands on exactly half a pixel, since the fractions are fifteenths.
    return static_cast<int>(std::lround(twips / 15.0));
}

// --- The drop-down lists -----------------------------------------------------------------------

// The game's tables, as tests/data/value_tables.txt holds them.
const QStringList kClasses = uitest::ValueTable(QStringLiteral("class"));
// These lists are filled while the program's static objects are set up, before QTEST_MAIN has
// created the application. ValueTable must therefore work without a QApplication.
const QStringList kConditions = uitest::ValueTable(QStringLiteral("condition"));
const QStringList kWeapons = uitest::ValueTable(QStringLiteral("weapon"));
const QStringList kArmour = uitest::ValueTable(QStringLiteral("armour"));
// Spell lists by level; the three-letter spells keep their trailing blank.
const QStringList kSpells[8]{
    // The array starts at 0 and the levels at 1, so level 3 is kSpells[2]. dropDownLists_data
    // subtracts the one; typedTextIsKept_data writes the index out.
    uitest::ValueTable(QStringLiteral("spell1")), uitest::ValueTable(QStringLiteral("spell2")),
    uitest::ValueTable(QStringLiteral("spell3")), uitest::ValueTable(QStringLiteral("spell4")),
    uitest::ValueTable(QStringLiteral("spell5")), uitest::ValueTable(QStringLiteral("spell6")),
    uitest::ValueTable(QStringLiteral("spell7")), uitest::ValueTable(QStringLiteral("spell8")),
};

// --- Scroll bars -------------------------------------------------------------------------------

struct Bar {
    // The bar's object name. It also serves as the test row's name, and barRanges expects the
    // field's limit row to name this same bar.
    const char* name;
    const char* field; // the text box directly left of it; its limits are the bar's range
    // The number the bar holds in a window that has never opened a savestate. It need not be the
    // bottom of the range: vsbStrength and vsbTent start at 99.
    int start;
    // The bar has to be on screen before barDirection can click it, so the test passes this to
    // Document::show first.
    int view; // the View menu item that shows its panel
};

// The index of the first character's View item. Indexes 1 to 4 are the characters, 5 is the
// separator and the inventory comes after it, as the table in menuTree spells out.
constexpr int kCharacterView = 1;
// Taken from the editor, unlike the control table. The number itself is still held by hand in
// menuTree, where the Inventory item has index 6.
constexpr int kInventoryView = ui::frmEditor::kInventoryView;

// clang-format off
constexpr Bar kBars[] = {
    {"vsbLevel", "txtLevel", 1, kCharacterView},
    {"vsbStrength", "txtStrength", 99, kCharacterView},
    {"vsbAgility", "txtAgility", 0, kCharacterView},
    {"vsbIntelligence", "txtIntelligence", 0, kCharacterView},
    {"vsbVitality", "txtVitality", 0, kCharacterView},
    {"vsbLuck", "txtLuck", 0, kCharacterView},
    {"vsbHpc", "txtHPc", 0, kCharacterView},
    {"vsbHPm", "txtHPm", 1, kCharacterView},
    {"vsbM1c", "txtM1c", 0, kCharacterView},
    {"vsbM1m", "txtM1m", 0, kCharacterView},
    {"vsbM2c", "txtM2c", 0, kCharacterView},
    {"vsbM2m", "txtM2m", 0, kCharacterView},
    {"vsbM3c", "txtM3c", 0, kCharacterView},
    {"vsbM3m", "txtM3m", 0, kCharacterView},
    {"vsbM4c", "txtM4c", 0, kCharacterView},
    {"vsbM4m", "txtM4m", 0, kCharacterView},
    {"vsbM5c", "txtM5c", 0, kCharacterView},
    {"vsbM5m", "txtM5m", 0, kCharacterView},
    {"vsbM6c", "txtM6c", 0, kCharacterView},
    {"vsbM6m", "txtM6m", 0, kCharacterView},
    {"vsbM7c", "txtM7c", 0, kCharacterView},
    {"vsbM7m", "txtM7m", 0, kCharacterView},
    {"vsbM8c", "txtM8c", 0, kCharacterView},
    {"vsbM8m", "txtM8m", 0, kCharacterView},
    {"vsbTent", "txtTent", 99, kInventoryView},
    {"vsbCabin", "txtCabin", 0, kInventoryView},
    {"vsbHouse", "txtHouse", 0, kInventoryView},
    {"vsbHealptn", "txtHealptn", 0, kInventoryView},
    {"vsbPureptn", "txtPureptn", 0, kInventoryView},
    {"vsbSoftptn", "txtSoftptn", 0, kInventoryView},
};
// clang-format on

// --- Tab orders --------------------------------------------------------------------------------

// Typed as the Tab order reads, one Tab after another.
const QStringList kCharacterTabOrder =
    QStringLiteral(
        "cmdSpellsandEquipment txtName cmbClass txtLevel vsbLevel txtExperience "
        "txtExperienceNeeded txtStrength txtAgility txtIntelligence txtVitality txtLuck "
        "vsbStrength vsbAgility vsbIntelligence vsbVitality vsbLuck cmbCondition txtHPc txtHPm "
        "vsbHpc vsbHPm txtM1c vsbM1c txtM1m vsbM1m txtM2c vsbM2c txtM4c vsbM4c txtM5m vsbM5m "
        "txtM5c vsbM5c txtM6m vsbM6m txtM6c vsbM6c txtM7m vsbM7m txtM4m vsbM4m txtM8c txtM7c "
        "txtM8m txtM3m txtM3c txtM2m vsbM8c vsbM3c vsbM7c vsbM8m vsbM3m vsbM2m")
        .split(QLatin1Char(' '));
// The fields, then the item labels: the orbs, then the special items row by row.
const QStringList kInventoryTabOrder =
    QStringLiteral("vsbHouse txtHouse vsbSoftptn vsbPureptn vsbHealptn vsbCabin vsbTent "
                   "txtSoftptn txtPureptn txtHealptn txtMoney txtTent txtCabin "
                   "lblULOrb lblUROrb lblLLOrb lblLROrb lblLute lblRod lblCrown lblFloater "
                   "lblCrystal lblChime lblHerb LblTail lblKey lblCube lblTNT lblBottle "
                   "lblAdamant lblOxyale lblSlab lblCanoe lblRuby")
        .split(QLatin1Char(' '));
// The order does not follow the layout: the Close button, Command1, comes between cmbS71 and
// cmbS81, and the check boxes come last although they sit beside the first drop-downs. The list
// has 41 stops, and its first name is also where the focus must be when the window is first shown.
const QStringList kEquipmentTabOrder{
    "cmbWS1", "cmbWS2",   "cmbWS3", "cmbWS4", "cmbAS1", "cmbAS2", "cmbAS3", "cmbAS4", "cmbS11",
    "cmbS12", "cmbS13",   "cmbS21", "cmbS22", "cmbS23", "cmbS31", "cmbS41", "cmbS51", "cmbS61",
    "cmbS71", "Command1", "cmbS81", "cmbS32", "cmbS42", "cmbS52", "cmbS62", "cmbS72", "cmbS82",
    "cmbS33", "cmbS43",   "cmbS53", "cmbS63", "cmbS73", "cmbS83", "chkWS1", "chkWS2", "chkWS3",
    "chkWS4", "chkAS1",   "chkAS2", "chkAS3", "chkAS4"};
// Yes, No and Cancel, in the order they stand from left to right.
const QStringList kSureTabOrder{"Command1", "Command2", "Command3"};

// --- Helpers -----------------------------------------------------------------------------------

// The widget that holds a window's controls: below the menu bar for the main window.
QWidget* ClientArea(QWidget* window) {
    // The menu bar takes up the top of a QMainWindow, so positions in the control table count from
    // the central widget. The other windows have no such part, and their controls are direct
    // children of the window itself.
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        return main->centralWidget();
    }
    // For these windows the client area and the window are the same widget, which is why
    // controls() can compare a control's parent with ClientArea(owner) for every window.
    return window;
}

// The controls called `name` that belong to `window` itself: the main window owns the other
// windows, whose controls reuse names such as Frame1 and Label1.
QList<QWidget*> ControlsNamed(QWidget* window, const QString& name) {
    // This has to come before the search, because findChildren sees only widgets that exist at
    // that moment. A control whose part of the window is built late would otherwise count as
    // missing.
    uitest::BuildPartHolding(window, name);
    QList<QWidget*> found;
    for (QWidget* widget : window->findChildren<QWidget*>(name)) {
        // findChildren goes down through owned windows too. Searching the main window for Label1
        // can also meet the Label1 of the spells window, the prompt and the about window; window()
        // returns the top-level widget each one belongs to, so those are dropped.
        if (widget->window() == window) {
            found << widget;
        }
    }
    // The whole list is returned rather than the first match, so that a caller can tell a missing
    // control (size 0) from a doubled one (size 2 or more).
    return found;
}

// Finds one control and casts it to T, which needs Q_OBJECT for qobject_cast to tell it apart from
// its base class. The result is null when the name is missing, when it occurs more than once in
// the window, or when the widget is of another class; the three cases look alike to the caller.
template <typename T = QWidget>
T* ControlIn(QWidget* window, const char* name) {
    const QList<QWidget*> found = ControlsNamed(window, QString::fromLatin1(name));
    return found.size() == 1 ? qobject_cast<T*>(found.first()) : nullptr;
}

// Lists the entries by index, without trimming, so that order and trailing blanks take part in the
// comparisons. The text in the edit line is not included, which lets typedTextIsKept see whether
// typing has changed the list.
QStringList Entries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) {
        entries << box->itemText(i);
    }
    return entries;
}

// The name of the control with the keyboard focus; an editable drop-down's own line edit counts
// as the drop-down.
QString FocusName() {
    // Null when no widget of the program has the keyboard focus, for example while none of its
    // windows is active. The marker text then shows up in the failed comparison in place of a
    // control name.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        return QStringLiteral("<no focus>");
    }
    // The cast gives null both for a focus widget without a parent and for a parent that is no
    // drop-down, and the test then stops before lineEdit() is called. Comparing with lineEdit()
    // keeps any other child of a drop-down from being counted as the drop-down.
    if (auto* box = qobject_cast<QComboBox*>(focus->parentWidget());
        box && box->lineEdit() == focus) {
        focus = box;
    }
    // A widget without an object name gives an empty string here, which matches no name in the Tab
    // orders.
    return focus->objectName();
}

// Presses Tab (or Shift+Tab) `count` times on whatever has the focus and names each control the
// focus lands on.
QStringList TabThrough(int count, bool forward) {
    // Holds one name per key press and leaves out the control the focus starts on. Three presses
    // from Command1 in the prompt give Command2, Command3, Command1.
    QStringList visited;
    for (int i = 0; i < count; ++i) {
        // Asked again before each press, because the key must go to the control that the last
        // press moved to.
        QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            // With nowhere to send the next key the round ends early. The marker and the shorter
            // list make the comparison fail, and they show after which control the focus was lost.
            visited << QStringLiteral("<no focus>");
            break;
        }
        if (forward) {
            QTest::keyClick(focus, Qt::Key_Tab);
        } else {
            // Qt reports Shift+Tab as its own key, Backtab, with the Shift modifier still set.
            // Both are sent so that the event looks like the one a keyboard produces.
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        visited << FocusName();
    }
    return visited;
}

// The order a full round of Tab visits from the first control: the rest, then the first again.
QStringList ForwardRound(const QStringList& order) {
    // mid(1) makes a new list, so `order` itself stays as it is. Command1, Command2, Command3
    // becomes Command2, Command3, Command1. The list must not be empty, since first() needs an
    // element.
    return order.mid(1) << order.first();
}
// A full round of Shift+Tab from the first control: the last, back down to the first.
QStringList BackwardRound(const QStringList& order) {
    // The reverse iterators turn the list round. From Command1 the first Shift+Tab wraps to the
    // last control, so the round reads Command3, Command2, Command1 and ends where it began.
    return {order.crbegin(), order.crend()};
}

// With the focus on the first control of `order`: a full round of Tab, then one of Shift+Tab,
// visits the controls in that order.
void CheckTabRounds(const QStringList& order) {
    // The rounds are described from the first control, so a wrong starting point would shift every
    // name in them. This check reports it as what it is. Callers either set the focus there
    // themselves or, for a window just opened, rely on the window to have done so.
    QCOMPARE(FocusName(), order.first());
    // As many presses as there are controls bring the focus back to the start. That proves the
    // order closes into a ring with no extra stop, and it leaves the focus where the Shift+Tab
    // round has to begin.
    const auto n = static_cast<int>(order.size());
    // A failed QCOMPARE returns from this helper only, not from the test that called it. Callers
    // with more steps to come ask QTest::currentTestFailed() afterwards.
    QCOMPARE(TabThrough(n, true), ForwardRound(order));
    QCOMPARE(TabThrough(n, false), BackwardRound(order));
}

// Whether `window` itself has become the active window. (QTest::qWaitForWindowActive also counts
// a window as active while the window it belongs to is, which the secondary windows do.)
bool WaitActive(QWidget* window) {
    // qWaitFor keeps events running while it polls, which activation needs in order to arrive. It
    // gives up after its default time and returns false, so callers must check the result.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Brings a window to the front and waits until it is the active one. Activation is a request to
// the window system and is answered later, so without the wait the next key or focus check could
// still meet the old window.
bool Activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    return WaitActive(window);
}

// The shared session, with its savestate opened while the editor is the active window.
struct Document : uitest::Session {
    // Hides Session::open, which is why that one is called by its full name. The editor is
    // activated first, and each step runs only if the one before it succeeded. The last comparison
    // makes sure that the editor has really taken up this session's file.
    bool open() {
        return Activate(&editor) && Session::open() &&
               uitest::EditorAccess::currentFileName(editor) == path;
    }

    // Shows a character (1-4) or the inventory, unless it is on screen already.
    bool show(int view) {
        // A view whose menu item is already checked is left alone. Otherwise the item is chosen
        // and its mark is read again, so true means the editor itself says that the view is on
        // screen, not just that the menu was used.
        return uitest::EditorAccess::viewItem(editor, view)->isChecked() ||
               (Session::view(view) && uitest::EditorAccess::viewItem(editor, view)->isChecked());
    }
};

} // namespace

// Checks the windows in two states. The tests of layout, look, menus and starting values read
// `startup_` and `about_`, which no test may change; the tests that click and type share one
// opened savestate through document(). Tests that need a first showing or a fresh start make a
// Document of their own. Table-driven tests carry an index into the tables above rather than the
// values. QtTest runs the slots in the order they are declared, so a test on the shared document
// must leave it fit for the next.
class WindowsTest : public QObject {
    Q_OBJECT

private:
    // Untouched windows as the program creates them; only shown, never used.
    uitest::RecordingMessages messages_;
    // Declared ahead of the editor, as `messages_` is, because the editor is constructed with
    // both. Members are destroyed in reverse order, so the two outlive any editor that still holds
    // on to them.
    uitest::ScriptedChooser chooser_;
    // An editor that never opens a savestate. Starting values, empty drop-downs and hidden panels
    // are read from it, so a test that typed or clicked here would spoil the tests after it.
    std::unique_ptr<ui::frmEditor> startup_;
    // Has `startup_` as its parent, yet is owned here. It must be deleted before the editor, since
    // a QObject deletes its remaining children and this pointer would then delete the window a
    // second time. The order of these two members and cleanupTestCase both see to that.
    std::unique_ptr<ui::frmAbout> about_;
    // One open savestate for the tests that drive the controls.
    std::unique_ptr<Document> document_;

    // Maps the window names of the control table to the untouched windows. The spells window is
    // built when it is first asked for, so the call can create it, but it stays hidden. An unknown
    // name gives null, which the callers have to check.
    QWidget* window(const QString& name) const {
        if (name == QLatin1String("frmEditor"))
            return startup_.get();
        if (name == QLatin1String("frmSpellsandEquipment"))
            return uitest::EditorAccess::spellsAndEquipment(*startup_);
        if (name == QLatin1String("frmSure"))
            return uitest::EditorAccess::savePrompt(*startup_);
        if (name == QLatin1String("frmAbout"))
            return about_.get();
        return nullptr;
    }

    // Opens the shared savestate on first use and hands out the same session from then on. What
    // one test leaves in it, such as the view or the text in a field, is what the next one finds,
    // so each test chooses its view and activates its window itself.
    Document& document() {
        if (!document_) {
            document_ = std::make_unique<Document>();
            if (!document_->open()) {
                // QVERIFY cannot be used here: it leaves the function with a plain return, and
                // this one must return a reference. Ending the program also keeps later tests from
                // working on a session that is not open.
                qFatal("the savestate did not open");
            }
        }
        return *document_;
    }

    // One row for each control, shared by controls and appearance. A row holds just the index, and
    // the test reads the rest from kControls.
    static void addControlRows() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(std::size(kControls)); ++i) {
            // The window's name is part of the tag because control names repeat: frmEditor/Label1
            // and frmSure/Label1 are different rows, and a failure has to tell them apart.
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(kControls[i].window),
                                                                 QLatin1String(kControls[i].name))))
                << i;
        }
    }

private slots:
    // QtTest calls this once before the first test. If it fails, the tests do not run, so they may
    // take `startup_` and `about_` as given.
    void initTestCase();
    void cleanupTestCase();

    // QtTest pairs a test with the slot of the same name plus _data and calls that one first to
    // fetch the rows. Renaming one without the other would leave the test without its column.
    void controls_data() { addControlRows(); }
    void controls();
    void containersHoldOnlyTheirControls();
    void windowPlaces_data();
    void windowPlaces();
    void appearance_data() { addControlRows(); }
    void appearance();
    void windowBackgroundsAreGrey();
    void menuTree();

    void barRanges_data();
    void barRanges();
    void barDirection_data();
    void barDirection();

    void dropDownLists_data();
    void dropDownLists();
    void typedTextIsKept_data();
    void typedTextIsKept();

    void characterTabOrder();
    void inventoryTabOrder();
    void equipmentTabOrder();
    void saveQuestionTabOrder();

    void startUpState();
    void aboutIsModalAndCreatedAnew();
};

// Builds the untouched windows. The editor comes first because the about window takes it as its
// parent.
void WindowsTest::initTestCase() {
    // The editor receives the recording messages and the scripted chooser in place of real
    // dialogs, so nothing it reports can stop the run to wait for a user.
    startup_ = std::make_unique<ui::frmEditor>(messages_, chooser_);
    // The main window only takes its fixed size once its layout runs, which showing does.
    startup_->show();
    // Showing is only a request. Once the window is exposed its layout has run, and the sizes that
    // controls() reads are final.
    QVERIFY(QTest::qWaitForWindowExposed(startup_.get()));
    // Made but never shown; the tests on it read geometry, captions and drawn pixels. The showing
    // by way of the menu is tested on separate windows.
    about_ = std::make_unique<ui::frmAbout>(startup_.get());
}

// The about window goes before its parent, the editor, or it would be deleted twice. Everything is
// taken down here, while the application object still exists, as widgets need it to.
void WindowsTest::cleanupTestCase() {
    document_.reset();
    about_.reset();
    startup_.reset();
}

// Compares one row of the control table with the widget. The checks build on each other: first
// that there is exactly one such control, then its class, and only then the casts that read its
// caption. A failed check ends the row.
void WindowsTest::controls() {
    QFETCH(int, row);
    const Control& want = kControls[row];
    QWidget* owner = window(QString::fromLatin1(want.window));
    QVERIFY(owner);

    // A window row is checked against the window itself and ends here. Its left and top are left
    // out, because a screen position exists only once the window has been opened; windowPlaces
    // checks those.
    if (want.kind == K::Window) {
        QCOMPARE(owner->objectName(), QString::fromLatin1(want.name));
        QVERIFY(owner->isWindow());
        QCOMPARE(owner->windowTitle(), QString::fromLatin1(want.caption));
        // The size is that of the client area, without the menu bar. For the main window, 8316 by
        // 5412 twips must come out as 554 by 361 pixels.
        QCOMPARE(ClientArea(owner)->size(), QSize(Px(want.width), Px(want.height)));
        // Fixed single-line border: the user cannot resize the window.
        QCOMPARE(owner->minimumSize(), owner->maximumSize());
        // Equal limits alone do not show that the window has taken the size they allow, so the
        // present size is compared as well.
        QCOMPARE(owner->size(), owner->minimumSize());
        return;
    }

    // Counted here rather than fetched with ControlIn, which gives null both for a missing and for
    // a doubled control. The failure then shows the number found.
    const QList<QWidget*> found = ControlsNamed(owner, QString::fromLatin1(want.name));
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    // A control may be a refinement of its kind's class, but an item label is not a plain label.
    QVERIFY2(control->inherits(ClassName(want.kind)), control->metaObject()->className());
    // An item label passes the class check above, since it is a QLabel too. Only this second look
    // catches a plain caption that was built as a clickable one.
    if (want.kind == K::Label) {
        QVERIFY2(!control->inherits("ui::ItemLabel"), "a plain label must not react to clicks");
    }

    // The direct parent counts, not some ancestor: the geometry compared at the end is relative to
    // it.
    QWidget* parent = control->parentWidget();
    if (want.container) {
        QCOMPARE(parent->objectName(), QString::fromLatin1(want.container));
        // The container's name alone proves little, because Frame1 exists in three of the windows.
        // The parent must belong to this window as well.
        QCOMPARE(parent->window(), owner);
    } else {
        QCOMPARE(parent, ClientArea(owner));
    }

    QString caption;
    // The static casts rest on the inherits check above, which has already stopped the row if the
    // widget is of another class.
    switch (want.kind) {
    case K::Frame:
        caption = static_cast<QGroupBox*>(control)->title();
        break;
    case K::Label:
    case K::ItemLabel:
        caption = static_cast<QLabel*>(control)->text();
        break;
    case K::TextBox:
        caption = static_cast<QLineEdit*>(control)->text();
        break;
    case K::DropDown:
        // Read from the untouched window, so the empty caption in the table means that nothing is
        // picked or typed before a savestate is open.
        caption = static_cast<QComboBox*>(control)->currentText();
        break;
    case K::CheckBox:
    case K::Button:
        caption = static_cast<QAbstractButton*>(control)->text();
        break;
    // A scroll bar shows no text, and window rows have returned long before this point. Both are
    // listed so that the switch covers every kind.
    case K::ScrollBar:
    case K::Window:
        break;
    }
    // Scroll bars are left out because their null caption means that they have none. In any other
    // row null means that the wording is free.
    if (want.kind != K::ScrollBar) {
        if (want.caption) {
            QCOMPARE(caption, QString::fromLatin1(want.caption));
        } else {
            // Two rows come here, Label4 and Label5 of the about window. A line of blanks would
            // count as empty.
            QVERIFY2(!caption.trimmed().isEmpty(), "the line must say something");
        }
    }

    // Each of the four numbers is rounded by itself; the right edge is not rounded from left plus
    // width. A layout that rounds the edges instead can differ by one pixel.
    QCOMPARE(control->geometry(),
             QRect(Px(want.left), Px(want.top), Px(want.width), Px(want.height)));
}

// Picks the four window rows out of the control table. The row keeps its index in the full table,
// so the test can look up kControls directly.
void WindowsTest::windowPlaces_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(kControls)); ++i) {
        if (kControls[i].kind == K::Window) {
            QTest::newRow(kControls[i].name) << i;
        }
    }
}

void WindowsTest::windowPlaces() {
    // Where each window's client area first appears on the screen, opened the way the user
    // opens it.
    QFETCH(int, row);
    // For a window row, left and top are the screen position of the client area, which is what
    // this test measures.
    const Control& want = kControls[row];
    const QString name = QString::fromLatin1(want.name);
    Document doc;
    QVERIFY(doc.open());
    QVERIFY(doc.show(kCharacterView));
    // Maps the client area's corner to the screen, so title bar, border and menu bar are not part
    // of the result.
    auto clientAt = [](QWidget* window) { return ClientArea(window)->mapToGlobal(QPoint(0, 0)); };

    // Stands for "never opened". Each branch replaces it once its window is up, and the check at
    // the end tells a window that did not appear from one in the wrong place.
    QPoint at(-1, -1);
    if (name == QLatin1String("frmEditor")) {
        at = clientAt(&doc.editor);
    } else if (name == QLatin1String("frmSpellsandEquipment")) {
        QTest::mouseClick(
            uitest::EditorAccess::control(doc.editor, QStringLiteral("cmdSpellsandEquipment")),
            Qt::LeftButton);
        // The position is read only after the window has become active, since a window that is
        // still being shown may not have reached its place.
        QVERIFY(WaitActive(uitest::EditorAccess::spellsAndEquipment(doc.editor)));
        at = clientAt(uitest::EditorAccess::spellsAndEquipment(doc.editor));
    } else if (name == QLatin1String("frmSure")) {
        // The prompt comes up when the user chooses Exit. It is not modal, so the menu call
        // returns while the prompt is still open and the test can go on to measure it.
        QVERIFY(uitest::Choose(doc.editor, "mnuFile", "mnuFileExit"));
        QVERIFY(WaitActive(uitest::EditorAccess::savePrompt(doc.editor)));
        at = clientAt(uitest::EditorAccess::savePrompt(doc.editor));
        // Cancel puts the prompt away and leaves the editor running, so the session can be taken
        // down in the normal way.
        QTest::mouseClick(ControlIn(uitest::EditorAccess::savePrompt(doc.editor), "Command3"),
                          Qt::LeftButton);
    } else {
        // The about window is modal, so its position has to be read while it is up. The answer is
        // therefore set up before the menu item is chosen, and it writes into `at` from inside
        // that call.
        ModalAnswer answer([&](QWidget* window) {
            if (WaitActive(window)) {
                at = clientAt(window);
            }
            // Closed even if the window never became active. Left open, it would keep the menu
            // call below from returning, and the test would hang instead of failing.
            window->close();
        });
        QVERIFY(uitest::Choose(doc.editor, "mnuHelp", "mnuHelpAbout"));
    }
    QVERIFY2(at != QPoint(-1, -1), "the window did not open");
    // For the main window, 396 and 1020 twips must give the screen point 26, 68.
    QCOMPARE(at, QPoint(Px(want.left), Px(want.top)));
}

void WindowsTest::containersHoldOnlyTheirControls() {
    // The inventory panel lies in front of the character panel (later siblings are drawn on top).
    const QObjectList panels = startup_->centralWidget()->children();
    QVERIFY(
        panels.indexOf(uitest::EditorAccess::control(*startup_, QStringLiteral("fraInventory"))) >
        panels.indexOf(uitest::EditorAccess::control(*startup_, QStringLiteral("fraCharacter"))));

    // Nothing sits in a client area or a frame that the layout does not name.
    for (const char* windowName : {"frmEditor", "frmSpellsandEquipment", "frmSure", "frmAbout"}) {
        QWidget* owner = window(QString::fromLatin1(windowName));
        // The empty name stands for the client area itself, which has no frame row in the table.
        // The frames of this window are added after it.
        QStringList containers{QString()};
        for (const Control& want : kControls) {
            if (qstrcmp(want.window, windowName) == 0 && want.kind == K::Frame) {
                containers << QString::fromLatin1(want.name);
            }
        }
        // Every part is built before anything is counted. A frame that was still waiting for its
        // controls would otherwise look emptier than the table says.
        for (const Control& want : kControls) {
            if (qstrcmp(want.window, windowName) == 0 && want.kind != K::Window) {
                uitest::BuildPartHolding(owner, QString::fromLatin1(want.name));
            }
        }
        for (const QString& container : containers) {
            // A frame that is missing or doubled gives null here and fails under its own name in
            // the next check.
            QWidget* holder =
                container.isEmpty() ? ClientArea(owner) : ControlIn(owner, qPrintable(container));
            QVERIFY2(holder, qPrintable(container));
            QStringList expected;
            for (const Control& want : kControls) {
                // A null container becomes an empty string, which equals the QString() that stands
                // for the client area. Window rows are left out because a window is not inside
                // itself.
                if (qstrcmp(want.window, windowName) == 0 && want.kind != K::Window &&
                    QString::fromLatin1(want.container ? want.container : "") == container) {
                    expected << QString::fromLatin1(want.name);
                }
            }
            QStringList held;
            // Direct children only: what lies in a nested frame is counted when that frame's own
            // turn comes. Child windows and focus marks are skipped because they are not part of
            // the layout.
            for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // A check box's focus mark lies around it, drawn by a frame that is no control.
                if (!child->isWindow() && !qobject_cast<QFocusFrame*>(child)) {
                    held << child->objectName();
                }
            }
            // Both lists are sorted because the order of siblings does not matter here. They stay
            // lists rather than sets, so a second control with the same name still makes them
            // differ.
            expected.sort();
            held.sort();
            QVERIFY2(held == expected, qPrintable(QStringLiteral("%1 %2 holds: %3")
                                                      .arg(QLatin1String(windowName), container,
                                                           held.join(QLatin1Char(' ')))));
        }
    }
}

// Checks font and colours of one row on the untouched windows. Every kind is held to the font;
// after that each kind has its own checks, and scroll bars, check boxes and buttons have none.
void WindowsTest::appearance() {
    QFETCH(int, row);
    const Control& want = kControls[row];
    QWidget* owner = window(QString::fromLatin1(want.window));
    // ControlIn looks among a window's descendants and would not find the window itself, so window
    // rows use the owner directly.
    QWidget* control = want.kind == K::Window ? owner : ControlIn(owner, want.name);
    QVERIFY(control);
    const QColor grey(192, 192, 192);
    // The money box stands out twice: its font is 12 points instead of 7.8, and its background is
    // set to white.
    const bool money = qstrcmp(want.name, "txtMoney") == 0;

    // The requested face; the platform may draw it with the closest one it has.
    QCOMPARE(control->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(control->font().pointSizeF(), money ? 12.0 : 7.8);

    switch (want.kind) {
    case K::Window:
    case K::Frame:
        QCOMPARE(control->palette().color(QPalette::Window), grey);
        break;
    case K::Label:
    case K::ItemLabel: {
        auto* label = static_cast<QLabel*>(control);
        QCOMPARE(label->palette().color(QPalette::Window), grey);
        // The prompt and the about window centre their labels, while the two large windows align
        // them left. The mask removes the vertical part of the alignment, which is not checked.
        const bool centred =
            qstrcmp(want.window, "frmSure") == 0 || qstrcmp(want.window, "frmAbout") == 0;
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 centred ? Qt::AlignHCenter : Qt::AlignLeft);
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        break;
    }
    case K::TextBox:
    case K::DropDown: {
        // Two controls ask for white themselves. The others must have the colour that the
        // application's palette gives their class, which need not be white on every desktop, so it
        // is looked up rather than written out.
        const bool white = money || qstrcmp(want.name, "cmbWS1") == 0;
        QCOMPARE(control->palette().color(QPalette::Base),
                 white ? QColor(Qt::white) : QApplication::palette(control).color(QPalette::Base));
        break;
    }
    case K::ScrollBar:
    case K::CheckBox:
    case K::Button:
        break;
    }
}

void WindowsTest::windowBackgroundsAreGrey() {
    // What is drawn, not only what is asked for: a spot of each window that no control covers.
    const QColor grey(192, 192, 192);
    // One window and one point in it. The points are worked out from the control table, so moving
    // a control there may mean choosing a new spot.
    struct Spot {
        const char* window;
        QPoint at; // pixels in the client area
    };
    // The spells window leaves little room: its frame is 545 pixels wide and the client area 547,
    // so twip 8190, pixel 546, is the last column of the window. In the prompt, Label2 ends near
    // pixel 65 and the buttons begin at 104, which leaves 80 free. In the about window, pixel 4
    // lies before the frame's edge at 8.
    const Spot spots[] = {
        {"frmEditor", {Px(4000), Px(2700)}},             // both panels hidden at start
        {"frmSpellsandEquipment", {Px(8190), Px(2000)}}, // right of the frame that fills it
        {"frmSure", {Px(2000), Px(1200)}},               // between the labels and the buttons
        {"frmAbout", {Px(60), Px(60)}},                  // left of and above the frame
    };
    for (const Spot& spot : spots) {
        // grab() draws the widget and its children into an image, so it works for the windows that
        // are still hidden, and a control that covers the spot would show up.
        const QImage image = ClientArea(window(QString::fromLatin1(spot.window)))->grab().toImage();
        QVERIFY2(
            image.pixelColor(spot.at) == grey,
            qPrintable(QStringLiteral("%1 shows %2")
                           .arg(QLatin1String(spot.window), image.pixelColor(spot.at).name())));
    }
    // At start the main window's client area is empty grey from corner to corner.
    const QImage client = startup_->centralWidget()->grab().toImage();
    // The two opposite corners would show a panel that was left visible, since both panels start
    // at the client area's top-left corner and fill nearly all of it.
    QCOMPARE(client.pixelColor(0, 0), grey);
    QCOMPARE(client.pixelColor(client.width() - 1, client.height() - 1), grey);
}

// Walks the menu bar and compares each menu with the table by position, so the order of the items
// is checked along with their texts. It uses the untouched editor, where no view is on screen yet.
void WindowsTest::menuTree() {
    struct Item {
        const char* menu;
        const char* name;
        const char* caption; // nullptr: a separator line
        int index;           // the View group's index, 0 elsewhere
    };
    // The six View items share the name mnuViewCHR and differ in their index; the separator among
    // them has one too. In the File menu the separator has a name of its own and no index.
    const Item items[] = {
        {"mnuFile", "mnuFileOpen", "&Open", 0},       {"mnuFile", "mnuFileSave", "&Save", 0},
        {"mnuFile", "mnuFileClose", "&Close", 0},     {"mnuFile", "mnuFileBlank", nullptr, 0},
        {"mnuFile", "mnuFileExit", "E&xit", 0},       {"mnuView", "mnuViewCHR", "Character &1", 1},
        {"mnuView", "mnuViewCHR", "Character &2", 2}, {"mnuView", "mnuViewCHR", "Character &3", 3},
        {"mnuView", "mnuViewCHR", "Character &4", 4}, {"mnuView", "mnuViewCHR", nullptr, 5},
        {"mnuView", "mnuViewCHR", "&Inventory", 6},   {"mnuHelp", "mnuHelpAbout", "&About", 0},
    };
    // The titles in the order they stand in the menu bar, which the loop below relies on when it
    // pairs them by position.
    const struct {
        const char* name;
        const char* caption;
    } titles[] = {{"mnuFile", "&File"}, {"mnuView", "&View"}, {"mnuHelp", "&Help"}};

    const QList<QAction*> bar = startup_->menuBar()->actions();
    QCOMPARE(bar.size(), static_cast<qsizetype>(std::size(titles)));
    for (qsizetype t = 0; t < bar.size(); ++t) {
        // Gives null for an action that opens no menu, so a plain command placed in the bar fails
        // here.
        QMenu* menu = QMenu::menuInAction(bar[t]);
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString::fromLatin1(titles[t].name));
        QCOMPARE(bar[t]->text(), QString::fromLatin1(titles[t].caption));
        QVERIFY(bar[t]->isEnabled());

        // Holds pointers into the local table, in table order, so entry i belongs to the menu's
        // action i.
        QList<const Item*> expected;
        for (const Item& item : items) {
            if (qstrcmp(item.menu, titles[t].name) == 0) {
                expected << &item;
            }
        }
        const QList<QAction*> actions = menu->actions();
        // The counts must agree before the loop, because expected[i] is read for every action and
        // an extra action would run past the end.
        QCOMPARE(actions.size(), expected.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& item = *expected[i];
            QAction* action = actions[i];
            // Names the place in failure messages, counting from 1. The line between the
            // characters and the inventory is "mnuView item 5".
            const QByteArray where = QByteArray(item.menu) + " item " + QByteArray::number(i + 1);
            QVERIFY2(action->objectName() == QLatin1String(item.name), where);
            QVERIFY2(action->isSeparator() == (item.caption == nullptr), where);
            if (item.caption) {
                QVERIFY2(action->text() == QLatin1String(item.caption), where);
            }
            // Zero means that the item has no index, which holds for the File and Help rows.
            if (item.index) {
                QVERIFY2(action->property("index").toInt() == item.index, where);
                // Makes sure that asking for a view by its index gives this very action. The other
                // tests choose and read views that way.
                QVERIFY2(uitest::EditorAccess::viewItem(*startup_, item.index) == action, where);
                // A view item carries the mark of the view on screen.
                QVERIFY2(action->isCheckable() != action->isSeparator(), where);
            }
            // The letters marked with & work only while a menu is open or with Alt; they are not
            // shortcuts, and none may be added.
            QVERIFY2(action->shortcuts().isEmpty(), where);
            // This covers Save, Close and the view items too: they stay enabled although no
            // savestate is open.
            QVERIFY2(action->isEnabled(), where);
            // No view is on screen in this editor, so none may carry the mark.
            QVERIFY2(!action->isChecked(), where);
        }
    }
}

// One row for each scroll bar, carrying its index in kBars. barDirection_data uses the same rows.
void WindowsTest::barRanges_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(kBars)); ++i) {
        QTest::newRow(kBars[i].name) << i;
    }
}

// Compares a bar on the untouched editor with the limits of the field beside it. Range and
// starting number come from different places: the range from the field's limit row, the start from
// kBars.
void WindowsTest::barRanges() {
    QFETCH(int, row);
    const Bar& want = kBars[row];
    auto* bar = ControlIn<ui::SpinBar>(startup_.get(), want.name);
    QVERIFY(bar);
    QCOMPARE(bar->orientation(), Qt::Vertical);
    const uitest::FieldLimitRow limits = uitest::FieldLimit(QString::fromLatin1(want.field));
    // Guards against a wrong pairing in kBars: the field's limit row has to name this bar, or the
    // range would be compared with another field's.
    QCOMPARE(limits.bar, QString::fromLatin1(want.name));
    // The highest number belongs to the top end and the lowest to the bottom, so moving up means
    // counting up. barDirection tries out the same rule with clicks and keys.
    QCOMPARE(bar->top(), limits.highest);
    QCOMPARE(bar->bottom(), limits.lowest);
    // Holds only as long as no test has touched this editor, since the bar follows the number in
    // its field.
    QCOMPARE(bar->number(), want.start);
    // An arrow or a click in the track moves by one.
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
    // Reachable by Tab and by a click.
    QCOMPARE(bar->focusPolicy(), Qt::StrongFocus);
}

void WindowsTest::barDirection_data() {
    barRanges_data();
}

// Drives one bar of the shared document from just below its upper limit to just above its lower
// one. The steps depend on each other: every expected number follows from the click or key before
// it. The range must be at least two wide for the last steps to fit.
void WindowsTest::barDirection() {
    QFETCH(int, row);
    const Bar& want = kBars[row];
    const uitest::FieldLimitRow limits = uitest::FieldLimit(QString::fromLatin1(want.field));
    Document& doc = document();
    // Clicks need the bar on screen, so the panel is chosen first and the window is made active
    // after that, which the focus checks need.
    QVERIFY(doc.show(want.view));
    QVERIFY(Activate(&doc.editor));
    auto* bar = ControlIn<ui::SpinBar>(&doc.editor, want.name);
    auto* field = ControlIn<QLineEdit>(&doc.editor, want.field);
    QVERIFY(bar && field);
    QVERIFY(bar->isVisible());

    // The top arrow is the one above the other.
    const QRect upArrow = ArrowRect(bar, QStyle::SC_ScrollBarSubLine);
    // In Qt the add-line arrow of a vertical bar is the lower one and the sub-line arrow the
    // upper. Qt's own number grows downwards, while number() must grow upwards.
    const QRect downArrow = ArrowRect(bar, QStyle::SC_ScrollBarAddLine);
    // A style that draws no arrows gives empty rectangles. The test stops here rather than
    // clicking at a meaningless place.
    QVERIFY(!upArrow.isEmpty() && !downArrow.isEmpty());
    QVERIFY(upArrow.bottom() < downArrow.top());

    // The focus starts in the field so that the first click on the bar really moves it. Had the
    // bar kept the focus from an earlier step, there would be no change to report.
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    // One below the limit, so that one step reaches the limit and the next must do nothing. For
    // the level, whose limit is 50, the field starts at 49. The bar must take over a number set
    // from code, not just one typed by a user.
    field->setText(QString::number(limits.highest - 1));
    QCOMPARE(bar->number(), limits.highest - 1);

    // Clicking the bar gives it the keyboard focus, and it says so once.
    QSignalSpy focusReceived(bar, &ui::SpinBar::focusReceived);
    // This one click does two things that are checked next: it moves the focus to the bar and
    // raises the number to the limit.
    ClickArrow(bar, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(focusReceived.count(), 1);

    // The up arrow and the Up key raise the number, up to the field's limit and no further.
    QCOMPARE(bar->number(), limits.highest);
    QCOMPARE(field->text(), QString::number(limits.highest));
    // The number is already at the limit, so this click must not change it. The following steps go
    // down one, up one, up against the limit again and down one, and so end at one below the
    // highest.
    ClickArrow(bar, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(bar->number(), limits.highest);
    ClickArrow(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->number(), limits.highest - 1);
    QTest::keyClick(bar, Qt::Key_Up);
    QCOMPARE(bar->number(), limits.highest);
    QTest::keyClick(bar, Qt::Key_Up);
    QCOMPARE(bar->number(), limits.highest);
    QTest::keyClick(bar, Qt::Key_Down);
    QCOMPARE(bar->number(), limits.highest - 1);
    QCOMPARE(field->text(), QString::number(limits.highest - 1));

    // The down arrow and the Down key lower it, down to the bottom value and no further.
    field->setText(QString::number(limits.lowest));
    // The field is set from code again while the bar has the focus, and the bar must follow all
    // the same.
    QCOMPARE(bar->number(), limits.lowest);
    // Click and key both push against the lower end, where the number must stay. Then one key and
    // one click go up, which ends at the lowest number plus two.
    ClickArrow(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->number(), limits.lowest);
    QTest::keyClick(bar, Qt::Key_Down);
    QCOMPARE(bar->number(), limits.lowest);
    QTest::keyClick(bar, Qt::Key_Up);
    QCOMPARE(bar->number(), limits.lowest + 1);
    ClickArrow(bar, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(bar->number(), limits.lowest + 2);
    QCOMPARE(field->text(), QString::number(limits.lowest + 2));

    // The focus has not left the bar since the first click, so the signal count is still one:
    // later clicks and keys must not report the focus again.
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(focusReceived.count(), 1);
    // Running against a limit is silent, and so is each number set on the way. A message here
    // would mean that a value was refused.
    QVERIFY(doc.messages.take().isEmpty());
}

// A row for each of the 34 drop-downs: class and condition, four weapon slots, four armour slots,
// and three spell slots at each of eight levels. The expected entries travel in the row, as they
// depend on the list and not on the slot.
void WindowsTest::dropDownLists_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("cmbClass") << "frmEditor"
                              << "cmbClass" << kClasses;
    QTest::newRow("cmbCondition") << "frmEditor"
                                  << "cmbCondition" << kConditions;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString name = QStringLiteral("cmbWS%1").arg(slot);
        QTest::newRow(qPrintable(name)) << "frmSpellsandEquipment" << name << kWeapons;
    }
    for (int slot = 1; slot <= 4; ++slot) {
        const QString name = QStringLiteral("cmbAS%1").arg(slot);
        QTest::newRow(qPrintable(name)) << "frmSpellsandEquipment" << name << kArmour;
    }
    for (int level = 1; level <= 8; ++level) {
        for (int slot = 1; slot <= 3; ++slot) {
            // The level is the first digit and the slot the second, so cmbS32 is the second slot
            // of level 3 and is compared with kSpells[2].
            const QString name = QStringLiteral("cmbS%1%2").arg(level).arg(slot);
            QTest::newRow(qPrintable(name))
                << "frmSpellsandEquipment" << name << kSpells[level - 1];
        }
    }
}

void WindowsTest::dropDownLists() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    // The fetched column `window` hides the member function of the same name, so the function is
    // called through `this`. The lists are read from the untouched windows, which shows that they
    // are filled without a savestate.
    auto* box = ControlIn<ui::ComboBox>(this->window(window), qPrintable(name));
    QVERIFY(box);
    QVERIFY(box->isEditable());
    // Empty at start, with no entry picked.
    QCOMPARE(box->currentText(), QString());
    // Checks the edit line itself as well, since that is what the user sees in an editable
    // drop-down.
    QCOMPARE(box->lineEdit()->text(), QString());
    // An empty text could also come from a picked entry that is blank. The index -1 rules that
    // out.
    QCOMPARE(box->currentIndex(), -1);
    // Entry k is the text of code k, spelled exactly, trailing blanks included.
    QCOMPARE(Entries(box), entries);
}

void WindowsTest::typedTextIsKept_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("entries");
    // An entry in other letter case, an entry without its trailing blank, and texts of no entry.
    QTest::newRow("spell in lower case") << "frmSpellsandEquipment"
                                         << "cmbS11"
                                         << "cure" << kSpells[0];
    // The text belongs to level 1 and is typed into a level 3 slot. It must neither be refused nor
    // be added to the level 3 list.
    QTest::newRow("spell of another level") << "frmSpellsandEquipment"
                                            << "cmbS32"
                                            << "cure" << kSpells[2];
    // Without its trailing blank the text is not the same as the entry. It must not be completed
    // to the longer one.
    QTest::newRow("spell without its blank") << "frmSpellsandEquipment"
                                             << "cmbS21"
                                             << "ICE" << kSpells[1];
    QTest::newRow("unknown weapon") << "frmSpellsandEquipment"
                                    << "cmbWS3"
                                    << "Wooden Sword" << kWeapons;
    QTest::newRow("armour in lower case") << "frmSpellsandEquipment"
                                          << "cmbAS2"
                                          << "cap" << kArmour;
    QTest::newRow("unknown class") << "frmEditor"
                                   << "cmbClass"
                                   << "WARRIOR" << kClasses;
    QTest::newRow("condition in lower case") << "frmEditor"
                                             << "cmbCondition"
                                             << "poisoned" << kConditions;
}

// Types into a drop-down as a user would and checks the text after Return and again after leaving.
// An editable QComboBox by default completes text without regard to letter case and adds unknown
// text to its list on Return, and neither may happen here: "cure" stays "cure", and the entries
// stay as they were.
void WindowsTest::typedTextIsKept() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QStringList, entries);
    Document& doc = document();
    QVERIFY(doc.show(kCharacterView));
    QWidget* owner =
        window == QLatin1String("frmEditor")
            ? static_cast<QWidget*>(&doc.editor)
            : static_cast<QWidget*>(uitest::EditorAccess::spellsAndEquipment(doc.editor));
    // The keys need a real focus, which only the active window has. The spells window may still be
    // hidden from the tests before, and Activate shows it.
    QVERIFY(Activate(owner));
    auto* box = ControlIn<ui::ComboBox>(owner, qPrintable(name));
    QVERIFY(box);

    box->setFocus();
    // The focus lies in the drop-down's own edit line, which FocusName reports under the
    // drop-down's name.
    QCOMPARE(FocusName(), name);
    QLineEdit* edit = box->lineEdit();
    // Selects whatever the savestate or an earlier row has put there, so that the typed text
    // replaces it instead of being added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(box->currentText(), typed);
    // Leaving the drop-down keeps the text as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Without this check the next comparison would prove nothing, as the text would simply still
    // be in the field being edited.
    QVERIFY(FocusName() != name);
    QCOMPARE(box->currentText(), typed);
    // The list is compared last, after both Return and the loss of focus, because either could
    // have added the typed text.
    QCOMPARE(Entries(box), entries);
}

// Goes once round the character panel in each direction. The shared document is used as it stands,
// so the panel has to be brought on screen first.
void WindowsTest::characterTabOrder() {
    Document& doc = document();
    QVERIFY(doc.show(kCharacterView));
    QVERIFY(Activate(&doc.editor));
    // The rounds are written from this button on, and the focus may be anywhere after earlier
    // tests.
    uitest::EditorAccess::control(doc.editor, QStringLiteral("cmdSpellsandEquipment"))->setFocus();
    CheckTabRounds(kCharacterTabOrder);
    // A failure inside CheckTabRounds ends only the helper. Without this the test would go on and
    // could add a second, misleading failure.
    if (QTest::currentTestFailed()) {
        return;
    }
    // Tab leaves each field in turn, and leaving a field that was not changed must not bring up a
    // message.
    QVERIFY(doc.messages.take().isEmpty());
}

// The same two rounds on the inventory panel. Its first stop is taken from the list itself, so the
// list and the starting point cannot come apart.
void WindowsTest::inventoryTabOrder() {
    Document& doc = document();
    QVERIFY(doc.show(kInventoryView));
    QVERIFY(Activate(&doc.editor));
    uitest::EditorAccess::control(doc.editor, kInventoryTabOrder.first())->setFocus();
    // The character panel lies behind the inventory: none of its controls may take the focus.
    CheckTabRounds(kInventoryTabOrder);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(doc.messages.take().isEmpty());
}

void WindowsTest::equipmentTabOrder() {
    // A fresh editor, so that this is the window's first showing.
    Document doc;
    // The new session is opened and shows a character before the button on that panel can be
    // clicked.
    QVERIFY(doc.open());
    QVERIFY(doc.show(kCharacterView));
    QWidget* equipment = uitest::EditorAccess::spellsAndEquipment(doc.editor);
    // Makes sure that the click below is what shows the window, and so that this is its first
    // showing.
    QVERIFY(equipment->isHidden());
    QTest::mouseClick(
        uitest::EditorAccess::control(doc.editor, QStringLiteral("cmdSpellsandEquipment")),
        Qt::LeftButton);
    // No focus is set by hand after this. The first check in CheckTabRounds therefore also tests
    // that the window opens with the focus on cmbWS1.
    QVERIFY(WaitActive(equipment));
    CheckTabRounds(kEquipmentTabOrder);
}

// Opens the prompt by way of Exit, goes round its three buttons in both directions and cancels.
// Cancelling matters because the editor is the shared one and later tests go on using it.
void WindowsTest::saveQuestionTabOrder() {
    Document& doc = document();
    QVERIFY(Activate(&doc.editor));
    QWidget* sure = uitest::EditorAccess::savePrompt(doc.editor);
    QVERIFY(uitest::Choose(doc.editor, "mnuFile", "mnuFileExit"));
    // The menu call has returned with the prompt still open, which a blocking dialog would not
    // allow.
    QVERIFY(sure->isVisible());
    QVERIFY(WaitActive(sure));
    // The labels take no focus, so "Yes" has it.
    CheckTabRounds(kSureTabOrder);
    if (QTest::currentTestFailed()) {
        return;
    }

    // Command3 is Cancel. The click also checks that the button takes the prompt away.
    QTest::mouseClick(ControlIn(sure, "Command3"), Qt::LeftButton);
    QVERIFY(sure->isHidden());
}

// Reads the starting state from the untouched editor, then uses a second new editor to watch the
// spells window being built, and an opened session to see the prompt in use. The three are kept
// apart because each needs a state that the others would spoil.
void WindowsTest::startUpState() {
    ui::frmEditor& editor = *startup_;
    // No savestate: both panels hidden and no view marked.
    QVERIFY(uitest::EditorAccess::control(editor, QStringLiteral("fraCharacter"))->isHidden());
    QVERIFY(uitest::EditorAccess::control(editor, QStringLiteral("fraInventory"))->isHidden());
    // Index 5 is the separator, which cannot be checked; it is included so that the loop runs
    // straight through the indexes.
    for (int index = 1; index <= ui::frmEditor::kInventoryView; ++index) {
        QVERIFY2(!uitest::EditorAccess::viewItem(editor, index)->isChecked(),
                 qPrintable(QString::number(index)));
    }

    // The spells and equipment window is built on first use, hidden, with its lists filled,
    // and is the same window from then on.
    ui::frmEditor fresh(messages_, chooser_);
    // The search has to come before the first call that asks for the window, since that call
    // creates it. It needs a new editor, because other tests have already had the window of
    // `startup_` built.
    QVERIFY(!fresh.findChild<ui::frmSpellsandEquipment*>());
    ui::frmSpellsandEquipment* spells = uitest::EditorAccess::spellsAndEquipment(fresh);
    QVERIFY(spells);
    // Found by class and name among the editor's children, so the editor owns the window and takes
    // it along when it is destroyed.
    QCOMPARE(fresh.findChild<ui::frmSpellsandEquipment*>(QStringLiteral("frmSpellsandEquipment")),
             spells);
    // Asking again must not build a second window, or what was entered in the first would be out
    // of reach.
    QCOMPARE(uitest::EditorAccess::spellsAndEquipment(fresh), spells);
    QVERIFY(spells->isWindow());
    QVERIFY(spells->isHidden());
    // The last slot of each group stands for the others. The counts are written out by hand and
    // include the entry for code 0, so weapon and armour codes run from 0 to 40 and spell codes
    // from 0 to 8.
    QCOMPARE(ControlIn<ui::ComboBox>(spells, "cmbWS4")->count(), 41);
    QCOMPARE(ControlIn<ui::ComboBox>(spells, "cmbAS4")->count(), 41);
    QCOMPARE(ControlIn<ui::ComboBox>(spells, "cmbS83")->count(), 9);
    for (const char* box :
         {"chkWS1", "chkWS2", "chkWS3", "chkWS4", "chkAS1", "chkAS2", "chkAS3", "chkAS4"}) {
        QVERIFY2(!ControlIn<QCheckBox>(spells, box)->isChecked(), box);
    }

    // The save prompt does not block the main window.
    QWidget* sure = uitest::EditorAccess::savePrompt(editor);
    QVERIFY(sure->isWindow());
    QVERIFY(sure->isHidden());
    // Checked on the hidden window by its settings and, further down, on a prompt that is actually
    // open.
    QVERIFY(!sure->isModal());
    QCOMPARE(sure->windowModality(), Qt::NonModal);
    Document doc;
    QVERIFY(doc.open());
    QVERIFY(uitest::Choose(doc.editor, "mnuFile", "mnuFileExit"));
    QVERIFY(uitest::EditorAccess::savePrompt(doc.editor)->isVisible());
    // Asked while the prompt is visible; a modal prompt would be reported here.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(ControlIn(uitest::EditorAccess::savePrompt(doc.editor), "Command3"),
                      Qt::LeftButton);
    QVERIFY(uitest::EditorAccess::savePrompt(doc.editor)->isHidden());
}

// Opens the about window twice from one editor. The second round would show whether something of
// the first was kept, such as the window itself or a focus left elsewhere.
void WindowsTest::aboutIsModalAndCreatedAnew() {
    Document doc;
    QVERIFY(doc.open());
    for (int showing = 1; showing <= 2; ++showing) {
        // Becomes null by itself when the window is deleted, so it can be asked afterwards whether
        // the window still exists. A plain pointer would go on pointing at the deleted window.
        QPointer<QWidget> about;
        QString name;
        // These values are copied out while the window is open, because it should be gone when the
        // menu call returns. They are compared outside the callback, where a failed check ends the
        // test and not just the callback.
        bool modal = false;
        Qt::WindowModality modality = Qt::NonModal;
        QString focus;
        ModalAnswer answer([&](QWidget* window) {
            about = window;
            name = window->objectName();
            modal = window->isModal();
            modality = window->windowModality();
            // If the window never becomes active, `focus` stays empty and the comparison with OK
            // fails below.
            if (WaitActive(window)) {
                focus = FocusName();
            }
            // Clicking OK is the way under test. Should the button be missing, the window is
            // closed directly, so that the modal call ends and the test can report a failure.
            if (auto* ok = ControlIn<QPushButton>(window, "OK")) {
                QTest::mouseClick(ok, Qt::LeftButton);
            } else {
                window->close();
            }
        });
        // Returns only after the callback has dealt with the window, so everything it recorded is
        // ready to compare.
        QVERIFY(uitest::Choose(doc.editor, "mnuHelp", "mnuHelpAbout"));
        QCOMPARE(name, QStringLiteral("frmAbout"));
        QVERIFY(modal);
        QCOMPARE(modality, Qt::ApplicationModal);
        QCOMPARE(focus, QStringLiteral("OK"));
        // OK closes the window and nothing of it is kept for the next showing.
        QVERIFY2(about.isNull(), qPrintable(QStringLiteral("showing %1").arg(showing)));
    }
    // The pointer above follows one window per round. This looks for any other about window that
    // the editor may still own.
    QVERIFY(doc.editor.findChildren<ui::frmAbout*>().isEmpty());
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
