// The first use of each part that is built when first needed, against the same step again: the
// first Open (which builds the inventory panel), the first character shown (the character
// panel), the first inventory view, and the first opening of the spells and equipment window
// (its controls). Each step is timed twice over: the command itself, from the menu item or
// button to its return, and on to its window painted. It prints one line per step,
// "<step> first_us=... first_painted_us=... again_us=... again_painted_us=...". Under callgrind
// (--collect-atstart=no) each command is collected on its own and dumped under its name, and
// what follows it to its window painted under "paint_" and that name.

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
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVEDIT_COUNTED(name, work)                                                                \
    do {                                                                                           \
        CALLGRIND_TOGGLE_COLLECT;                                                                  \
        work();                                                                                    \
        CALLGRIND_TOGGLE_COLLECT;                                                                  \
        CALLGRIND_DUMP_STATS_AT(name);                                                             \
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

struct Timed {
    double commandUs;
    double paintedUs;
};

Timed TimedStep(const char* name, const std::function<void()>& step,
                const std::function<QWindow*()>& shown = {}) {
    const bench::Clock::time_point start = bench::Clock::now();
    ORVEDIT_COUNTED(name, step);
    const double commandNs = bench::NanosecondsSince(start);
    QWindow* window = shown ? shown() : nullptr;
    const std::string paint = std::string("paint_") + name;
    ORVEDIT_COUNTED(paint.c_str(), [window] { Settle(window); });
    return {commandNs / 1000.0, bench::NanosecondsSince(start) / 1000.0};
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

    const Timed firstOpen = TimedStep("first_open", openFile);
    // A user takes longer than this to reach the View menu; what the editor does meanwhile is
    // counted on its own.
    ORVEDIT_COUNTED("idle_after_open", [] { QTest::qWait(200); });
    const Timed firstCharacter = TimedStep("first_character", view(1));
    const Timed firstSpells = TimedStep("first_spells", showSpells, spellsWindow);
    const Timed firstInventory = TimedStep("first_inventory", view(ui::frmEditor::kInventoryView));
    const Timed againCharacter = TimedStep("again_character", view(2));
    equipment->hide();
    Settle();
    const Timed againSpells = TimedStep("again_spells", showSpells, spellsWindow);
    const Timed againInventory = TimedStep("again_inventory", view(ui::frmEditor::kInventoryView));
    const Timed againOpen = TimedStep("again_open", openFile);

    const bool shown =
        uitest::EditorAccess::viewItem(editor, ui::frmEditor::kInventoryView)->isChecked() &&
        equipment->isVisible() && messages.shown.isEmpty();
    if (!shown) {
        std::fputs("the steps did not show what they were to show\n", stderr);
        return 1;
    }
    auto print = [](const char* step, const Timed& first, const Timed& again) {
        std::printf("%s first_us=%.1f first_painted_us=%.1f again_us=%.1f again_painted_us=%.1f\n",
                    step, first.commandUs, first.paintedUs, again.commandUs, again.paintedUs);
    };
    print("open", firstOpen, againOpen);
    print("character", firstCharacter, againCharacter);
    print("inventory", firstInventory, againInventory);
    print("spells", firstSpells, againSpells);
    std::fflush(stdout);
    std::_Exit(0);
}
