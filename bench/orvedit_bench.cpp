// The bench driver: each figure is a ratio of two sides measured in the same run, alternating,
// with medians over many rounds. Run it through `make bench`; it is not a test and asserts
// nothing but that every side did the work it was meant to do.

#include "codec/character.h"
#include "codec/document.h"
#include "codec/savestatefile.h"
#include "measure.h"
#include "testsupport.h"
#include "ui/common/application.h"
#include "ui/common/filedialog.h"
#include "ui/common/usermessages.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/frmEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVEDIT_HAS_CALLGRIND 1
#else
#define ORVEDIT_HAS_CALLGRIND 0
#endif

extern char** environ;

namespace {

using bench::Clock;
using bench::Comparison;
using codec::CharacterText;

int failures = 0;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "bench: %s\n", what);
        ++failures;
    }
}

std::string Duration(double ns) {
    char text[32];
    if (ns < 1e3) {
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    } else if (ns < 1e6) {
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    }
    return text;
}

std::string Kilobytes(double kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f KiB", kb);
    return text;
}

struct Row {
    std::string what;
    std::string subject;
    std::string baseline;
    double ratio; // below 0: none
    std::string target;
    std::string verdict;
};

std::vector<Row> rows;

const char* Verdict(bool pass) {
    return pass ? "PASS" : "MISS";
}

// The document of a generated savestate image, filled the way the reader fills it.
codec::Savestate DocumentOf(const QByteArray& image) {
    codec::Savestate document;
    codec::ForEachBuffer(document, [&](std::size_t offset, std::span<std::uint8_t> buffer) {
        std::memcpy(buffer.data(), image.constData() + offset, buffer.size());
    });
    return document;
}

// --- 1. The codec round trip against copying the bytes it covers ----------------------------

void CodecRoundTrip() {
    const QByteArray image = uitest::Savestate().bytes;
    const codec::Savestate document = DocumentOf(image);
    codec::CharacterBuffers scratch = document.character(1);

    auto roundTrip = [&] {
        codec::CharacterFields fields = codec::DecodeCharacter(document.character(1));
        codec::EncodeCharacter(fields, scratch);
        bench::Keep(scratch);
    };
    std::array<std::uint8_t, codec::kMinimumFileSize> source{};
    std::memcpy(source.data(), image.constData(), source.size());
    std::array<std::uint8_t, codec::kMinimumFileSize> copy{};
    auto floor = [&] {
        bench::Keep(source);
        std::memcpy(copy.data(), source.data(), copy.size());
        bench::Keep(copy);
    };

    const Comparison c = bench::Compare(roundTrip, bench::BatchFor(roundTrip, 1e6), floor,
                                        bench::BatchFor(floor, 1e6), 101);
    rows.push_back({"1 decode+encode 1 character vs copy 1008 B", Duration(c.subjectNs),
                    Duration(c.baselineNs), c.ratio(), "(floor)", "-"});
}

struct ChildRun {
    bool ok = false;    // started and exited with status 0
    std::string output; // its standard output and error together
};

// Runs `command` (program and arguments) with the offscreen platform plus `environmentExtra`.
ChildRun RunCommand(const std::vector<std::string>& command,
                    const std::vector<std::string>& environmentExtra = {});

// --- 2. A view switch of the real editor against bare widgets -------------------------------

constexpr std::size_t kMainControls = static_cast<std::size_t>(CharacterText::WS1);

bool IsDropDown(std::size_t field) {
    return field == static_cast<std::size_t>(CharacterText::Class) ||
           field == static_cast<std::size_t>(CharacterText::Condition) || field >= kMainControls;
}

// As many text boxes, drop-downs and check boxes as the character view has, split between a
// shown window and a hidden one as the editor splits them between its main window and the
// spells and equipment window, and nothing else: no lists, no checks, no signals connected.
class BareView {
public:
    BareView() : equipment_(&window_, Qt::Window) {
        for (std::size_t i = 0; i < codec::kCharacterTextCount; ++i) {
            QWidget* parent = i < kMainControls ? &window_ : &equipment_;
            if (IsDropDown(i)) {
                auto* box = new QComboBox(parent);
                box->setEditable(true);
                fields_[i] = box;
            } else {
                fields_[i] = new QLineEdit(parent);
            }
        }
        for (auto& mark : marks_) {
            mark = new QCheckBox(&equipment_);
        }
        window_.show();
    }

