#include "ui/main/application.h"

#include <QApplication>

void PrepareApplication() {
    QApplication::setApplicationName(QStringLiteral("ORVEDIT"));
    // Lets Wayland desktops match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.orvedit.Orvedit"));
}
