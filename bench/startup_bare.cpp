// The floor for the editor's start-up: a QMainWindow with a menu bar and nothing else, with a
// client area of the editor's size, so both windows paint and keep a backing store alike.

#include "exposed.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    const bench::Clock::time_point start = bench::Clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(ORVEDIT_APP_NAME));

    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.menuBar()->addMenu(QStringLiteral("&View"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    auto* client = new QWidget(&window);
    client->setFixedSize(554, 361); // the editor's 8316 x 5412 twips at 15 twips a pixel
    window.setCentralWidget(client);
    window.show();

    bench::ExposeProbe probe(start);
    probe.watch(window);
    return QApplication::exec();
}
