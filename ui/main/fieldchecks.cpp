#include "ui/main/fieldchecks.h"

#include "codec/namecodec.h"
#include "codec/number.h"
#include "ui/common/controls.h"
#include "ui/common/formbuilder.h"
#include "ui/common/usermessages.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Fields without a lower limit of their own still cannot go below 0: the scroll bar stops
// there and the savestate stores no negative numbers, so they get a message of the same kind.
// clang-format off
constexpr std::array<FieldLimit, 33> kFieldLimits{{
    {"txtLevel", 50, "The highest possible level is 50", 1, "The lowest possible level is 1", "vsbLevel"},
    {"txtExperience", 999935, "The maximum experience is 999935", 0, "The lowest possible experience is 0", nullptr},
    {"txtExperienceNeeded", 65535, "The most experience needed is 65535", 0, "The least experience needed is 0", nullptr},
    {"txtStrength", 99, "The greatest amount of strength is 99", 0, "The least amount of strength is 0", "vsbStrength"},
    {"txtAgility", 99, "The greatest amount of agility is 99", 0, "The least amount of agility is 0", "vsbAgility"},
    {"txtIntelligence", 99, "The greatest amount of intelligence is 99", 0, "The least amount of intelligence is 0", "vsbIntelligence"},
    {"txtVitality", 99, "The greatest amount of vitality is 99", 0, "The least amount of vitality is 0", "vsbVitality"},
    {"txtLuck", 99, "The greatest amount of luck is 99", 0, "The least amount of luck is 0", "vsbLuck"},
    {"txtHPc", 999, "The maximum current HP is 999", 0, "The lowest possible current HP is 0", "vsbHpc"},
    {"txtHPm", 999, "The highest possible maximum HP is 999", 1, "The lowest possible maximum HP is 1", "vsbHPm"},
#define ORV_MAGIC(n)                                                                               \
    {"txtM" #n "c", 9, "The highest possible current magic points is 9", 0,                       \
     "The lowest possible current magic points is 0", "vsbM" #n "c"},                             \
    {"txtM" #n "m", 9, "The highest possible maximum magic points is 9", 0,                       \
     "The lowest possible maximum magic points is 0", "vsbM" #n "m"}
    ORV_MAGIC(1), ORV_MAGIC(2), ORV_MAGIC(3), ORV_MAGIC(4),
    ORV_MAGIC(5), ORV_MAGIC(6), ORV_MAGIC(7), ORV_MAGIC(8),
#undef ORV_MAGIC
    {"txtMoney", 999935, "The maximum is 999935", 0, "The minimum is 0", nullptr},
    {"txtTent", 99, "The maximum number of tents is 99", 0, "The minimum number of tents is 0", "vsbTent"},
    {"txtCabin", 99, "The maximum number of cabins is 99", 0, "The minimum number of cabins is 0", "vsbCabin"},
    {"txtHouse", 99, "The maximum number of houses is 99", 0, "The minimum number of houses is 0", "vsbHouse"},
    {"txtHealptn", 99, "The maximum number of heal potions is 99", 0, "The minimum number of heal potions is 0", "vsbHealptn"},
    {"txtPureptn", 99, "The maximum number of pure potions is 99", 0, "The minimum number of pure potions is 0", "vsbPureptn"},
    {"txtSoftptn", 99, "The maximum number of soft potions is 99", 0, "The minimum number of soft potions is 0", "vsbSoftptn"},
}};
// clang-format on

double NumberOf(const QLineEdit* field) {
    return codec::TextToNumber(field->text().toStdString());
}

} // namespace

std::span<const FieldLimit> FieldLimits() {
    return kFieldLimits;
}

const FieldLimit* FindBarLimit(const QString& bar) {
    for (const FieldLimit& limit : kFieldLimits) {
        if (limit.bar && bar == QLatin1String(limit.bar)) {
            return &limit;
        }
    }
    return nullptr;
}

FieldChecks::FieldChecks(const ui::Form& form, ui::UserMessages& messages, QWidget* messageParent)
    : QObject(messageParent), messages_(messages), messageParent_(messageParent) {
    for (const FieldLimit& limit : kFieldLimits) {
        auto* field = form.get<QLineEdit>(QString::fromLatin1(limit.field));
        ui::SpinBar* bar =
            limit.bar ? form.get<ui::SpinBar>(QString::fromLatin1(limit.bar)) : nullptr;
        connect(field, &QLineEdit::textChanged, this,
                [this, field, &limit, bar] { checkNumber(field, limit, bar); });
        if (bar) {
            connect(bar, &ui::SpinBar::numberChanged, this,
                    [field](int number) { showBarValue(field, number); });
            connect(bar, &ui::SpinBar::focusReceived, this,
                    [field, bar] { bar->setNumber(BarNumber(bar, NumberOf(field))); });
        }
    }
    auto* name = form.get<QLineEdit>(QStringLiteral("txtName"));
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
        bar->setNumber(BarNumber(bar, number));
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
    messages_.show(messageParent_, QString::fromLatin1(message));
    field->setText(text);
}

void FieldChecks::showBarValue(QLineEdit* field, int number) {
    const QString text = QString::number(number);
    if (field->text() == text) {
        return;
    }
    const int caret = field->cursorPosition();
    field->setText(text);
    field->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
}

int FieldChecks::BarNumber(const ui::SpinBar* bar, double number) {
    // Nearest whole number, halves away from zero, as the savestate stores it.
    const double clamped =
        std::clamp(number, static_cast<double>(bar->bottom()), static_cast<double>(bar->top()));
    return static_cast<int>(std::lround(clamped));
}
