#pragma once

// The one check that keeps every number field and the name to its limit on every change of its
// text, typed or set by the program. A field with a scroll bar beside it forms a spin pair: each
// side follows the other.

#include "ui/main/editorlayout.h"

#include <QObject>
#include <QString>
#include <span>
#include <vector>

class QLineEdit;

namespace ui {

class SpinBar;
class UserMessages;

class FieldChecks : public QObject {
    Q_OBJECT
public:
    // Messages go to `messages`, over `messageParent`.
    FieldChecks(UserMessages& messages, QWidget* messageParent);

    // Installs the checks on number fields as their panel is built, and on the name.
    void watch(std::span<const CheckedNumber> numbers);
    void watchName(QLineEdit* name);

    // Each number field inside `panel` shows the number that storing it keeps, in place of a
    // text that holds more (the view on screen is being stored).
    void showStoredNumbers(const QWidget* panel);

protected:
    // A number field that the focus leaves shows the number it will be stored as.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The number stored for numbers_[index], in place of a text that holds more.
    void showStored(std::size_t index);
    void checkNumber(QLineEdit* field, const FieldLimit& limit, SpinBar* bar);
    void checkName(QLineEdit* field);
    // The scroll bar's value as the field's text: only written when it differs, and with the
    // caret kept where it was (at the end, if it was at the end), so typing is never disturbed.
    // A lone sign or point is a number being typed, and stays.
    static void showBarValue(QLineEdit* field, int number);
    static int barNumber(const SpinBar* bar, double number);
    // The message, then `text` in place of what was typed; `select` leaves it selected, so that
    // the next key typed replaces it.
    void correct(QLineEdit* field, const char* message, const QString& text, bool select);

    UserMessages& messages_;
    QWidget* messageParent_;
    std::vector<CheckedNumber> numbers_;
    // Which fields the user has edited since they last showed their stored number. Only an edit
    // can leave more than a number: the program writes numbers alone.
    std::vector<bool> edited_;
};

} // namespace ui
