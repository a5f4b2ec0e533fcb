/*
 * Shows the editor window and runs the Qt event loop, turning the editor's programEnded signal
 * into exit status 0.
 */
#include "ui/common/application.h"
#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/main/frmEditor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::SetUpApplication();

    // Declared after app, because widgets need a live QApplication and are destroyed before it.
    ui::frmEditor editor(ui::MessageBoxes(), ui::FileDialog());
    QObject::connect(&editor, &ui::frmEditor::programEnded, &app,
                     [] { QCoreApplication::exit(0); });
    editor.show();
    return QApplication::exec();
}
