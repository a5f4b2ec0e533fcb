// What assistive tools are told about the editor's fields: each field and drop-down is named
// after its row, a spin bar reads as the number it shows, and an item says whether it is owned.

#include "testsupport.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/frmEditor.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTemporaryDir>
#include <QTest>

namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible) {
        qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
    }
    return accessible;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsAreNamedAfterTheirRows_data();
    void fieldsAreNamedAfterTheirRows();
    void spinBarsReadAsTheirNumber();
    void itemLabelsSayWhetherTheItemIsOwned();

private:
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
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
}

void AccessibilityTest::fieldsAreNamedAfterTheirRows() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    frmEditor editor(messages_, chooser_);
    QWidget* widget = editor.control(control);
    if (!widget) {
        widget = editor.spellsAndEquipment()->findChild<QWidget*>(control);
    }
    QVERIFY(widget);
    QCOMPARE(Accessible(widget)->text(QAccessible::Name), name);
}

void AccessibilityTest::spinBarsReadAsTheirNumber() {
    frmEditor editor(messages_, chooser_);
    auto* strength = qobject_cast<ui::SpinBar*>(editor.control(QStringLiteral("vsbStrength")));
    QAccessibleInterface* accessible = Accessible(strength);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 99);
    QCOMPARE(value->maximumValue().toInt(), 99);
    QCOMPARE(value->minimumValue().toInt(), 0);
    value->setCurrentValue(12);
    QCOMPARE(strength->number(), 12);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("12"));
}

void AccessibilityTest::itemLabelsSayWhetherTheItemIsOwned() {
    QTemporaryDir dir;
    chooser_.answers << uitest::WriteFile(dir, QStringLiteral("party.sav"),
                                          uitest::Savestate().set(33, {1}).set(42, {0}).bytes);
    frmEditor editor(messages_, chooser_);
    editor.show();
    QVERIFY(uitest::Choose(editor, "mnuFile", "mnuFileOpen"));
    QVERIFY(uitest::Choose(editor, "mnuView", editor.viewItem(frmEditor::kInventoryView)));
    auto* lute = editor.findChild<ui::ItemLabel*>(QStringLiteral("lblLute"));
    auto* rod = editor.findChild<ui::ItemLabel*>(QStringLiteral("lblRod"));
    QCOMPARE(Accessible(lute)->text(QAccessible::Name), QStringLiteral("LUTE"));
    QCOMPARE(Accessible(lute)->text(QAccessible::Description), QStringLiteral("owned"));
    QCOMPARE(Accessible(rod)->text(QAccessible::Description), QStringLiteral("missing"));
    QTest::mouseClick(lute, Qt::LeftButton);
    QCOMPARE(Accessible(lute)->text(QAccessible::Description), QStringLiteral("missing"));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
