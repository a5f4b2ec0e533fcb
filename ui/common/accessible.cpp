#include "ui/common/accessible.h"

#include "ui/common/controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QList>
#include <QMetaEnum>
#include <QTextBoundaryFinder>
#include <QValidator>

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

// Where the units of a text begin and end, from 0 to its length, each step forward: the words
// (and the gaps between them) as Qt's own line edit has them, or each character or sentence.
QList<qsizetype> UnitBounds(QAccessible::TextBoundaryType type, const QString& text) {
    QList<qsizetype> bounds{0};
    const bool words = type == QAccessible::WordBoundary;
    QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word
                               : type == QAccessible::SentenceBoundary
                                   ? QTextBoundaryFinder::Sentence
                                   : QTextBoundaryFinder::Grapheme,
                               text);
    // The finder answers -1 once it has passed the end; Qt 6.4's own loop waits there for ever
    // for a position past the text. This one stops at the first step that does not go forward.
    for (qsizetype next = finder.toNextBoundary(); next > bounds.back() && next < text.size();
         next = finder.toNextBoundary()) {
        const auto ends = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        if (!words || (finder.boundaryReasons() & ends)) {
            bounds.append(next);
        }
    }
    if (bounds.back() != text.size()) {
        bounds.append(text.size());
    }
    return bounds;
}

// Qt's own interface for a line edit hangs on Qt 6.4 when asked for the word at the end of the
// text (Orca asks for it after Ctrl+Right), and reports attribute runs of no length, from which
// Orca reads a field without its last character. This one reads as Qt's does, finds the units
// of the text itself, and reports the whole text as one run.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        QString text;
        if (kind == QAccessible::Value && edit()->echoMode() == QLineEdit::Normal) {
            text = edit()->text();
        } else if (kind == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho) {
            text = QString(edit()->text().size(), u'*');
        }
        if (text.isEmpty()) {
            text = QAccessibleWidget::text(kind);
        }
        if (text.isEmpty() && kind == QAccessible::Description) {
            text = edit()->placeholderText();
        }
        return text;
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        QString checked = text;
        int position = 0;
        if (edit()->validator() &&
            edit()->validator()->validate(checked, position) != QValidator::Acceptable) {
            return;
        }
        edit()->setText(checked);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal) {
            return {};
        }
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        // Measured from the caret, which is where the line edit has placed (and scrolled) the
        // text; the caret's rectangle stands a few pixels either side of it.
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = caret.center().x();
        const int x = caretX + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
        const QRect rect(x, caret.center().y() - metrics.height() / 2,
                         metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        return rect.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // The field has no attributes of its own: one run, over the whole text.
        const int length = characterCount();
        if (offset < 0 || offset > length) {
            *startOffset = *endOffset = -1;
        } else {
            *startOffset = 0;
            *endOffset = length;
        }
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return unit(offset, type, -1, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return unit(offset, type, 0, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return unit(offset, type, 1, startOffset, endOffset);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // The unit of `type` at `offset` (step 0), the one before it (-1) or after it (1). At the
    // end of the text the unit at the offset is the last one, as GTK's fields answer, so that
    // the word a caret has just passed over is read.
    QString unit(int offset, QAccessible::TextBoundaryType type, int step, int* startOffset,
                 int* endOffset) const {
        *startOffset = *endOffset = -1;
        if (edit()->echoMode() != QLineEdit::Normal) {
            return {};
        }
        const QString text = edit()->text();
        const int length = static_cast<int>(text.size());
        offset = offset == -2 ? cursorPosition() : offset == -1 ? length : offset;
        if (offset < 0 || offset > length) {
            return {};
        }
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
            type == QAccessible::NoBoundary) {
            // One line: it is the unit at every offset, and there is none before or after it.
            *startOffset = step > 0 ? length : 0;
            *endOffset = step == 0 ? length : *startOffset;
            return step == 0 ? text : QString();
        }
        const QList<qsizetype> bounds = UnitBounds(type, text);
        // The unit holding the offset: bounds[at] <= offset < bounds[at + 1].
        qsizetype at = 0;
        while (at + 2 < bounds.size() && bounds[at + 1] <= offset) {
            ++at;
        }
        if (type == QAccessible::CharBoundary && offset == length) {
            at = bounds.size() - 1; // no character at the end, only the one before it
        }
        const qsizetype wanted = at + step;
        if (length == 0 || wanted < 0 || wanted + 1 >= bounds.size()) {
            *startOffset = *endOffset = wanted < 0 ? 0 : length;
            return {};
        }
        *startOffset = static_cast<int>(bounds[wanted]);
        *endOffset = static_cast<int>(bounds[wanted + 1]);
        return text.mid(*startOffset, *endOffset - *startOffset);
    }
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
    // A spin box's line edit is read through the spin box, as Qt has it.
    if (className == QLatin1String(QLineEdit::staticMetaObject.className()) &&
        widget->objectName() != QLatin1String("qt_spinbox_lineedit")) {
        return new LineEditAccessible(static_cast<QLineEdit*>(widget));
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

// Whether an assistive tool would be told of a change it cannot see and need not keep.
bool Unseen(const QAccessibleEvent& event) {
    QObject* object = event.object();
    if (object == nullptr || !object->isWidgetType() ||
        static_cast<QWidget*>(object)->isVisible()) {
        return false;
    }
    switch (event.type()) {
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::ObjectReorder:
    case QAccessible::ParentChanged:
        return false;
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::StateChanged:
    // A drop-down's list fills while its popup has never dropped down (Qt 6.8 passes this on;
    // Qt 6.4 never did).
    case QAccessible::TableModelChanged:
        // A window never on screen has no place in the tree yet, so no tool holds these.
        return static_cast<QWidget*>(object)->window()->windowHandle() == nullptr;
    default:
        return true;
    }
}

QAccessible::UpdateHandler quietPrevious = nullptr;
int quietDepth = 0;

void PassOnWhatIsSeen(QAccessibleEvent* event) {
    if (Unseen(*event)) {
        return;
    }
    if (quietPrevious != nullptr) {
        quietPrevious(event);
        return;
    }
    // With no handler installed, Qt hands the event to the platform's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnWhatIsSeen);
}

} // namespace

QuietWhileHidden::QuietWhileHidden() {
    if (quietDepth++ == 0) {
        quietPrevious = QAccessible::installUpdateHandler(PassOnWhatIsSeen);
    }
}

QuietWhileHidden::~QuietWhileHidden() {
    if (--quietDepth == 0) {
        QAccessible::installUpdateHandler(quietPrevious);
        quietPrevious = nullptr;
    }
}

void InstallAccessibleInterfaces() {
    // Qt asks the factory installed last first. Its own, which answers for every QLineEdit, is
    // installed while QApplication starts, after this one was: each call puts this one last
    // again, so that every line edit made after it gets the interface that answers at once.
    QAccessible::removeFactory(AccessibleFactory);
    QAccessible::installFactory(AccessibleFactory);
}

// Installed as the application starts, before any window exists that Qt could ask about.
Q_COREAPP_STARTUP_FUNCTION(InstallAccessibleInterfaces)

} // namespace ui
