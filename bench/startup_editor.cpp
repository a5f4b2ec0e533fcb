// The editor's start-up as app/main.cpp does it, up to the main window exposed on screen.

#include "exposed.h"
#include "ui/common/application.h"
#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/main/frmEditor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    const bench::Clock::time_point start = bench::Clock::now();
    QApplication app(argc, argv);
    ui::SetUpApplication();

    ui::frmEditor editor(ui::MessageBoxes(), ui::FileDialog());
    QObject::connect(&editor, &ui::frmEditor::programEnded, &app,
                     [] { QCoreApplication::exit(0); });
    editor.show();

    bench::ExposeProbe probe(start);
    probe.watch(editor);
    return QApplication::exec();
}
