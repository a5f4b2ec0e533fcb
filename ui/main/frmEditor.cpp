#include "ui/main/frmEditor.h"

#include "codec/character.h"
#include "codec/inventory.h"
#include "codec/number.h"
#include "codec/savestatefile.h"
#include "ui/common/accessible.h"
#include "ui/common/appearance.h"
#include "ui/common/controls.h"
#include "ui/common/filedialog.h"
#include "ui/common/twips.h"
#include "ui/common/usermessages.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/dialogs/frmSure.h"
#include "ui/main/editorlayout.h"
#include "ui/main/fieldchecks.h"
#include "ui/main/iomessages.h"
#include "ui/main/panels.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace ui {

namespace {

// After the first Open, long enough for the window to be painted again once the dialog has
// gone, and well before a user can have chosen a view from the menu.
constexpr int kWarmDelayMs = 50;

const char* const kOpenTitle =
    QT_TRANSLATE_NOOP("ui::frmEditor", "Choose a ORV savestate to edit.");
const char* const kOpenFilter =
    QT_TRANSLATE_NOOP("ui::frmEditor", "Savestate Files (*.s*)|*.s*|All Files (*.*)|*.*");

// The codec takes paths in UTF-8, as Linux and macOS store names. QFile::encodeName is the same
// there, but on Windows it gives the ANSI code page, which holds few of the names a user has.
std::string CodecPath(const QString& path) {
    return path.toStdString();
}

// A name the system gave in bytes that are not text comes back with replacement characters;
// encoded again it would be another name, maybe of another file.
bool KeepsItsBytes(const QString& path) {
    return !path.contains(QChar::ReplacementCharacter) &&
           QFile::decodeName(QFile::encodeName(path)) == path;
}

} // namespace

frmEditor::frmEditor(UserMessages& messages, FileChooser& files, QWidget* parent)
    : QMainWindow(parent), messages_(messages), files_(files),
      form_(new QWidget(this), staticMetaObject.className()) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(tr("Orvane Savestate Editor"));
    ApplyWindowAppearance(this);

    // The client area is the central widget below the menu bar; the window keeps its size.
    QWidget* client = form_.clientArea();
    client->setObjectName(QStringLiteral("clientArea"));
    client->setFixedSize(TwipsSize(8316, 5412));
    setCentralWidget(client);
    createMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // Start-up: the program's folder becomes the current directory. The panels are hidden and
    // what is in them is built when it is first needed; the class and condition lists are filled
    // as the character panel is built, before anything can show them.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    controls_ = BuildEditorPanels(form_);
    PlaceClientArea(this, TwipsPoint(396, 1020), client);
    checks_ = new FieldChecks(messages_, this);

    sure_ = new frmSure(this);

    connect(sure_, &frmSure::saveAndEnd, this, &frmEditor::frmSure_Yes);
    connect(sure_, &frmSure::end, this, &frmEditor::endProgram);
}

frmEditor::~frmEditor() = default;

frmSpellsandEquipment* frmEditor::spellsAndEquipment() {
    // Made when first needed, and its controls only when it is first shown: nothing shows its
    // 32 drop-downs before its button is pressed, so neither start-up nor a view waits for them.
    if (!equipment_) {
        equipment_ = new frmSpellsandEquipment(this);
        shareMenuKeys(equipment_);
    }
    return equipment_;
}

void frmEditor::buildCharacterPanel() {
    if (controls_.spellsAndEquipment) {
        return;
    }
    checks_->watch(BuildCharacterPanel(form_, controls_));
    checks_->watchName(qobject_cast<QLineEdit*>(controls_.control(codec::CharacterText::Name)));
    connect(controls_.spellsAndEquipment, &QPushButton::clicked, this,
            [this] { spellsAndEquipment()->present(); });
}

CharacterPanel& frmEditor::characterPanel() {
    if (!character_) {
        buildCharacterPanel();
        character_ = std::make_unique<CharacterPanel>(controls_, *spellsAndEquipment());
    }
    return *character_;
}

