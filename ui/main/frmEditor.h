#pragma once

// The editor's document window. It owns the document (the raw field buffers of the open
// savestate) and the one view of it that is on screen: a character or the inventory, named only
// by the check mark of the View menu. Whatever is on screen is encoded into the buffers before
// anything else is shown and before the file is written.

#include "codec/document.h"
#include "codec/savestatefile.h"
#include "ui/common/formbuilder.h"
#include "ui/main/editorlayout.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QAction;
class QMenu;

namespace uitest {
struct EditorAccess;
}

namespace ui {

class CharacterPanel;
class FieldChecks;
class FileChooser;
class InventoryPanel;
class UserMessages;
class frmSpellsandEquipment;
class frmSure;

class frmEditor : public QMainWindow {
    Q_OBJECT
public:
    // The View menu's indexed group: Character 1 to 4, a separator line, then Inventory. The
    // views are the indices that show something.
    static constexpr int kViewSeparator = codec::kCharacterCount + 1;
    static constexpr int kInventoryView = kViewSeparator + 1;
    static constexpr std::array<int, codec::kCharacterCount + 1> kViews{1, 2, 3, 4, kInventoryView};
    static_assert(codec::kCharacterCount == 4, "kViews lists every character's view");

    explicit frmEditor(UserMessages& messages, FileChooser& files, QWidget* parent = nullptr);
    ~frmEditor() override;

signals:
    // Every window is closed and nothing more is asked: the application's event loop is to stop
    // now. (QApplication::quit() would first ask each window to close, and this one asks back.)
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window's first expose, after which it takes its icon.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tests' way in (tests/ui/support): the controls by name, the other windows, the file
    // name, the menu items, and how Save reaches the file.
    friend struct uitest::EditorAccess;

    // An item of the View menu's indexed group, 1 to kInventoryView (the separator included).
    QAction* viewItem(int index) const { return mnuViewCHR.at(static_cast<std::size_t>(index)); }
    // Created, hidden, on first use: the first character shown or the first press of its button.
    // From then on it lives as long as this window.
    frmSpellsandEquipment* spellsAndEquipment();
    // Each panel's contents are built from the layout rows on first use: the character panel at
    // the first character shown, the inventory panel at the first Open, which fills it.
    void buildCharacterPanel();
    CharacterPanel& characterPanel();
    InventoryPanel& inventoryPanel();
    // A control of this window by its name, the panel that holds it built first if need be.
    QWidget* control(const QString& name);

    void createMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption);
    void shareMenuKeys(QWidget* window);
    void highlightFirstItem(QMenu* menu);

    // A menu's items enabled as the document allows, each time the menu opens.
    void updateFileMenu();
    void updateViewMenu();
    // Menu handlers.
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileClose_Click();
    void mnuFileExit_Click();
    void mnuViewCHR_Click(int index);
    void mnuHelpAbout_Click();
    void frmSure_Yes();

    // The document lifecycle.
    bool fileOpen() const { return !CurrentFileName.isEmpty(); }
    int markedView() const; // 1-4, kInventoryView, or 0 for none
    void markView(int index);
    void encodeShownView();
    void EncodeCharacter(int character);
    void DecodeCharacter(int character);
    void showCharacter(int character);
    // The keyboard focus stays on what the user sees: inside the panel on screen (where it was,
    // if that control is still visible, else on the first control of the panel's Tab order), or,
    // with no panel on screen, on the window itself, where keys change nothing.
    void keepFocusOnScreen();
    // After Open: this window active again, its keyboard focus announced.
    void takeKeyboardBack();
    void LoadInventory();
    void EncodeInventory();
    bool saveDocument();
    void endProgram();

    UserMessages& messages_;
    FileChooser& files_;
    Form form_;
    EditorControls controls_;

    frmSpellsandEquipment* equipment_ = nullptr;
    frmSure* sure_;
    std::unique_ptr<CharacterPanel> character_;
    InventoryPanel* inventory_ = nullptr;
    FieldChecks* checks_;

    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileClose = nullptr;
    std::array<QAction*, kInventoryView + 1> mnuViewCHR{}; // indexed 1 to kInventoryView

    codec::Savestate document_;
    codec::OpenedFile opened_; // which file CurrentFileName named when read, and what it held
    codec::SaveSeam saveSeam_; // how Save writes, syncs and closes the file: the real steps
    QString CurrentFileName;
    QString lastFolder_; // of the savestate opened last; kept for this run only
    int OpenCancelled = 0;
    bool ending_ = false;
    bool iconGiven_ = false;
};

} // namespace ui
