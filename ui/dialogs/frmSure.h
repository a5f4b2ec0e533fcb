#pragma once

#include "ui/common/formbuilder.h"

#include <QWidget>

namespace ui {

// Asks on Exit whether the edits are to be written first. It only asks: the editor acts on the
// answer. It does not block the main window, and closing it through its frame is "Cancel".
class frmSure : public QWidget {
    Q_OBJECT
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
