#include "ui/common/controls.h"

#include "ui/common/accessible.h"
#include "ui/common/appearance.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace ui {

namespace {

class AltKeysDoNotType final : public QObject {
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers();
            if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
                !key->text().isEmpty()) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TypeNoAltKeys(QWidget* field) {
    static AltKeysDoNotType filter;
    field->installEventFilter(&filter);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    InstallAccessibleInterfaces();
    // The default completer matches case-insensitively and would turn "cure" into "CURE", so
    // there is none. A line edit that brings a completer of its own spares QComboBox building
    // its default one, which would be thrown away at once; one stand-in serves every drop-down,
    // as each lets it go again below (a completer costs as much as the rest of the drop-down).
    static QCompleter* const standIn = new QCompleter(QCoreApplication::instance());
    auto* edit = new QLineEdit(this);
    edit->setCompleter(standIn);
    setLineEdit(edit);
    // Keys come to the drop-down, which hands them to its line edit.
    TypeNoAltKeys(this);
    TypeNoAltKeys(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
}

void ComboBox::changeEvent(QEvent* event) {
    // QComboBox takes a new style by giving its popup list the style's item delegate, and makes
    // the list (a view, its selection model and frame) to do so. Until the list is first needed
    // there is none to update: it is made under the drop-down's style and takes its delegate
    // then. The line edit is placed for the style when the drop-down is first resized or shown.
    if (event->type() == QEvent::StyleChange && !findChild<QAbstractItemView*>()) {
        // Past QComboBox on purpose: its own handler would make the list.
        QWidget::changeEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QComboBox::changeEvent(event);
}

void ComboBox::fill(const QStringList& entries) {
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries_.contains(entries[i])) {
            entries_.insert(entries[i], count() + i);
        }
    }
    addItems(entries);
    setCurrentIndex(-1);
}

void ComboBox::setText(const QString& text) {
    // Each step only when it changes something: QComboBox lays its line edit out again on every
    // setCurrentIndex, and a view switch sets all 34 drop-downs.
    const int index = entries_.value(text, -1);
    if (index >= 0 && index != currentIndex()) {
        setCurrentIndex(index);
    }
    if (currentText() != text) {
        setEditText(text);
    }
}

SpinBar::SpinBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    InstallAccessibleInterfaces();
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

ItemLabel::ItemLabel(QWidget* parent) : QLabel(parent) {
    InstallAccessibleInterfaces();
    setCursor(Qt::PointingHandCursor);
    // Tab only: a click toggles the item and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The caption starts clear of the focus mark, which is drawn along the label's edge.
    setContentsMargins(kFocusMarkWidth + 1, 0, 0, 0);
    setMissing(false);
}

void ItemLabel::setMissing(bool missing) {
    const bool changed = missing != missing_;
    missing_ = missing;
    QFont caption = font();
    caption.setStrikeOut(missing);
    caption.setItalic(missing);
    setFont(caption);
    setAccessibleDescription(missing ? tr("missing") : tr("owned"));
    if (changed) {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent event(this, checked);
        QAccessible::updateAccessibility(&event);
    }
}

void ItemLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ItemLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ItemLabel::paintEvent(QPaintEvent* /*event*/) {
    // Drawn as a plain caption: QLabel lays out a focusable label as a text document, which
    // takes its disabled colour from the fields' text colour rather than the caption's.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          option.palette, isEnabled(), text(), foregroundRole());
    if (hasFocus()) {
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace ui

#include "controls.moc"
