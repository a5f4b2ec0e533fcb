#pragma once

// The limits of every number field and the name, and the one check that enforces them on every
// change of a field's text, typed or set by the program. A field with a scroll bar beside it
// forms a spin pair: each side follows the other.

#include <QObject>
#include <QString>
#include <span>

class QLineEdit;

namespace ui {
class Form;
class SpinBar;
class UserMessages;
} // namespace ui

struct FieldLimit {
    const char* field;
    int upper;
    const char* upperMessage;
    // Below `lower` (1 for the level and the maximum HP, else 0) the field is corrected to it.
    int lower;
    const char* lowerMessage;
    const char* bar; // the paired scroll bar, nullptr for a field that stands alone
};

std::span<const FieldLimit> FieldLimits();
const FieldLimit* FindBarLimit(const QString& bar);

inline constexpr const char* kNameMessage =
    "The character names can be a maximum of 4 letters only.";

class FieldChecks : public QObject {
    Q_OBJECT
public:
    // Installs the checks on the form's fields; messages go to `messages`, over `messageParent`.
    FieldChecks(const ui::Form& form, ui::UserMessages& messages, QWidget* messageParent);

private:
    void checkNumber(QLineEdit* field, const FieldLimit& limit, ui::SpinBar* bar);
    void checkName(QLineEdit* field);
    // The scroll bar's value as the field's text: only written when it differs, and with the
    // caret kept where it was (at the end, if it was at the end), so typing is never disturbed.
    static void showBarValue(QLineEdit* field, int number);
    static int BarNumber(const ui::SpinBar* bar, double number);
    void correct(QLineEdit* field, const char* message, const QString& text);

    ui::UserMessages& messages_;
    QWidget* messageParent_;
};
