/*
 * Turns a frame's texts and twips into a window's setup; showing the window is a separate step
 * that can be repeated.
 */
#include "ui/common/dialogwindow.h"

#include "ui/common/appearance.h"
#include "ui/common/twips.h"

#include <QCoreApplication>
#include <QWidget>

namespace ui {

void SetUpDialog(QWidget* window, const DialogFrame& frame) {
    window->setObjectName(QString::fromLatin1(frame.name));
    window->setWindowTitle(
        QCoreApplication::translate(window->metaObject()->className(), frame.title));
    ApplyWindowAppearance(window);
    // The window keeps the size of its contents.
    window->setFixedSize(TwipsSize(frame.width, frame.height));
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Comes after the sizing, because placing the window reuses its current size.
    PlaceClientArea(window, TwipsPoint(frame.left, frame.top));
}

void Present(QWidget* window, QWidget* focus) {
    window->show();
    // show() alone would leave an already visible window behind others.
    window->raise();
    window->activateWindow();
    if (focus) {
        focus->setFocus();
    }
}

} // namespace ui
