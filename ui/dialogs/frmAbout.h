#pragma once

#include <QDialog>

namespace ui {

// The title, version and date of the editor; created anew and shown modally each time.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};

} // namespace ui
