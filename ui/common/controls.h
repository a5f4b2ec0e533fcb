#pragma once

// The few control kinds whose Qt defaults differ from what the editor's fields must do.

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QScrollBar>

namespace ui {

// Alt with a letter is a menu's access key, never text: a field that `field` is given to drops
// such keys instead of typing their letter.
void TypeNoAltKeys(QWidget* field);

// An editable drop-down that keeps exactly what is typed: its list never grows, nothing is
// completed or re-cased, and it starts with an empty text.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Appends entries and leaves the text empty (Qt would select the first entry).
    void fill(const QStringList& entries);
    // Shows `text` exactly; when it is an entry, that entry is also the current one.
    void setText(const QString& text);
    QString text() const { return currentText(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The first entry of each text: fill() adds every entry the list ever has, and a view switch
    // looks up all 34 drop-downs, which findText would do by a walk of the model.
    QHash<QString, int> entries_;
};

// A vertical scroll bar used as a spin control: the top value is the larger, so the up arrow,
// the Up key and a click above the thumb raise the number. Qt's scroll bars have their minimum
// at the top, so the bar runs internally over the negated range. A thumb drag reports once, on
// release, and the bar takes the keyboard focus and says when it gets it.
class SpinBar : public QScrollBar {
    Q_OBJECT
public:
    explicit SpinBar(QWidget* parent = nullptr);

    void setNumberRange(int bottom, int top);
    int number() const { return -value(); }
    void setNumber(int number) { setValue(-number); }
    int top() const { return -minimum(); }
    int bottom() const { return -maximum(); }

signals:
    void numberChanged(int number);
    void focusReceived();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// An inventory item caption that toggles on a click between owned (plain) and missing (struck
// through), and stays clickable in both states. Tab reaches it, Space then does what a click
// does, and it carries the focus mark; a click toggles without taking the focus. Assistive
// tools read it as a check box that is ticked while the item is owned, with a toggle action
// that does what a click does.
class ItemLabel : public QLabel {
    Q_OBJECT
public:
    explicit ItemLabel(QWidget* parent = nullptr);

    bool missing() const { return missing_; }
    void setMissing(bool missing);
    // What a click does, for the accessibility action.
    void press() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool missing_ = false;
};

} // namespace ui