    // The same texts in the same order as CharacterPanel::show sets them.
    void show(const codec::CharacterFields& fields) {
        static_cast<QLineEdit*>(fields_[static_cast<std::size_t>(CharacterText::Name)])
            ->setText(QString::fromStdU32String(fields.name));
        setTexts(fields, CharacterText::Class, CharacterText::M8m);
        setMarks(fields, codec::WeaponMark(1));
        setTexts(fields, CharacterText::WS1, CharacterText::WS4);
        setMarks(fields, codec::ArmourMark(1));
        setTexts(fields, CharacterText::AS1, CharacterText::AS4);
        setTexts(fields, CharacterText::S11, CharacterText::S83);
    }

    QWidget& window() { return window_; }
    QString text(CharacterText field) const {
        const QWidget* w = fields_[static_cast<std::size_t>(field)];
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            return line->text();
        }
        return qobject_cast<const QComboBox*>(w)->currentText();
    }

private:
    void setTexts(const codec::CharacterFields& fields, CharacterText first, CharacterText last) {
        for (auto i = static_cast<std::size_t>(first); i <= static_cast<std::size_t>(last); ++i) {
            const QString text = QString::fromStdString(fields[static_cast<CharacterText>(i)]);
            if (IsDropDown(i)) {
                static_cast<QComboBox*>(fields_[i])->setEditText(text);
            } else {
                static_cast<QLineEdit*>(fields_[i])->setText(text);
            }
        }
    }
    void setMarks(const codec::CharacterFields& fields, std::size_t first) {
        for (std::size_t i = first; i < first + codec::kSlotCount; ++i) {
            marks_[i]->setChecked(fields.equipped[i]);
        }
    }

    QWidget window_;
    QWidget equipment_;
    std::array<QWidget*, codec::kCharacterTextCount> fields_{};
    std::array<QCheckBox*, codec::kEquippedMarks> marks_{};
};

QString Shown(ui::frmEditor& editor, const char* control) {
    return qobject_cast<QLineEdit*>(
               uitest::EditorAccess::control(editor, QString::fromLatin1(control)))
        ->text();
}

// How many switches each side makes when counted under callgrind.
constexpr int kCountedSwitches = 64;

