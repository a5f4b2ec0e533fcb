#include "ui/common/application.h"

#include "ui/common/buildconfig.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSettings>
#include <QString>

namespace ui {

void SetUpApplication() {
    // The program is one window: its name, and the launcher Wayland desktops match the window
    // to for its icon.
    QCoreApplication::setApplicationName(QString::fromLatin1(kAppName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    // A platform's native dialog (GTK's, KDE's) brings its own file reading, history and
    // settings; Qt's widget dialog is the one whose every file access is known.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // QFileDialog reads its history, last folder and layout from QtProject.conf in the user's
    // configuration folder when it is made, and writes them there when it is destroyed, with no
    // way to turn that off. The editor keeps no settings: pointed at a path below a file that is
    // not a folder, those reads find nothing and the writes fail, as any user (root too) and for
    // every QSettings of the process.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}

} // namespace ui
