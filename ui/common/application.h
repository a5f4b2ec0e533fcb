#pragma once

namespace ui {

// What the editor sets up for the whole process, once, after the QApplication is made and before
// any window: the program's name and desktop id, Qt's own file dialog, and no settings file.
// main() calls it, and so does every other program that runs the editor's windows as main()
// does (the widget tests that need it, the benchmarks).
void SetUpApplication();

} // namespace ui