void ViewSwitch(bool counting = false) {
    const QByteArray image = uitest::Savestate().bytes;
    QTemporaryDir dir;
    const QString path = uitest::WriteFile(dir, QStringLiteral("party.sav"), image);

    uitest::RecordingMessages messages;
    uitest::ScriptedChooser chooser;
    ui::frmEditor editor(messages, chooser);
    editor.show();
    Require(QTest::qWaitForWindowExposed(&editor), "the editor window was never exposed");
    // Opened and first shown through the menus, as a user does; that also runs the View menu's
    // aboutToShow, which enables the items the timed switches trigger.
    chooser.answers << path;
    Require(uitest::Choose(editor, "mnuFile", "mnuFileOpen"), "Open was disabled");
    Require(uitest::Choose(editor, "mnuView", uitest::EditorAccess::viewItem(editor, 1)),
            "Character 1 was disabled");
    // Its spells and equipment window shown once and hidden again, so every switch fills its
    // 32 drop-downs and 8 boxes as the baseline fills its hidden window's.
    ui::frmSpellsandEquipment* equipment = uitest::EditorAccess::spellsAndEquipment(editor);
    equipment->present();
    Require(QTest::qWaitForWindowExposed(equipment), "the spells window was never exposed");
    equipment->hide();
    QCoreApplication::processEvents();
    Require(uitest::EditorAccess::viewItem(editor, 1)->isChecked() &&
                Shown(editor, "txtName") == QLatin1String("Ann "),
            "Character 1 is not shown after choosing it");

    int next = 2;
    auto realSwitch = [&] {
        uitest::EditorAccess::viewItem(editor, next)->trigger();
        next = 3 - next;
    };

    const codec::Savestate document = DocumentOf(image);
    const std::array<codec::CharacterFields, 2> decoded{
        codec::DecodeCharacter(document.character(1)),
        codec::DecodeCharacter(document.character(2))};
    BareView bare;
    bare.show(decoded[0]);
    Require(QTest::qWaitForWindowExposed(&bare.window()), "the bare window was never exposed");
    int bareNext = 2;
    auto bareSwitch = [&] {
        bare.show(decoded[static_cast<std::size_t>(bareNext - 1)]);
        bareNext = 3 - bareNext;
    };

    // Paint requests pile up on both sides alike; they are handled between samples, untimed.
    auto flush = [] { QCoreApplication::processEvents(); };
    realSwitch();
    realSwitch();
    if (counting) {
        // Under callgrind (--collect-atstart=no): each side's switches collected on their own
        // and dumped under its name, the paints between them not.
        flush();
        auto counted = [&](auto& work, const char* name) {
#if ORVEDIT_HAS_CALLGRIND
            CALLGRIND_TOGGLE_COLLECT;
            for (int i = 0; i < kCountedSwitches; ++i) {
                work();
            }
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(name);
#else
            (void)work;
            (void)name;
#endif
            flush();
        };
        counted(realSwitch, "real");
        counted(bareSwitch, "bare");
        return;
    }
    const int realBatch = bench::BatchFor(realSwitch, 2e6, 2);
    const int bareBatch = bench::BatchFor(bareSwitch, 2e6, 2);
    flush();
    const Comparison c = bench::Compare(realSwitch, realBatch, bareSwitch, bareBatch, 61, flush);

    // Every batch is even, so both sides end on Character 1; one more switch must show 2.
    realSwitch();
    bareSwitch();
    Require(uitest::EditorAccess::viewItem(editor, 2)->isChecked() &&
                Shown(editor, "txtName") == QLatin1String("Bo  ") &&
                Shown(editor, "txtLevel") == QLatin1String("9"),
            "the editor does not show Character 2 after switching to it");
    Require(bare.text(CharacterText::Name) == QLatin1String("Bo  "),
            "the bare widgets do not show Character 2");
    Require(messages.shown.isEmpty(), "a field check showed a message during the switches");

    const std::string verdict =
        std::string("ratio ") + Verdict(c.ratio() <= 1.2) + ", time " + Verdict(c.subjectNs < 1e6);
    rows.push_back({"2 view switch Char 1<->2 vs bare setText", Duration(c.subjectNs),
                    Duration(c.baselineNs), c.ratio(), "<= 1.2, < 1 ms", verdict});

    // The instructions of one switch on each side: this program once more under callgrind.
    if (!ORVEDIT_HAS_CALLGRIND || ::access("/usr/bin/valgrind", X_OK) != 0) {
        return;
    }
    QTemporaryDir dumps;
    const std::string out = dumps.filePath(QStringLiteral("cg.out")).toStdString();
    const ChildRun counted =
        RunCommand({"/usr/bin/valgrind", "--tool=callgrind", "--collect-atstart=no",
                    "--callgrind-out-file=" + out,
                    std::filesystem::read_symlink("/proc/self/exe").string(), "switch-count"});
    double realCount = -1, bareCount = -1;
    for (int dump = 1; counted.ok && dump <= 2; ++dump) {
        std::ifstream file(out + "." + std::to_string(dump));
        std::string name;
        double count = -1;
        for (std::string line; std::getline(file, line);) {
            if (line.rfind("desc: Trigger: Client Request: ", 0) == 0) {
                name = line.substr(31);
            } else if (line.rfind("summary: ", 0) == 0) {
                count = std::stod(line.substr(9)) / kCountedSwitches;
            }
        }
        (name == "real" ? realCount : bareCount) = count;
    }
    Require(realCount > 0 && bareCount > 0, "the view switches under callgrind failed");
    if (realCount > 0 && bareCount > 0) {
        char subject[32], baseline[32];
        std::snprintf(subject, sizeof subject, "%.0f k instr", realCount / 1e3);
        std::snprintf(baseline, sizeof baseline, "%.0f k instr", bareCount / 1e3);
        rows.push_back({"2 the same, instructions per switch", subject, baseline,
                        realCount / bareCount, "<= 1.2", Verdict(realCount / bareCount <= 1.2)});
    }
}

