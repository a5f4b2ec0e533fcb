#include "ui/common/formbuilder.h"

#include "ui/common/accessible.h"
#include "ui/common/appearance.h"
#include "ui/common/controls.h"
#include "ui/common/twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace ui {
namespace {

QWidget* Create(Kind kind, const QString& caption, QWidget* parent) {
    switch (kind) {
    case Kind::Frame: {
        auto* frame = new QGroupBox(caption, parent);
        // Qt would name a frame in a frame after the outer one's caption.
        frame->setAccessibleName(caption);
        return frame;
    }
    case Kind::Label:
    case Kind::CenteredLabel: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment((kind == Kind::CenteredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        return label;
    }
    case Kind::TextBox: {
        auto* box = new QLineEdit(parent);
        // Qt cuts a text at 32767 characters, and a pasted number would lose its last digits.
        box->setMaxLength(std::numeric_limits<int>::max());
        TypeNoAltKeys(box);
        return box;
    }
    case Kind::ComboBox:
        return new ComboBox(parent);
    case Kind::SpinBar:
        return new SpinBar(parent);
    case Kind::CheckBox:
        // Shows only its box, which EditorStyle (set below) draws whole within the box's own
        // small size; the usual indicator is larger and would be cut off.
        return new QCheckBox(caption, parent);
    case Kind::Button: {
        auto* button = new QPushButton(caption, parent);
        // Enter presses the button that has the focus, as Space does.
        button->setAutoDefault(true);
        return button;
    }
    case Kind::ItemLabel: {
        auto* label = new ItemLabel(parent);
        label->setText(caption);
        return label;
    }
    }
    return nullptr;
}

} // namespace

void Form::build(std::span<const ControlRow> controls) {
    for (const ControlRow& control : controls) {
        add(control);
    }
}

QWidget* Form::add(const ControlRow& control) {
    return add(control.kind, QString::fromLatin1(control.name), control.container,
               control.caption ? QCoreApplication::translate(context_, control.caption) : QString(),
               control.left, control.top, control.width, control.height);
}

QWidget* Form::add(Kind kind, const QString& name, const char* container, const QString& caption,
                   int left, int top, int width, int height) {
    QWidget* parent = container ? get(QString::fromLatin1(container)) : clientArea_;
    // Before any control can be asked for its interface (its text fields included).
    InstallAccessibleInterfaces();
    QWidget* created = Create(kind, caption, parent);
    created->setObjectName(name);
    created->setStyle(EditorStyle());
    created->setGeometry(TwipsRect(left, top, width, height));
    if (auto* box = qobject_cast<QCheckBox*>(created)) {
        MarkFocusAround(box);
    }
    controls_.insert(name, created);
    return created;
}

QWidget* Form::widget(const QString& name) const {
    return controls_.value(name, nullptr);
}

void Form::noSuchControl(const QString& name) {
    qFatal("Form: no control named %s of the kind asked for", qPrintable(name));
}

} // namespace ui