InventoryPanel& frmEditor::inventoryPanel() {
    if (!inventory_) {
        checks_->watch(BuildInventoryPanel(form_, controls_));
        inventory_ = new InventoryPanel(controls_, this);
    }
    return *inventory_;
}

QWidget* frmEditor::control(const QString& name) {
    if (const std::optional<EditorPanel> panel = PanelHolding(name)) {
        if (*panel == EditorPanel::Character) {
            characterPanel();
        } else {
            inventoryPanel();
        }
    }
    return form_.widget(name);
}

void frmEditor::shareMenuKeys(QWidget* window) {
    // The window has no menus of its own: Alt and a menu's letter opens that menu here, with this
    // window in front, as it does when this window has the keyboard.
    for (QAction* title : menuBar()->actions()) {
        if (title->menu() == nullptr) {
            continue;
        }
        auto* key = new QShortcut(QKeySequence::mnemonic(title->text()), window);
        connect(key, &QShortcut::activated, this, [this, title] {
            raise();
            activateWindow();
            menuBar()->setActiveAction(title);
            highlightFirstItem(title->menu());
        });
    }
}

void frmEditor::highlightFirstItem(QMenu* menu) {
    // As the menu bar does for its own access keys: the first item that can be chosen, or
    // the first item at all where the style highlights disabled ones too.
    const bool disabledToo =
        style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, menu);
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && item->isVisible() && (item->isEnabled() || disabledToo)) {
            menu->setActiveAction(item);
            return;
        }
    }
}

QAction* frmEditor::addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

void frmEditor::createMenus() {
    QMenuBar* bar = menuBar();

    mnuFile = bar->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    connect(addItem(mnuFile, "mnuFileOpen", tr("&Open")), &QAction::triggered, this,
            &frmEditor::mnuFileOpen_Click);
    mnuFileSave = addItem(mnuFile, "mnuFileSave", tr("&Save"));
    connect(mnuFileSave, &QAction::triggered, this, &frmEditor::mnuFileSave_Click);
    mnuFileClose = addItem(mnuFile, "mnuFileClose", tr("&Close"));
    connect(mnuFileClose, &QAction::triggered, this, &frmEditor::mnuFileClose_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFileBlank"));
    connect(addItem(mnuFile, "mnuFileExit", tr("E&xit")), &QAction::triggered, this,
            &frmEditor::mnuFileExit_Click);
    connect(mnuFile, &QMenu::aboutToShow, this, &frmEditor::updateFileMenu);

    mnuView = bar->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    for (int index = 1; index <= kInventoryView; ++index) {
        QAction* item = index == kViewSeparator ? mnuView->addSeparator()
                        : index == kInventoryView
                            ? mnuView->addAction(tr("&Inventory"))
                            : mnuView->addAction(tr("Character &%1").arg(index));
        item->setObjectName(QStringLiteral("mnuViewCHR"));
        item->setProperty("index", index);
        mnuViewCHR.at(static_cast<std::size_t>(index)) = item;
        if (index != kViewSeparator) {
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, index] { mnuViewCHR_Click(index); });
        }
    }
    connect(mnuView, &QMenu::aboutToShow, this, &frmEditor::updateViewMenu);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(help, "mnuHelpAbout", tr("&About")), &QAction::triggered, this,
            &frmEditor::mnuHelpAbout_Click);

    // A menu drops down as a window of its own, and windows take the application's font, not
    // the font of the window they belong to.
    for (QMenu* menu : {mnuFile, mnuView, help}) {
        menu->setFont(font());
    }
}

// --- Menus ---------------------------------------------------------------------------------

void frmEditor::updateFileMenu() {
    mnuFileSave->setEnabled(fileOpen());
    mnuFileClose->setEnabled(fileOpen());
}

void frmEditor::updateViewMenu() {
    for (int index : kViews) {
        viewItem(index)->setEnabled(fileOpen());
    }
}