// --- 3. Open of a small and a very large savestate ------------------------------------------

// Bytes this process has asked read(2) for so far.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

void OpenLargeFile() {
    QTemporaryDir dir;
    const QByteArray image = uitest::Savestate(1024).bytes;
    const std::string small =
        uitest::WriteFile(dir, QStringLiteral("small.sav"), image).toStdString();
    const std::string large =
        uitest::WriteFile(dir, QStringLiteral("large.sav"), image).toStdString();
    // A hole after the first kilobyte: 256 MB long, and no disk blocks behind the hole.
    {
        const int fd = ::open(large.c_str(), O_WRONLY | O_CLOEXEC);
        Require(fd >= 0 && ::ftruncate(fd, off_t{256} << 20) == 0, "cannot extend large.sav");
        ::close(fd);
    }
    struct stat info {};
    ::stat(large.c_str(), &info);

    codec::Savestate document;
    bool ok = true;
    auto openSmall = [&] {
        ok &= static_cast<bool>(codec::ReadSavestate(small, document));
        bench::Keep(document);
    };
    auto openLarge = [&] {
        ok &= static_cast<bool>(codec::ReadSavestate(large, document));
        bench::Keep(document);
    };
    openSmall();
    openLarge();
    // Reading /proc/self/io counts too: the difference of two bare looks is taken off.
    const long long first = BytesRead();
    const long long second = BytesRead();
    openLarge();
    const long long largeRead = BytesRead() - second - (second - first);

    const Comparison c = bench::Compare(openLarge, bench::BatchFor(openLarge, 1e6), openSmall,
                                        bench::BatchFor(openSmall, 1e6), 101);
    Require(ok, "a ReadSavestate failed");
    Require(document == DocumentOf(image), "the large file did not read as the small one");

    const bool pass = c.ratio() > 0.8 && c.ratio() < 1.25;
    rows.push_back({"3 Open 256 MB sparse vs 1 KB savestate", Duration(c.subjectNs),
                    Duration(c.baselineNs), c.ratio(), "~1 (0.8-1.25)", Verdict(pass)});
    std::printf("  large file: %lld bytes long, %lld bytes on disk; one Open read %lld bytes\n",
                static_cast<long long>(info.st_size), static_cast<long long>(info.st_blocks) * 512,
                largeRead);
}

// --- 4. Start-up of the editor against a bare main window -----------------------------------

struct Startup {
    double us;
    long rssKb; // getrusage's ru_maxrss
    long hwmKb; // VmHWM, to check ru_maxrss against
};

