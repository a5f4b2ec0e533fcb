#include "ui/common/controls.h"

#include <QAccessibleWidget>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <algorithm>

namespace ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // The default completer matches case-insensitively and would turn "cure" into "CURE", so
    // there is none. A line edit that brings a completer of its own spares QComboBox building
    // its default one, which would be thrown away at once (a third of the start-up time).
    auto* edit = new QLineEdit(this);
    edit->setCompleter(new QCompleter(edit));
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
}

void ComboBox::fill(const QStringList& entries) {
    addItems(entries);
    setCurrentIndex(-1);
}

void ComboBox::setText(const QString& text) {
    // Each step only when it changes something: QComboBox lays its line edit out again on every
    // setCurrentIndex, and a view switch sets all 34 drop-downs.
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && index != currentIndex()) {
        setCurrentIndex(index);
    }
    if (currentText() != text) {
        setEditText(text);
    }
}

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

QAccessibleInterface* SpinBarAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(SpinBar::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new SpinBarAccessible(static_cast<SpinBar*>(object));
    }
    return nullptr;
}

} // namespace

SpinBar::SpinBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SpinBarAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QScrollBar::valueChanged, this,
            [this](int value) { emit numberChanged(-value); });
}

void SpinBar::setNumberRange(int bottom, int top) {
    setRange(-top, -bottom);
}

void SpinBar::focusInEvent(QFocusEvent* event) {
    QScrollBar::focusInEvent(event);
    emit focusReceived();
}

namespace {

class FittedIndicatorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if ((metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) && widget) {
            return std::min({QProxyStyle::pixelMetric(metric, option, widget), widget->width(),
                             widget->height()});
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    auto* style = new FittedIndicatorStyle;
    style->setParent(this);
    setStyle(style);
}

ItemLabel::ItemLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setMissing(false);
}

void ItemLabel::setMissing(bool missing) {
    missing_ = missing;
    QFont caption = font();
    caption.setStrikeOut(missing);
    caption.setItalic(missing);
    setFont(caption);
    setAccessibleDescription(missing ? tr("missing") : tr("owned"));
}

void ItemLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace ui
