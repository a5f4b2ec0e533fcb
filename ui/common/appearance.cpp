#include "ui/common/appearance.h"

#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QWidget>

namespace ui {

void ApplyWindowAppearance(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kPanelGrey);
    palette.setColor(QPalette::Button, kPanelGrey);
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kFontPoints);
    window->setFont(font);
}

void MakeWhite(QWidget* field, double points) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    if (points > 0) {
        QFont font = field->font();
        font.setPointSizeF(points);
        field->setFont(font);
    }
}

void FixWindowSize(QWidget* window, QSize clientSize) {
    window->setFixedSize(clientSize);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

void PlaceClientArea(QWidget* window, QPoint screenPoint, QWidget* clientArea) {
    if (window->layout()) {
        window->layout()->activate();
    }
    const QPoint offset = clientArea ? clientArea->mapTo(window, QPoint(0, 0)) : QPoint(0, 0);
    window->setGeometry(QRect(screenPoint - offset, window->size()));
}

} // namespace ui
