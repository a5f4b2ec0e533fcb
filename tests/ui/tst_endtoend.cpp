// The editor with its production seams: a savestate opened through the real QFileDialog, a
// real message box dismissed with its OK button, and the edit saved.

#include "testsupport.h"
#include "ui/common/application.h"
#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/main/frmEditor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using uitest::Savestate;

using uitest::ModalAnswer;

// Drives one savestate through open, view, save, close and exit in a single test. The steps depend
// on each other: viewing character 1 lowers its HP in the editor, and the save then carries that
// value to disk.
class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test slots, when QTEST_MAIN has already created the
    // application object.
    void initTestCase() { ui::SetUpApplication(); }
    void openThroughTheFileDialogEditAndSave();
};

void EndToEndTest::openThroughTheFileDialogEditAndSave() {
    QTemporaryDir dir;
    // Character 1 holds 1000 current HP: showing it brings up a real message box.
    const QByteArray original = Savestate(1200).set(Savestate::record(1) + 10, {0xE8, 0x03}).bytes;
    const QString path = uitest::WriteFile(dir, QStringLiteral("party.sav"), original);

    ui::frmEditor editor(ui::MessageBoxes(), ui::FileDialog());
    // Connected before any menu is used, so the final count covers the whole run.
    QSignalSpy ended(&editor, &ui::frmEditor::programEnded);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // The handler fills these by reference, and they are compared once the menu call has returned.
    QString dialogTitle;
    QStringList dialogFilters;
    // Set up before the menu item is chosen, because a modal dialog holds up that call until it is
    // answered. A failed QVERIFY inside returns from the lambda only.
    const ModalAnswer chooseFile([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialogTitle = dialog->windowTitle();
        dialogFilters = dialog->nameFilters();
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // cast still reaches QFileDialog's version.
        static_cast<QDialog*>(dialog)
            ->accept(); // QFileDialog::accept() checks the name, as Open does
    });
    QVERIFY(uitest::Choose(editor, "mnuFile", "mnuFileOpen"));
    QCOMPARE(dialogTitle, QStringLiteral("Choose a ORV savestate to edit."));
    QCOMPARE(dialogFilters, (QStringList{QStringLiteral("Savestate Files (*.s*)"),
                                         QStringLiteral("All Files (*.*)")}));
    QCOMPARE(uitest::EditorAccess::currentFileName(editor), path);

    QString boxTitle;
    QString boxText;
    int boxButtons = 0;
    const ModalAnswer dismiss([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        boxTitle = box->windowTitle();
        boxText = box->text();
        boxButtons = static_cast<int>(box->buttons().size());
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QVERIFY(uitest::Choose(editor, "mnuView", uitest::EditorAccess::viewItem(editor, 1)));
    QCOMPARE(boxTitle, QStringLiteral("ORVEDIT"));
    QCOMPARE(boxText, QStringLiteral("The maximum current HP is 999"));
    QCOMPARE(boxButtons, 1);
    auto* hp =
        qobject_cast<QLineEdit*>(uitest::EditorAccess::control(editor, QStringLiteral("txtHPc")));
    // The field shows the limit, not the 1000 stored in the file.
    QCOMPARE(hp->text(), QStringLiteral("999"));

    QVERIFY(uitest::Choose(editor, "mnuFile", "mnuFileSave"));
    const QByteArray saved = uitest::ReadFile(path);
    QCOMPARE(saved.size(), original.size());
    // Low byte first, E7 03 is 0x03E7 = 999, where the file held E8 03 = 1000.
    QCOMPARE(saved.mid(Savestate::record(1) + 10, 2), QByteArray("\xE7\x03", 2));
    // Bytes from offset 1008 on must come through the save unchanged.
    QCOMPARE(saved.mid(1008), original.mid(1008));

    QVERIFY(uitest::Choose(editor, "mnuFile", "mnuFileClose"));
    QVERIFY(uitest::Choose(editor, "mnuFile", "mnuFileExit"));
    // Close and Exit together emit the signal exactly once.
    QCOMPARE(ended.count(), 1);
}

QTEST_MAIN(EndToEndTest)
#include "tst_endtoend.moc"