// Runs `command` (program and arguments) with the offscreen platform plus `environmentExtra`.
ChildRun RunCommand(const std::vector<std::string>& command,
                    const std::vector<std::string>& environmentExtra) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    environment.insert(environment.end(), environmentExtra.begin(), environmentExtra.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    ChildRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Qt's warnings come along on the same pipe and are shown only when a run fails.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // Through a shell that forks the program instead of exec-ing it: Linux hands ru_maxrss on
    // across execve, so a program exec'd straight from this large process would report this
    // process's peak instead of its own.
    std::vector<std::string> words = {"/bin/sh", "-c", "\"$0\" \"$@\"; exit $?"};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char chunk[256];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0) {
            run.output.append(chunk, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Runs one start-up program with the offscreen platform and reads the line it prints.
std::optional<Startup> RunChild(const std::string& program) {
    const ChildRun run = RunCommand({program});
    Startup result{};
    const std::size_t line = run.output.find("startup_us=");
    if (!run.ok || line == std::string::npos ||
        std::sscanf(run.output.c_str() + line, "startup_us=%lf peak_rss_kb=%ld vm_hwm_kb=%ld",
                    &result.us, &result.rssKb, &result.hwmKb) != 3) {
        std::fprintf(stderr, "bench: %s failed:\n%s\n", program.c_str(), run.output.c_str());
        return std::nullopt;
    }
    return result;
}

// The instructions one start-up program runs from exec until its window is exposed and painted,
// and `lingerMs` on, counted by callgrind; they do not move with the load on the machine. With
// `xvfb`, on the xcb platform under a server of its own. Nothing when valgrind (or xvfb-run) is
// not installed.
std::optional<double> StartupInstructions(const std::string& program, bool xvfb = false,
                                          int lingerMs = 300) {
    if (::access("/usr/bin/valgrind", X_OK) != 0 ||
        (xvfb && ::access("/usr/bin/xvfb-run", X_OK) != 0)) {
        return std::nullopt;
    }
    std::vector<std::string> command = {"/usr/bin/valgrind", "--tool=callgrind",
                                        "--callgrind-out-file=/dev/null", program};
    if (xvfb) {
        command = {
            "/usr/bin/xvfb-run", "-a", "/bin/sh", "-c", "QT_QPA_PLATFORM=xcb exec \"$@\"", "sh"};
        command.insert(command.end(), {"/usr/bin/valgrind", "--tool=callgrind",
                                       "--callgrind-out-file=/dev/null", program});
    }
    const ChildRun run =
        RunCommand(command, {"ORVEDIT_BENCH_LINGER_MS=" + std::to_string(lingerMs)});
    // The program's own count: a process it forks (the xcb platform does) reports its own, so
    // the line is the one of the process that printed valgrind's first line.
    int pid = 0;
    std::sscanf(run.output.c_str(), "==%d==", &pid);
    const std::size_t collected = run.output.find("==" + std::to_string(pid) + "== Collected : ");
    double count = 0;
    if (!run.ok || pid == 0 || collected == std::string::npos ||
        std::sscanf(run.output.c_str() + run.output.find("Collected : ", collected),
                    "Collected : %lf", &count) != 1) {
        std::fprintf(stderr, "bench: %s under callgrind failed:\n%s\n", program.c_str(),
                     run.output.c_str());
        return std::nullopt;
    }
    return count;
}

std::string Instructions(double count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f M instr", count / 1e6);
    return text;
}

// Both start-up programs under one Xvfb, alternating and swapping which goes first every round,
// on the xcb platform: the time to the window exposed and painted on a real X server. Nothing
// when xvfb-run is not installed; a failed run counts as no figure.
struct XvfbTimes {
    std::vector<double> editorUs, bareUs;
};
std::optional<XvfbTimes> XvfbStartup(const std::string& editor, const std::string& bare,
                                     int rounds) {
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) {
        return std::nullopt;
    }
    // One untimed round first, as offscreen; each line names its side.
    const std::string script =
        "one() { printf '%s ' \"$1\"; QT_QPA_PLATFORM=xcb \"$2\" 2>/dev/null | grep startup_us "
        "|| echo failed; }; i=0; one warm \"$1\"; one warm \"$2\"; while [ $i -lt $3 ]; do "
        "if [ $((i % 2)) -eq 0 ]; then one editor \"$1\"; one bare \"$2\"; "
        "else one bare \"$2\"; one editor \"$1\"; fi; i=$((i + 1)); done";
    const ChildRun run = RunCommand({"/usr/bin/xvfb-run", "-a", "/bin/sh", "-c", script, "sh",
                                     editor, bare, std::to_string(rounds)});
    XvfbTimes times;
    std::size_t at = 0;
    for (std::size_t end; run.ok && (end = run.output.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string line = run.output.substr(at, end - at);
        char side[16] = {};
        double us = 0;
        if (std::sscanf(line.c_str(), "%15s startup_us=%lf", side, &us) == 2) {
            if (std::strcmp(side, "editor") == 0) {
                times.editorUs.push_back(us);
            } else if (std::strcmp(side, "bare") == 0) {
                times.bareUs.push_back(us);
            }
        }
    }
    if (times.editorUs.size() != static_cast<std::size_t>(rounds) ||
        times.bareUs.size() != static_cast<std::size_t>(rounds)) {
        std::fprintf(stderr, "bench: the start-up programs under Xvfb failed:\n%s\n",
                     run.output.c_str());
        return std::nullopt;
    }
    return times;
}

void StartUp() {
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string editor = (here / "startup_editor").string();
    const std::string bare = (here / "startup_bare").string();
    constexpr int kRuns = 31;

    std::vector<double> editorUs, bareUs, editorKb, bareKb;
    auto run = [&](const std::string& program, std::vector<double>& us, std::vector<double>& kb) {
        const std::optional<Startup> got = RunChild(program);
        Require(got.has_value(), "a start-up program failed");
        if (got) {
            Require(got->rssKb <= got->hwmKb + got->hwmKb / 20,
                    "ru_maxrss of a start-up program exceeds its own VmHWM: inherited");
            us.push_back(got->us);
            kb.push_back(static_cast<double>(got->rssKb));
        }
    };
    // One untimed run each brings the libraries and fonts into the page cache.
    std::vector<double> ignored1, ignored2;
    run(editor, ignored1, ignored2);
    run(bare, ignored1, ignored2);
    for (int round = 0; round < kRuns; ++round) {
        if (round % 2 == 0) {
            run(editor, editorUs, editorKb);
            run(bare, bareUs, bareKb);
        } else {
            run(bare, bareUs, bareKb);
            run(editor, editorUs, editorKb);
        }
    }
    const double timeRatio = bench::Median(editorUs) / bench::Median(bareUs);
    const double memoryRatio = bench::Median(editorKb) / bench::Median(bareKb);
    rows.push_back({"4 start-up to window shown vs bare", Duration(bench::Median(editorUs) * 1e3),
                    Duration(bench::Median(bareUs) * 1e3), timeRatio, "<= 1.1",
                    Verdict(timeRatio <= 1.1)});
    rows.push_back({"4 peak RSS at window shown vs bare", Kilobytes(bench::Median(editorKb)),
                    Kilobytes(bench::Median(bareKb)), memoryRatio, "<= 1.05",
                    Verdict(memoryRatio <= 1.05)});
    if (const std::optional<XvfbTimes> x = XvfbStartup(editor, bare, 15)) {
        const double ratio = bench::Median(x->editorUs) / bench::Median(x->bareUs);
        rows.push_back({"4 start-up to window shown, Xvfb, vs bare",
                        Duration(bench::Median(x->editorUs) * 1e3),
                        Duration(bench::Median(x->bareUs) * 1e3), ratio, "<= 1.1",
                        Verdict(ratio <= 1.1)});
    } else {
        Require(::access("/usr/bin/xvfb-run", X_OK) != 0, "the Xvfb start-up runs failed");
    }
    // Offscreen, and on an X server to the window painted (the target) and 300 ms on, which
    // takes in the main window's icon, given after the first frame.
    const struct {
        const char* what;
        bool xvfb;
        int lingerMs;
        double target; // 0: reported only
    } counts[] = {
        {"4 start-up instructions (+300 ms) vs bare", false, 300, 1.05},
        {"4 start-up instructions, Xvfb, to painted", true, 0, 1.1},
        {"4 start-up instructions, Xvfb, +300 ms", true, 300, 0},
    };
    for (const auto& count : counts) {
        const std::optional<double> editorInstructions =
            StartupInstructions(editor, count.xvfb, count.lingerMs);
        const std::optional<double> bareInstructions =
            StartupInstructions(bare, count.xvfb, count.lingerMs);
        Require(editorInstructions.has_value() == bareInstructions.has_value(),
                "only one start-up program could be counted");
        if (editorInstructions && bareInstructions) {
            const double ratio = *editorInstructions / *bareInstructions;
            char target[32] = "(reported)";
            if (count.target > 0) {
                std::snprintf(target, sizeof target, "<= %.2f", count.target);
            }
            rows.push_back({count.what, Instructions(*editorInstructions),
                            Instructions(*bareInstructions), ratio, target,
                            count.target > 0 ? Verdict(ratio <= count.target) : "-"});
        }
    }
}

// --- 6. The first use of each part built when first needed, against the same step again -----

// Runs bench/firstuse `runs` times under one Xvfb on the xcb platform and takes the medians of
// each step's times; then once more under callgrind for each first command's instructions.
void FirstUse(int runs) {
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) {
        return;
    }
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "firstuse").string();
    const ChildRun run =
        RunCommand({"/usr/bin/xvfb-run", "-a", "/bin/sh", "-c",
                    "i=0; while [ $i -lt \"$2\" ]; do QT_QPA_PLATFORM=xcb \"$1\" || echo failed; "
                    "i=$((i + 1)); done",
                    "sh", program, std::to_string(runs)});
    const char* const steps[][2] = {{"open", "Open"},
                                    {"character", "character view"},
                                    {"inventory", "inventory view"},
                                    {"spells", "spells window shown"}};
    struct Times {
        std::vector<double> first, firstPainted, again, againPainted;
    };
    std::vector<Times> times(std::size(steps));
    std::size_t at = 0;
    for (std::size_t end; run.ok && (end = run.output.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string line = run.output.substr(at, end - at);
        char step[16] = {};
        double first = 0, firstPainted = 0, again = 0, againPainted = 0;
        if (std::sscanf(line.c_str(),
                        "%15s first_us=%lf first_painted_us=%lf again_us=%lf again_painted_us=%lf",
                        step, &first, &firstPainted, &again, &againPainted) != 5) {
            continue;
        }
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            if (std::strcmp(step, steps[i][0]) == 0) {
                times[i].first.push_back(first);
                times[i].firstPainted.push_back(firstPainted);
                times[i].again.push_back(again);
                times[i].againPainted.push_back(againPainted);
            }
        }
    }
    for (const Times& step : times) {
        if (step.first.size() != static_cast<std::size_t>(runs)) {
            std::fprintf(stderr, "bench: the first-use runs under Xvfb failed:\n%s\n",
                         run.output.c_str());
            Require(false, "the first-use runs under Xvfb failed");
            return;
        }
    }

    // Each first command's instructions, and those of its first paint, from the dumps
    // callgrind makes of them.
    std::vector<std::string> instructions(std::size(steps), "-");
    std::vector<std::string> paintInstructions(std::size(steps), "-");
    if (::access("/usr/bin/valgrind", X_OK) == 0) {
        QTemporaryDir dumps;
        const std::string out = dumps.filePath(QStringLiteral("cg.out")).toStdString();
        const ChildRun counted = RunCommand(
            {"/usr/bin/xvfb-run", "-a", "/bin/sh", "-c", "QT_QPA_PLATFORM=xcb exec \"$@\"", "sh",
             "/usr/bin/valgrind", "--tool=callgrind", "--collect-atstart=no",
             "--callgrind-out-file=" + out, program});
        Require(counted.ok, "the first-use run under callgrind failed");
        for (int dump = 1; counted.ok && dump <= 16; ++dump) {
            std::ifstream file(out + "." + std::to_string(dump));
            std::string name;
            bool paint = false;
            double count = -1;
            for (std::string line; std::getline(file, line);) {
                const std::string command = "desc: Trigger: Client Request: first_";
                const std::string painted = "desc: Trigger: Client Request: paint_first_";
                if (line.rfind(command, 0) == 0) {
                    name = line.substr(command.size());
                } else if (line.rfind(painted, 0) == 0) {
                    name = line.substr(painted.size());
                    paint = true;
                } else if (line.rfind("summary: ", 0) == 0) {
                    count = std::stod(line.substr(9));
                }
            }
            for (std::size_t i = 0; i < std::size(steps); ++i) {
                if (name == steps[i][0] && count >= 0) {
                    (paint ? paintInstructions : instructions)[i] = Instructions(count);
                }
            }
        }
    }

    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Times& step = times[i];
        const double first = bench::Median(step.first);
        const double again = bench::Median(step.again);
        // The user meets the painted result: that is what the 5 ms are for.
        rows.push_back({std::string("6 first ") + steps[i][1] + ", Xvfb, vs again",
                        Duration(first * 1e3), Duration(again * 1e3), first / again, "(reported)",
                        "-"});
        const double firstPainted = bench::Median(step.firstPainted);
        const double againPainted = bench::Median(step.againPainted);
        rows.push_back({std::string("6   the same, to its window painted"),
                        Duration(firstPainted * 1e3), Duration(againPainted * 1e3),
                        firstPainted / againPainted, "<= 5 ms", Verdict(firstPainted <= 5000)});
        rows.push_back({std::string("6   the first command's instructions, Xvfb"), instructions[i],
                        "", -1, "(reported)", "-"});
        rows.push_back({std::string("6   and those on to its window painted"), paintInstructions[i],
                        "", -1, "(reported)", "-"});
    }
}

