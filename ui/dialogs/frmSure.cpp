#include "ui/dialogs/frmSure.h"

#include "ui/common/dialogwindow.h"
#include "ui/common/taborder.h"

#include <QPushButton>

namespace ui {

namespace {

// clang-format off
constexpr ControlRow kControls[] = {
    {Kind::CenteredLabel, "Label1", nullptr, QT_TRANSLATE_NOOP("ui::frmSure", "If you quit now you will lose all of your work!"), 240, 120, 3732, 252},
    {Kind::CenteredLabel, "Label2", nullptr, QT_TRANSLATE_NOOP("ui::frmSure", "Do you want to save your changes?"), 600, 720, 3132, 252},
    {Kind::Button, "Command1", nullptr, QT_TRANSLATE_NOOP("ui::frmSure", "Yes"), 120, 1560, 1092, 372},
    {Kind::Button, "Command2", nullptr, QT_TRANSLATE_NOOP("ui::frmSure", "No"), 1440, 1560, 1212, 372},
    {Kind::Button, "Command3", nullptr, QT_TRANSLATE_NOOP("ui::frmSure", "Cancel"), 2880, 1560, 1092, 372},
};
// clang-format on

} // namespace

frmSure::frmSure(QWidget* parent)
    // A dialog of the main window: the window system keeps it above that window (X11's
    // WM_TRANSIENT_FOR, a Wayland parent), while both keep taking input, since it is not modal.
    : QWidget(parent, Qt::Dialog), form_(this, staticMetaObject.className()) {
    SetUpDialog(this, {"frmSure", QT_TRANSLATE_NOOP("ui::frmSure", "Are you sure?"), 4176, 2076,
                       2052, 2892});

    form_.build(kControls);
    SetTabOrder(form_, {"Command1", "Command2", "Command3"});

    connect(form_.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &frmSure::saveAndEnd);
    connect(form_.get<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &frmSure::end);
    connect(form_.get<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &QWidget::hide);
}

void frmSure::present() {
    // Each time it comes up the prompt starts at "Yes".
    Present(this, isVisible() ? nullptr : form_.get(QStringLiteral("Command1")));
}

} // namespace ui
