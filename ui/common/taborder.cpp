/*
 * Chains each adjacent pair of names, so fewer than two names change nothing.
 */
#include "ui/common/taborder.h"

namespace ui {

void SetTabOrder(const Form& form, const QStringList& names) {
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        QWidget::setTabOrder(form.get(names[i]), form.get(names[i + 1]));
    }
}

} // namespace ui
