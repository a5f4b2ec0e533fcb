#pragma once

// The one check that keeps every number field and the name to its limit on every change of its
// text, typed or set by the program. A field with a scroll bar beside it forms a spin pair: each
// side follows the other.

#include "ui/main/editorlayout.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace ui {
class SpinBar;
class UserMessages;
} // namespace ui

class FieldChecks : public QObject {
    Q_OBJECT
public:
    // Installs the checks on the fields; messages go to `messages`, over `messageParent`.
    FieldChecks(const EditorControls& controls, ui::UserMessages& messages, QWidget* messageParent);

private:
    void checkNumber(QLineEdit* field, const FieldLimit& limit, ui::SpinBar* bar);
    void checkName(QLineEdit* field);
    // The scroll bar's value as the field's text: only written when it differs, and with the
    // caret kept where it was (at the end, if it was at the end), so typing is never disturbed.
    static void showBarValue(QLineEdit* field, int number);
    static int barNumber(const ui::SpinBar* bar, double number);
    void correct(QLineEdit* field, const char* message, const QString& text);

    ui::UserMessages& messages_;
    QWidget* messageParent_;
};
