/*
 * Builds a small modal dialog from a table of controls and closes it from its one button. Frame1
 * stands first in the table because the labels name it as their container.
 */
#include "ui/dialogs/frmAbout.h"

#include "ui/common/dialogwindow.h"
#include "ui/common/formbuilder.h"

#include <QPushButton>

namespace ui {

namespace {

// clang-format off
constexpr ControlRow kControls[] = {
    {Kind::Frame, "Frame1", nullptr, nullptr, 120, 120, 3732, 2052},
    {Kind::CenteredLabel, "Label1", "Frame1", QT_TRANSLATE_NOOP("ui::frmAbout", "Orvane Savestate Editor"), 480, 240, 2772, 252},
    {Kind::CenteredLabel, "Label2", "Frame1", QT_TRANSLATE_NOOP("ui::frmAbout", "Version 1.0  Release 1"), 600, 600, 2412, 252},
    {Kind::CenteredLabel, "Label3", "Frame1", QT_TRANSLATE_NOOP("ui::frmAbout", "September 1, 1998"), 1080, 960, 1572, 252},
    {Kind::CenteredLabel, "Label4", "Frame1", QT_TRANSLATE_NOOP("ui::frmAbout", "Written by the ORVEDIT team"), 600, 1320, 2652, 252},
    {Kind::CenteredLabel, "Label5", "Frame1", QT_TRANSLATE_NOOP("ui::frmAbout", "Thanks to every Orvane player"), 480, 1680, 2892, 252},
    {Kind::Button, "OK", nullptr, QT_TRANSLATE_NOOP("ui::frmAbout", "OK"), 1440, 2280, 1212, 372},
};
// clang-format on

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    SetUpDialog(this, {"frmAbout", QT_TRANSLATE_NOOP("ui::frmAbout", "ORV Savestate Editor"), 3960,
                       2736, 2412, 1872});
    setModal(true);

    // Needed only during construction: the widgets belong to their Qt parents and outlive this
    // local object. The class name must equal the context in the table's QT_TRANSLATE_NOOP, or the
    // captions stay untranslated.
    Form form(this, staticMetaObject.className());
    form.build(kControls);
    auto* ok = form.get<QPushButton>(QStringLiteral("OK"));
    ok->setFocus();
    // Hides the dialog and ends a running exec() with Accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace ui
