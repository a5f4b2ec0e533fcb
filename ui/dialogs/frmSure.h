#pragma once

#include "ui/common/formbuilder.h"

#include <QWidget>

namespace ui {

// Asks on Exit whether the edits are to be written first. It only asks: the editor acts on the
// answer. It does not block the main window, and closing it through its frame is "Cancel".
class frmSure : public QWidget {
    Q_OBJECT
    // Read out as a dialog, a screen reader speaks the labels that label no control with its
    // title, so that Yes and No answer the question. (A description as well would have the
    // question spoken twice.)
    Q_CLASSINFO("AccessibleRole", "Dialog")
public:
    explicit frmSure(QWidget* parent = nullptr);

    // Shows the prompt, or brings it to the front when it is shown already.
    void present();

signals:
    void saveAndEnd(); // "Yes"
    void end();        // "No"

private:
    Form form_;
};

} // namespace ui