// --- 5. Resident memory over 100 rounds of File, Open and Cancel -----------------------------

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void OpenAndCancel() {
    // The dialog lists the folder of the savestate opened last: one of 40 files.
    QTemporaryDir dir;
    const QByteArray image = uitest::Savestate(1200).bytes;
    for (int i = 0; i < 40; ++i) {
        uitest::WriteFile(dir, QStringLiteral("slot%1.sav").arg(i), image);
    }
    uitest::RecordingMessages messages;
    ui::frmEditor editor(messages, ui::FileDialog());
    editor.show();
    Require(QTest::qWaitForWindowExposed(&editor), "the editor window was never exposed");

    int listed = 0;
    // One round as a user makes it: File, Open, the folder listed, then Cancel; or, with a name,
    // File, Open and that file opened.
    auto round = [&](const QString& name) {
        const uitest::ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                return;
            }
            if (!name.isEmpty()) {
                dialog->selectFile(name);
                static_cast<QDialog*>(dialog)->accept();
                return;
            }
            auto* view = ui::DialogPart<QAbstractItemView>(*dialog, "listView");
            if (QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 40; })) {
                ++listed;
            }
            dialog->reject();
        });
        Require(uitest::Choose(editor, "mnuFile", "mnuFileOpen"), "Open was disabled");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    round(dir.filePath(QStringLiteral("slot0.sav")));
    Require(uitest::EditorAccess::currentFileName(editor) ==
                dir.filePath(QStringLiteral("slot0.sav")),
            "the first Open did not open slot0.sav");
    // The first rounds load what every later one shares (MIME data, icons, fonts).
    for (int i = 0; i < 5; ++i) {
        round(QString());
    }
    constexpr int kRounds = 100;
    const long before = ResidentKb();
    for (int i = 0; i < kRounds; ++i) {
        round(QString());
    }
    const long after = ResidentKb();

    Require(listed == kRounds + 5, "a dialog did not list the folder");

    const double grown = static_cast<double>(after - before);
    rows.push_back({"5 RSS added by 100 Open+Cancel vs RSS before", Kilobytes(grown),
                    Kilobytes(static_cast<double>(before)), grown / static_cast<double>(before),
                    "< 512 KiB", Verdict(grown < 512)});
}

