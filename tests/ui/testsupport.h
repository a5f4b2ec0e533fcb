#pragma once

// What the widget tests share: answers for the two user-facing seams, savestate files built
// byte by byte, and driving the menus the way a user does.

#include "ui/common/usermessages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class QAction;
class QTemporaryDir;
class frmEditor;

namespace uitest {

class RecordingMessages : public ui::UserMessages {
public:
    void show(QWidget* parent, const QString& text) override;
    // The messages shown since the last call.
    QStringList take();

    QStringList shown;
};

class ScriptedChooser : public ui::FileChooser {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override;

    QStringList answers; // handed out in order; an empty list answers "cancelled"
    QString title;
    QString filter;
};

// A savestate image: every byte outside the editor's fields carries a pattern that a stray write
// would disturb, and the four characters and the inventory hold ordinary values.
class Savestate {
public:
    explicit Savestate(int size = 1008);

    Savestate& set(int offset, std::initializer_list<std::uint8_t> bytes);
    std::uint8_t at(int offset) const { return static_cast<std::uint8_t>(bytes[offset]); }

    static int record(int character) { return 256 + 64 * (character - 1); }
    static int magic(int character) { return 768 + 64 * (character - 1); }

    QByteArray bytes;
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Opens `menu` from the menu bar (so its items' states are set as a user would see them) and
// chooses `item` with its access key; returns false when the item is disabled.
bool Choose(frmEditor& editor, const char* menu, QAction* item);
bool Choose(frmEditor& editor, const char* menu, const char* item);
// Opens a menu and reports whether the item is enabled, then closes the menu again.
bool EnabledWhenOpened(frmEditor& editor, const char* menu, QAction* item);

} // namespace uitest
