#include "ui/common/usermessages.h"
#include "ui/main/frmEditor.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORVEDIT"));
    // Lets Wayland desktops match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.orvedit.Orvedit"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvedit/orvedit.xpm")));

    frmEditor editor(ui::MessageBoxes(), ui::FileDialog());
    QObject::connect(&editor, &frmEditor::programEnded, &app, [] { QCoreApplication::exit(0); });
    editor.show();
    return QApplication::exec();
}