std::string CpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown CPU";
}

} // namespace

int main(int argc, char* argv[]) {
    // The view switch runs real windows; headless, like the widget tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetUpApplication();

    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
    std::printf("ORVEDIT bench, %s, nproc %u, %s, Qt %s, %s build\n", date,
                std::thread::hardware_concurrency(), CpuModel().c_str(), qVersion(),
                ORVEDIT_BENCH_BUILD_TYPE);

    // Naming sections (codec, switch, open, startup, dialog, firstuse) runs only those, e.g. under
    // a profiler.
    auto wanted = [&](const char* section) {
        if (argc < 2) {
            return true;
        }
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], section) == 0) {
                return true;
            }
        }
        return false;
    };
    const Clock::time_point start = Clock::now();
    if (wanted("codec")) {
        CodecRoundTrip();
    }
    if (argc == 2 && std::strcmp(argv[1], "switch-count") == 0) {
        ViewSwitch(true); // the child that the switch's instruction count runs
        return failures == 0 ? 0 : 1;
    }
    if (wanted("switch")) {
        ViewSwitch();
    }
    if (wanted("open")) {
        OpenLargeFile();
    }
    if (wanted("startup")) {
        StartUp();
    }
    if (wanted("dialog")) {
        OpenAndCancel();
    }
    if (wanted("firstuse")) {
        FirstUse(11);
    }

    std::printf("\n%-44s %12s %12s %9s  %-14s %s\n", "measurement", "subject", "baseline", "ratio",
                "target", "verdict");
    for (const Row& row : rows) {
        char ratio[16] = "-";
        if (row.ratio >= 0) {
            std::snprintf(ratio, sizeof ratio, "%.2f", row.ratio);
        }
        std::printf("%-44s %12s %12s %9s  %-14s %s\n", row.what.c_str(), row.subject.c_str(),
                    row.baseline.c_str(), ratio, row.target.c_str(), row.verdict.c_str());
    }
    std::printf("\nmedians of alternating samples; whole run %.1f s\n",
                bench::NanosecondsSince(start) / 1e9);
    return failures == 0 ? 0 : 1;
}
