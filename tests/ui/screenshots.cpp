// Renders each window with a generated savestate open and writes PNGs into the folder given as
// the first argument: pictures for the README, and for looking at a layout after a change.

#include "testsupport.h"
#include "ui/common/application.h"
#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/dialogs/frmSure.h"
#include "ui/main/frmEditor.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

void Save(QWidget* window, const QString& folder, const QString& name) {
    QTest::qWait(50);
    window->grab().save(QDir(folder).filePath(name));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::SetUpApplication();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    QTemporaryDir dir;
    uitest::RecordingMessages messages;
    uitest::ScriptedChooser chooser;
    chooser.answers << uitest::WriteFile(dir, QStringLiteral("party.sav"),
                                         uitest::Savestate().bytes);

    ui::frmEditor editor(messages, chooser);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        return 1;
    }
    uitest::Choose(editor, "mnuFile", "mnuFileOpen");
    uitest::Choose(editor, "mnuView", uitest::EditorAccess::viewItem(editor, 2));
    Save(&editor, folder, QStringLiteral("editor-character.png"));
    uitest::Choose(editor, "mnuView",
                   uitest::EditorAccess::viewItem(editor, ui::frmEditor::kInventoryView));
    Save(&editor, folder, QStringLiteral("editor-inventory.png"));

    // A dropped-down menu is a window of its own: the screen around the main window shows it
    // in place, under its title.
    auto* view = editor.findChild<QMenu*>(QStringLiteral("mnuView"));
    editor.menuBar()->setActiveAction(view->menuAction());
    if (!QTest::qWaitFor([view] { return view->isVisible(); })) {
        return 1;
    }
    QTest::qWait(50);
    const QRect both = editor.frameGeometry() | view->geometry();
    editor.screen()
        ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
        .save(QDir(folder).filePath(QStringLiteral("menu-view.png")));
    view->hide();

    // The spells window as a user edits it: beside a character (with none shown its fields are
    // disabled).
    uitest::Choose(editor, "mnuView", uitest::EditorAccess::viewItem(editor, 2));
    uitest::EditorAccess::spellsAndEquipment(editor)->present();
    Save(uitest::EditorAccess::spellsAndEquipment(editor), folder,
         QStringLiteral("spells-and-equipment.png"));
    uitest::EditorAccess::savePrompt(editor)->present();
    Save(uitest::EditorAccess::savePrompt(editor), folder, QStringLiteral("save-prompt.png"));
    ui::frmAbout about(&editor);
    about.show();
    Save(&about, folder, QStringLiteral("about.png"));
    about.close();

    // The focus mark, on a spin bar.
    uitest::Choose(editor, "mnuView", uitest::EditorAccess::viewItem(editor, 1));
    editor.activateWindow();
    if (!QTest::qWaitFor([&editor] { return QApplication::activeWindow() == &editor; })) {
        return 1;
    }
    uitest::EditorAccess::control(editor, QStringLiteral("vsbStrength"))->setFocus();
    Save(&editor, folder, QStringLiteral("focus-mark.png"));
    // ... and on an item label, reached by Tab.
    uitest::Choose(editor, "mnuView",
                   uitest::EditorAccess::viewItem(editor, ui::frmEditor::kInventoryView));
    uitest::EditorAccess::control(editor, QStringLiteral("lblCanoe"))->setFocus(Qt::TabFocusReason);
    Save(&editor, folder, QStringLiteral("focus-mark-item.png"));

    // The production message box and open-file dialog, which follow the desktop.
    {
        uitest::ModalAnswer answer([&folder](QWidget* box) {
            Save(box, folder, QStringLiteral("message-box.png"));
            box->close();
        });
        ui::MessageBoxes().show(&editor, QStringLiteral("The greatest amount of strength is 99"));
    }
    {
        // Listed and its columns fitted before it is taken.
        uitest::ModalAnswer answer([&folder](QWidget* dialog) {
            QTest::qWait(300);
            Save(dialog, folder, QStringLiteral("open-dialog.png"));
            dialog->close();
        });
        ui::FileDialog().openFileName(
            &editor, QStringLiteral("Choose a ORV savestate to edit."),
            ui::QtFileFilter(QStringLiteral("Savestate Files (*.s*)|*.s*|All Files (*.*)|*.*")),
            dir.path());
    }
    return 0;
}
