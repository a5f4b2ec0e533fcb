#include "ui/common/usermessages.h"

#include "ui/common/buildconfig.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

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
        box.exec();
    }
};

} // namespace

UserMessages& MessageBoxes() {
    static MessageBoxMessages messages;
    return messages;
}

QString QtFileFilter(const QString& pipeSeparated) {
    const QStringList parts = pipeSeparated.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the parentheses of the description, so the pattern is
        // only added when the description does not already show it.
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        filters << (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace ui
