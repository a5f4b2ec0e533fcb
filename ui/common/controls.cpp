#include "ui/common/controls.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The default completer matches case-insensitively and would turn "cure" into "CURE".
    setCompleter(nullptr);
    setMaxVisibleItems(12);
}

void ComboBox::fill(const QStringList& entries) {
    addItems(entries);
    setCurrentIndex(-1);
}

void ComboBox::setText(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        setCurrentIndex(index);
    }
    setEditText(text);
}

SpinBar::SpinBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QScrollBar::valueChanged, this, [this](int value) { emit numberChanged(-value); });
}

void SpinBar::setNumberRange(int bottom, int top) { setRange(-top, -bottom); }

void SpinBar::focusInEvent(QFocusEvent* event) {
    QScrollBar::focusInEvent(event);
    emit focusReceived();
}

ItemLabel::ItemLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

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
