#pragma once

// Windows are laid out from tables: each row names a control, its kind, its container, its
// caption and its place in twips, and one builder turns the rows into widgets.

#include <QHash>
#include <QString>
#include <QWidget>
#include <span>

namespace ui {

enum class Kind {
    Frame,
    Label,
    CenteredLabel,
    TextBox,
    ComboBox,
    SpinBar,
    CheckBox,
    Button,
    ItemLabel
};

struct ControlSpec {
    Kind kind;
    const char* name;
    const char* container; // nullptr: the window's client area
    const char* caption;   // nullptr: none
    int left, top, width, height;
};

class Form {
public:
    explicit Form(QWidget* clientArea) : clientArea_(clientArea) {}

    // Creates the controls in table order; a container must come before its contents.
    void build(std::span<const ControlSpec> controls);
    QWidget* add(const ControlSpec& control);
    // For rows whose names and captions are composed (slot k, level n ...).
    QWidget* add(Kind kind, const QString& name, const char* container, const QString& caption,
                 int left, int top, int width, int height);

    QWidget* clientArea() const { return clientArea_; }
    QWidget* widget(const QString& name) const;
    template <typename T>
    T* get(const QString& name) const {
        auto* found = qobject_cast<T*>(widget(name));
        Q_ASSERT_X(found, "Form::get", qPrintable(name));
        return found;
    }

private:
    QWidget* clientArea_;
    QHash<QString, QWidget*> controls_;
};

} // namespace ui
