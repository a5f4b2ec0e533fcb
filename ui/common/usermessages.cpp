/*
 * Shows each message in a fresh QMessageBox, through one shared object that holds no state.
 */
#include "ui/common/usermessages.h"

#include "ui/common/buildconfig.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

class MessageBoxMessages final : public UserMessages {
public:
    void show(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kAppName), text, QMessageBox::Ok,
                        parent);
        box.setObjectName(QStringLiteral("messageBox"));
        box.button(QMessageBox::Ok)->setIcon(QIcon()); // one plain OK, on every desktop style
        box.setWindowModality(Qt::ApplicationModal);
        // Runs a nested event loop, so other events are still handled before show() returns.
        box.exec();
    }
};

} // namespace

UserMessages& MessageBoxes() {
    // Built on the first call and kept until exit, so callers may hold the reference.
    static MessageBoxMessages messages;
    return messages;
}

} // namespace ui
