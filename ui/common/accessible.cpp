#include "ui/common/accessible.h"

#include "ui/common/controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaEnum>

namespace ui {

namespace {

// Assistive tools read a spin bar as the spin control it is, with the number it shows rather
// than the negated value the scroll bar runs on.
class SpinBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinBarAccessible(SpinBar* bar) : QAccessibleWidget(bar, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? QString::number(bar()->number())
                                          : QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return bar()->number(); }
    void setCurrentValue(const QVariant& value) override { bar()->setNumber(value.toInt()); }
    QVariant maximumValue() const override { return bar()->top(); }
    QVariant minimumValue() const override { return bar()->bottom(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinBar* bar() const { return static_cast<SpinBar*>(widget()); }
};

// Qt's own interface for an editable combo box names it after its text on Linux, so a screen
// reader would call the class drop-down "THIEF". This one keeps the row's name and gives the
// text as the value, with the list and the edit field as children as Qt's has them.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(ComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? box()->text() : QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        QObject* children[] = {box()->view(), box()->lineEdit()};
        return index == 0 || index == 1 ? QAccessible::queryAccessibleInterface(children[index])
                                        : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == box()->view()) {
            return 0;
        }
        return child->object() == box()->lineEdit() ? 1 : -1;
    }
    // The combo box stands in for its edit field as focus proxy; the focus is in the field.
    QAccessibleInterface* focusChild() const override { return child(1); }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = true;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }

private:
    ComboBox* box() const { return static_cast<ComboBox*>(widget()); }
};

// An item label reads as a check box, ticked while the party owns the item; toggling it is a
// click.
class ItemLabelAccessible : public QAccessibleWidget {
public:
    explicit ItemLabelAccessible(ItemLabel* label)
        : QAccessibleWidget(label, QAccessible::CheckBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && label()->accessibleName().isEmpty()) {
            return label()->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = !label()->missing();
        return state;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override {
        if (action == toggleAction()) {
            label()->press();
        }
    }

private:
    ItemLabel* label() const { return static_cast<ItemLabel*>(widget()); }
};

constexpr char kRoleInfo[] = "AccessibleRole";

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(SpinBar::staticMetaObject.className())) {
        return new SpinBarAccessible(static_cast<SpinBar*>(widget));
    }
    if (className == QLatin1String(ComboBox::staticMetaObject.className())) {
        return new ComboBoxAccessible(static_cast<ComboBox*>(widget));
    }
    if (className == QLatin1String(ItemLabel::staticMetaObject.className())) {
        return new ItemLabelAccessible(static_cast<ItemLabel*>(widget));
    }
    // Qt reads a bare QWidget as a pane ("filler"), even when it is a window of its own. Such a
    // window's class states its role, which holds from the moment the object exists: Qt keeps
    // the first answer for a widget's life and may ask while the window is being set up (Qt
    // 6.8 asks as soon as the title is set), so nothing set on the object later could count.
    const QMetaObject* meta = object->metaObject();
    if (className == QLatin1String(meta->className()) &&
        meta->superClass() == &QWidget::staticMetaObject) {
        if (const int info = meta->indexOfClassInfo(kRoleInfo); info >= 0) {
            bool known = false;
            const int role = QMetaEnum::fromType<QAccessible::Role>().keyToValue(
                meta->classInfo(info).value(), &known);
            if (known) {
                return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role));
            }
        }
    }
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Installed as the application starts, before any window exists that Qt could ask about.
Q_COREAPP_STARTUP_FUNCTION(InstallAccessibleInterfaces)

} // namespace ui
