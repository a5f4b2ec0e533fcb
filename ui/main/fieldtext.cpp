/*
 * Gives text boxes and drop-downs one UTF-8 text interface: a field that is not a QLineEdit is
 * taken to be a ui::ComboBox, so other widgets must not be passed.
 */
#include "ui/main/fieldtext.h"

#include "ui/common/controls.h"

#include <QLineEdit>

std::string FieldText(const QWidget* field) {
    if (const auto* box = qobject_cast<const QLineEdit*>(field)) {
        return box->text().toStdString();
    }
    return qobject_cast<const ui::ComboBox*>(field)->text().toStdString();
}

void SetFieldText(QWidget* field, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (auto* box = qobject_cast<QLineEdit*>(field)) {
        box->setText(value);
    } else {
        qobject_cast<ui::ComboBox*>(field)->setText(value);
    }
}
