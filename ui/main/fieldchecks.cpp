#include "ui/main/fieldchecks.h"

#include "codec/character.h"
#include "codec/inventory.h"
#include "codec/namecodec.h"
#include "codec/number.h"
#include "ui/common/controls.h"
#include "ui/common/usermessages.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <variant>

namespace ui {

namespace {

const char* const kNameMessage =
    QT_TRANSLATE_NOOP("ui::FieldChecks", "The character names can be a maximum of 4 letters only.");

double NumberOf(const QLineEdit* field) {
    return codec::TextToNumber(field->text().toStdString());
}

// A sign or a decimal point with no digit yet: what a user has typed on the way to a number.
bool Unfinished(const QString& text) {
    const QString typed = text.trimmed();
    return typed == QLatin1String("-") || typed == QLatin1String("+") ||
           typed == QLatin1String(".") || typed == QLatin1String("-.") ||
           typed == QLatin1String("+.");
}

} // namespace

FieldChecks::FieldChecks(UserMessages& messages, QWidget* messageParent)
    : QObject(messageParent), messages_(messages), messageParent_(messageParent) {}

void FieldChecks::watch(std::span<const CheckedNumber> numbers) {
    for (const CheckedNumber& checked : numbers) {
        const std::size_t index = numbers_.size();
        numbers_.push_back(checked);
        edited_.push_back(false);
        QLineEdit* field = checked.field;
        connect(field, &QLineEdit::textEdited, this, [this, index] { edited_[index] = true; });
        field->installEventFilter(this);
        const FieldLimit* limit = checked.limit;
        SpinBar* bar = checked.bar;
        connect(field, &QLineEdit::textChanged, this,
                [this, field, limit, bar] { checkNumber(field, *limit, bar); });
        if (bar) {
            connect(bar, &SpinBar::numberChanged, this,
                    [field](int number) { showBarValue(field, number); });
            connect(bar, &SpinBar::focusReceived, this,
                    [field, bar] { bar->setNumber(barNumber(bar, NumberOf(field))); });
        }
    }
}

void FieldChecks::watchName(QLineEdit* name) {
    connect(name, &QLineEdit::textChanged, this, [this, name] { checkName(name); });
}

void FieldChecks::checkNumber(QLineEdit* field, const FieldLimit& limit, SpinBar* bar) {
    const double number = NumberOf(field);
    // Writing the limit back changes the text again, and that check finishes the work.
    if (number > limit.upper) {
        correct(field, limit.upperMessage, QString::number(limit.upper), false);
    } else if (number < limit.lower) {
        correct(field, limit.lowerMessage, QString::number(limit.lower), true);
    } else if (bar) {
        bar->setNumber(barNumber(bar, number));
    }
}

void FieldChecks::checkName(QLineEdit* field) {
    // Characters are code points: one outside the Basic Multilingual Plane is two UTF-16 units.
    const std::u32string name = field->text().toStdU32String();
    if (name.size() > codec::kNameLength) {
        correct(field, kNameMessage, QString::fromStdU32String(name.substr(0, codec::kNameLength)),
                false);
    }
}

void FieldChecks::correct(QLineEdit* field, const char* message, const QString& text, bool select) {
    messages_.show(messageParent_, tr(message));
    field->setText(text);
    if (select) {
        field->selectAll();
    }
}

void FieldChecks::showBarValue(QLineEdit* field, int number) {
    const QString text = QString::number(number);
    if (field->text() == text || Unfinished(field->text())) {
        return;
    }
    const int caret = field->cursorPosition();
    const bool atEnd = caret == field->text().size();
    field->setText(text);
    // A caret after the last character stays there: an erased field shows 0 with the caret
    // after it, so the next digit makes the number the user types, not ten times it.
    if (!atEnd) {
        field->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    }
}

int FieldChecks::barNumber(const SpinBar* bar, double number) {
    // Nearest whole number, halves away from zero, as the savestate stores it.
    const double clamped =
        std::clamp(number, static_cast<double>(bar->bottom()), static_cast<double>(bar->top()));
    return static_cast<int>(std::lround(clamped));
}

void FieldChecks::showStored(std::size_t index) {
    edited_[index] = false;
    const CheckedNumber& number = numbers_[index];
    const std::string text = number.field->text().toStdString();
    const std::string stored =
        std::visit([&text](auto shows) { return codec::StoredText(shows, text); }, number.shows);
    // Only a text that differs is written: writing runs the field's check again.
    if (stored != text) {
        number.field->setText(QString::fromStdString(stored));
    }
}

void FieldChecks::showStoredNumbers(const QWidget* panel) {
    for (std::size_t index = 0; index < numbers_.size(); ++index) {
        if (edited_[index] && panel->isAncestorOf(numbers_[index].field)) {
            showStored(index);
        }
    }
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A menu or another window taking the keyboard for a while does not leave the field;
        // a menu command that stores the view shows the stored numbers itself.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            const auto number = std::find_if(
                numbers_.begin(), numbers_.end(),
                [watched](const CheckedNumber& checked) { return checked.field == watched; });
            if (number != numbers_.end()) {
                showStored(static_cast<std::size_t>(number - numbers_.begin()));
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
