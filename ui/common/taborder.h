#pragma once

#include "ui/common/formbuilder.h"

#include <QStringList>

namespace ui {

// Makes Tab visit the named controls in this order (Shift+Tab the reverse).
void SetTabOrder(const Form& form, const QStringList& names);

} // namespace ui
