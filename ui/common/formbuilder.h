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

struct ControlRow {
    Kind kind;
    const char* name;
    const char* container; // nullptr: the window's client area
    // nullptr: none. Marked with QT_TRANSLATE_NOOP in the context of the form's window.
    const char* caption;
    int left, top, width, height;
};

class Form {
public:
    // `context`: the translation context of the rows' captions, the class name of the window
    // the form lays out, so that its tables and its tr() share one context.
    Form(QWidget* clientArea, const char* context) : clientArea_(clientArea), context_(context) {}

    // Creates the controls in table order; a container must come before its contents.
    void build(std::span<const ControlRow> controls);
    // A row's caption is shown translated.
    QWidget* add(const ControlRow& control);
    // For rows whose names and captions are composed (slot k, level n ...), or are the game's
    // names: the caption is shown as given.
    QWidget* add(Kind kind, const QString& name, const char* container, const QString& caption,
                 int left, int top, int width, int height);

    QWidget* clientArea() const { return clientArea_; }
    const char* context() const { return context_; }
    // nullptr for a name the form has not built.
    QWidget* widget(const QString& name) const;
    // A control the program itself names: a name it has not built, or a control of another
    // kind, is a fault in the program and stops it, in every build.
    template <typename T = QWidget>
    T* get(const QString& name) const {
        auto* found = qobject_cast<T*>(widget(name));
        if (!found) {
            noSuchControl(name);
        }
        return found;
    }

private:
    [[noreturn]] static void noSuchControl(const QString& name);

    QWidget* clientArea_;
    const char* context_;
    QHash<QString, QWidget*> controls_;
};

} // namespace ui