void frmEditor::mnuFileOpen_Click() {
    // The dialog starts where the savestate opened last in this run lies, else at home.
    const QString chosen =
        files_.openFileName(this, tr(kOpenTitle), QtFileFilter(tr(kOpenFilter)),
                            lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    OpenCancelled = codec::CheckFileName(CodecPath(chosen));
    // A cancelled dialog leaves the open file open.
    if (OpenCancelled == 1) {
        return;
    }
    // Everything is read before anything changes, so a refused file leaves the editor as it was.
    codec::Savestate read;
    codec::OpenedFile opened;
    if (!KeepsItsBytes(chosen)) {
        codec::IoResult refused;
        refused.kind = codec::IoError::NameNotText;
        refused.path = CodecPath(chosen);
        messages_.show(this, IoMessage(refused, IoStep::Open));
        return;
    }
    if (const codec::IoResult result = codec::ReadSavestate(CodecPath(chosen), read, opened);
        !result) {
        messages_.show(this, IoMessage(result, IoStep::Open));
        return;
    }
    document_ = read;
    opened_ = opened;
    CurrentFileName = chosen;
    lastFolder_ = QFileInfo(chosen).absolutePath();
    const bool firstOpen = !inventory_;
    LoadInventory();
    if (firstOpen && !character_) {
        // A character is what a user shows next; its panel is built then, but the glyphs of
        // its font can be drawn now, while the user is still in the menus.
        QTimer::singleShot(kWarmDelayMs, this, [this] {
            if (!character_) {
                WarmGlyphs(controls_.characterPanel);
            }
        });
    }
    // A character on screen belongs to the file it came from; show it afresh from the new one,
    // so nothing shown from one file can be written into another.
    if (const int view = markedView(); view >= 1 && view <= codec::kCharacterCount) {
        showCharacter(view);
    }
    keepFocusOnScreen();
    takeKeyboardBack();
}

void frmEditor::takeKeyboardBack() {
    // The window system gives the keyboard back to this window as the dialog closes; when it
    // does so before Qt has closed the dialog (as it does while a screen reader holds each key
    // for a moment), Qt never hears of it, the window stays inactive and a screen reader says
    // nothing. The window then takes the keyboard itself and says where it is.
    // Only then: a window that has the keyboard keeps it.
    if (QApplication::activeWindow() != nullptr) {
        return;
    }
    activateWindow();
    // Qt 6.5 leaves the window system alone here and points to activateWindow(), which asks
    // the window system only; this window has the keyboard already, so no answer would come.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(this);
    QT_WARNING_POP
    keepFocusOnScreen();
    if (QWidget* focus = focusWidget(); focus && isActiveWindow()) {
        QAccessibleEvent event(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void frmEditor::mnuFileSave_Click() {
    encodeShownView();
    saveDocument();
}

void frmEditor::mnuFileClose_Click() {
    CurrentFileName.clear();
    controls_.characterPanel->hide();
    controls_.inventoryPanel->hide();
    markView(0);
    // The hidden fields keep the focus unless it is moved: typed keys would change them.
    keepFocusOnScreen();
    if (equipment_) {
        equipment_->releaseFields();
        equipment_->setAccessibleDescription(QString());
    }
}

void frmEditor::mnuFileExit_Click() {
    if (fileOpen()) {
        sure_->present();
    } else {
        endProgram();
    }
}

void frmEditor::mnuViewCHR_Click(int index) {
    // Qt turns the check over before this runs; the marks must still name the view being left.
    QAction* chosen = viewItem(index);
    chosen->setChecked(!chosen->isChecked());

    encodeShownView();
    markView(index);
    if (index == kInventoryView) {
        // The character panel lies behind the inventory; hidden, none of its fields takes the
        // keyboard focus.
        controls_.inventoryPanel->show();
        controls_.characterPanel->hide();
        // Nothing in the spells and equipment window is stored while no character is shown.
        if (equipment_) {
            equipment_->releaseFields();
        }
    } else {
        showCharacter(index);
    }
    keepFocusOnScreen();
}

void frmEditor::mnuHelpAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void frmEditor::frmSure_Yes() {
    // The file may have been closed while the prompt was up: then there is nothing to write.
    if (fileOpen()) {
        encodeShownView();
        if (!saveDocument()) {
            return;
        }
    }
    endProgram();
}

void frmEditor::closeEvent(QCloseEvent* event) {
    // Closing the window through its frame is Exit, so edits are never dropped without asking.
    if (ending_ || !fileOpen()) {
        event->accept();
        if (!ending_) {
            endProgram();
        }
        return;
    }
    event->ignore();
    sure_->present();
}

void frmEditor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!iconGiven_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
    }
}

bool frmEditor::eventFilter(QObject* watched, QEvent* event) {
    if (!iconGiven_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // X11 takes a window's icon as every bitmap decoded at once (8.5 M instructions for the
        // 16 to 256 pixel set); given once the window is painted, they do not hold up its first
        // frame. Queued, so the expose is painted first.
        iconGiven_ = true;
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { setWindowIcon(WindowIcon()); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Document lifecycle ----------------------------------------------------------------------

int frmEditor::markedView() const {
    for (int index : kViews) {
        if (viewItem(index)->isChecked()) {
            return index;
        }
    }
    return 0;
}

void frmEditor::markView(int index) {
    for (int item : kViews) {
        viewItem(item)->setChecked(item == index);
    }
}

void frmEditor::encodeShownView() {
    const int view = markedView();
    if (view == kInventoryView) {
        EncodeInventory();
        checks_->showStoredNumbers(controls_.inventoryPanel);
    } else if (view != 0) {
        EncodeCharacter(view);
        checks_->showStoredNumbers(controls_.characterPanel);
    }
}

void frmEditor::EncodeCharacter(int character) {
    const codec::CharacterFields fields = characterPanel().fields();
    // The name as stored; a field that already shows it is left as it is.
    if (const std::u32string stored =
            codec::EncodeCharacter(fields, document_.character(character));
        stored != fields.name) {
        characterPanel().setName(stored);
    }
}

void frmEditor::DecodeCharacter(int character) {
    characterPanel().show(codec::DecodeCharacter(document_.character(character)));
}

void frmEditor::showCharacter(int character) {
    // The panel and the spells and equipment window fill while hidden; the panel is heard once
    // it is shown.
    const QuietWhileHidden quiet;
    DecodeCharacter(character);
    equipment_->resumeFields();
    const CheckedNumber& level = controls_.number(codec::CharacterText::Level);
    level.bar->setNumber(static_cast<int>(codec::TextToNumber(level.field->text().toStdString())));
    controls_.inventoryPanel->hide();
    QGroupBox* panel = controls_.characterPanel;
    panel->setTitle(tr("Character %1").arg(character));
    // Its title stays as it is; a screen reader says whose spells and equipment it shows.
    equipment_->setAccessibleDescription(panel->title());
    panel->show();
}

void frmEditor::keepFocusOnScreen() {
    QWidget* inventory = controls_.inventoryPanel;
    QWidget* character = controls_.characterPanel;
    // The inventory lies in front of the character panel.
    QWidget* shown = inventory->isVisibleTo(this)   ? inventory
                     : character->isVisibleTo(this) ? character
                                                    : nullptr;
    if (!shown) {
        // The window itself ignores every key, and Tab finds nothing visible to move to.
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* focus = focusWidget();
        focus && shown->isAncestorOf(focus) && focus->isVisibleTo(this)) {
        return;
    }
    const QStringList order = shown == inventory ? InventoryTabOrder() : CharacterTabOrder();
    form_.get(order.first())->setFocus(Qt::OtherFocusReason);
}

void frmEditor::LoadInventory() {
    const QuietWhileHidden quiet;
    inventoryPanel().show(codec::DecodeInventory(document_.inventory));
}

void frmEditor::EncodeInventory() {
    codec::EncodeInventory(inventoryPanel().fields(), document_.inventory);
}

bool frmEditor::saveDocument() {
    const codec::IoResult result =
        codec::WriteSavestate(CodecPath(CurrentFileName), document_, opened_, saveSeam_);
    if (!result) {
        messages_.show(this, IoMessage(result, IoStep::Save));
    }
    return static_cast<bool>(result);
}

void frmEditor::endProgram() {
    ending_ = true;
    sure_->hide();
    if (equipment_) {
        equipment_->hide();
    }
    close();
    emit programEnded();
}

} // namespace ui
