#include "ui/main/fieldchecks.h"

#include "codec/namecodec.h"
#include "codec/number.h"
#include "ui/common/controls.h"
#include "ui/common/usermessages.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

const char* const kNameMessage =
    QT_TRANSLATE_NOOP("FieldChecks", "The character names can be a maximum of 4 letters only.");

double NumberOf(const QLineEdit* field) {
    return codec::TextToNumber(field->text().toStdString());
}

} // namespace

FieldChecks::FieldChecks(const EditorControls& controls, ui::UserMessages& messages,
                         QWidget* messageParent)
    : QObject(messageParent), messages_(messages), messageParent_(messageParent) {
    for (const CheckedNumber& checked : controls.numbers) {
        QLineEdit* field = checked.field;
        const FieldLimit* limit = checked.limit;
        ui::SpinBar* bar = checked.bar;
        connect(field, &QLineEdit::textChanged, this,
                [this, field, limit, bar] { checkNumber(field, *limit, bar); });
        if (bar) {
            connect(bar, &ui::SpinBar::numberChanged, this,
                    [field](int number) { showBarValue(field, number); });
            connect(bar, &ui::SpinBar::focusReceived, this,
                    [field, bar] { bar->setNumber(barNumber(bar, NumberOf(field))); });
        }
    }
    auto* name = qobject_cast<QLineEdit*>(controls.control(codec::CharacterText::Name));
    connect(name, &QLineEdit::textChanged, this, [this, name] { checkName(name); });
}

void FieldChecks::checkNumber(QLineEdit* field, const FieldLimit& limit, ui::SpinBar* bar) {
    const double number = NumberOf(field);
    // Writing the limit back changes the text again, and that check finishes the work.
    if (number > limit.upper) {
        correct(field, limit.upperMessage, QString::number(limit.upper));
    } else if (number < limit.lower) {
        correct(field, limit.lowerMessage, QString::number(limit.lower));
    } else if (bar) {
        bar->setNumber(barNumber(bar, number));
    }
}

void FieldChecks::checkName(QLineEdit* field) {
    // Characters are code points: one outside the Basic Multilingual Plane is two UTF-16 units.
    const std::u32string name = field->text().toStdU32String();
    if (name.size() > codec::kNameLength) {
        correct(field, kNameMessage, QString::fromStdU32String(name.substr(0, codec::kNameLength)));
    }
}

void FieldChecks::correct(QLineEdit* field, const char* message, const QString& text) {
    messages_.show(messageParent_, tr(message));
    field->setText(text);
}

void FieldChecks::showBarValue(QLineEdit* field, int number) {
    const QString text = QString::number(number);
    if (field->text() == text) {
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

int FieldChecks::barNumber(const ui::SpinBar* bar, double number) {
    // Nearest whole number, halves away from zero, as the savestate stores it.
    const double clamped =
        std::clamp(number, static_cast<double>(bar->bottom()), static_cast<double>(bar->top()));
    return static_cast<int>(std::lround(clamped));
}
