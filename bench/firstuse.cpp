// The first use of each part that is built when first needed, against the same step again: the
// first Open (which builds the inventory panel), the first character shown (the character
// panel), the first inventory view, and the first opening of the spells and equipment window
// (its controls). Each step is timed from the command to its window painted, and prints one
// line "<step> first_us=... again_us=...". Under callgrind each step is also dumped on its own,
// so its instructions can be read from the dump named after it.

#include "measure.h"
#include "testsupport.h"
#include "ui/common/application.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/frmEditor.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVEDIT_COUNTED(name, work)                                                              \
    do {                                                                                       \
        CALLGRIND_TOGGLE_COLLECT;                                                              \
        work();                                                                                \
        CALLGRIND_TOGGLE_COLLECT;                                                              \
        CALLGRIND_DUMP_STATS_AT(name);                                                         \
    } while (false)
#else
#define ORVEDIT_COUNTED(name, work) work()
#endif

namespace {

// Everything the step queued handled, its paints included; then, for a window the step shows,
// until the window system has exposed it and it is painted.
void Settle(QWindow* shown = nullptr) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (shown) {
        while (!shown->isExposed()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

double TimedUs(const char* name, const std::function<void()>& step,
               const std::function<QWindow*()>& shown = {}) {
    const bench::Clock::time_point start = bench::Clock::now();
    auto work = [&] {
        step();
        Settle(shown ? shown() : nullptr);
    };
    ORVEDIT_COUNTED(name, work);
    return bench::NanosecondsSince(start) / 1000.0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::SetUpApplication();
    // A step that never ends fails the run instead of hanging the bench.
    QTimer::singleShot(20000, qApp, [] {
        std::fputs("a step never finished\n", stderr);
        std::_Exit(2);
    });

    QTemporaryDir dir;
    const QString path =
        uitest::WriteFile(dir, QStringLiteral("party.sav"), uitest::Savestate().bytes);
    uitest::RecordingMessages messages;
    uitest::ScriptedChooser chooser;
    ui::frmEditor editor(messages, chooser);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        std::fputs("the editor window was never exposed\n", stderr);
        return 1;
    }
    // The window's icon and whatever else follows its first frame, before anything is timed.
    QTest::qWait(100);

    QAction* open = editor.findChild<QAction*>(QStringLiteral("mnuFileOpen"));
    auto view = [&editor](int index) {
        return [&editor, index] { uitest::EditorAccess::viewItem(editor, index)->trigger(); };
    };
    auto openFile = [&] {
        chooser.answers << path;
        open->trigger();
    };
    ui::frmSpellsandEquipment* equipment = nullptr;
    auto showSpells = [&] {
        qobject_cast<QPushButton*>(
            uitest::EditorAccess::control(editor, QStringLiteral("cmdSpellsandEquipment")))
            ->click();
        equipment = uitest::EditorAccess::spellsAndEquipment(editor);
    };
    auto spellsWindow = [&equipment] { return equipment->windowHandle(); };

    const double firstOpen = TimedUs("first_open", openFile);
    const double firstCharacter = TimedUs("first_character", view(1));
    const double firstSpells = TimedUs("first_spells", showSpells, spellsWindow);
    const double firstInventory = TimedUs("first_inventory", view(ui::frmEditor::kInventoryView));
    const double againCharacter = TimedUs("again_character", view(2));
    equipment->hide();
    Settle();
    const double againSpells = TimedUs("again_spells", showSpells, spellsWindow);
    const double againInventory = TimedUs("again_inventory", view(ui::frmEditor::kInventoryView));
    const double againOpen = TimedUs("again_open", openFile);

    const bool shown = uitest::EditorAccess::viewItem(editor, ui::frmEditor::kInventoryView)
                           ->isChecked() &&
                       equipment->isVisible() && messages.shown.isEmpty();
    if (!shown) {
        std::fputs("the steps did not show what they were to show\n", stderr);
        return 1;
    }
    std::printf("open first_us=%.1f again_us=%.1f\n", firstOpen, againOpen);
    std::printf("character first_us=%.1f again_us=%.1f\n", firstCharacter, againCharacter);
    std::printf("inventory first_us=%.1f again_us=%.1f\n", firstInventory, againInventory);
    std::printf("spells first_us=%.1f again_us=%.1f\n", firstSpells, againSpells);
    std::fflush(stdout);
    std::_Exit(0);
}
