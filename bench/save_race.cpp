// The race no lock closes, measured: another process that takes no lock writes one byte into the
// run a save writes, at a random moment within the first 60 µs of the save. Each trial ends one
// of three ways: Save reports the change (the other write came before one of its checks, or
// between its write and its read-back), the other program's byte stands (it came after Save's
// last look), or Save reports success with its own byte there although the other write came
// first: it landed in the microseconds between Save's check of that run and its write, and was
// overwritten unseen. Run as `build-bench/bench/save_race [trials] [folder]`.

#include "codec/savestatefile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kRun = 336; // character 2's strength: one run of its own
constexpr int kSpreadNs = 60'000; // the other write's moment, from the save's start
constexpr std::uint8_t kRead = 10, kEditor = 20, kOther = 30;

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::string path = std::string(argc > 2 ? argv[2] : "/tmp") + "/orvedit-race.sav";
    std::mt19937 rng(1008);
    // The go signal, shared with each trial's other process.
    auto* go = static_cast<volatile int*>(
        ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (go == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    int reported = 0, overwritten = 0, theirsStands = 0;
    for (int trial = 0; trial < trials; ++trial) {
        std::vector<std::uint8_t> bytes(1008);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(rng());
        }
        bytes[kRun] = kRead;
        codec::Savestate document;
        codec::OpenedFile opened;
        if (!WriteWhole(path, bytes) || !codec::ReadSavestate(path, document, opened)) {
            std::fprintf(stderr, "cannot prepare %s\n", path.c_str());
            return 1;
        }
        document.character(2)[codec::CharacterBuffer::StatBytes][0] = kEditor;
        const auto delay = std::chrono::nanoseconds(rng() % kSpreadNs);
        *go = 0;
        const pid_t other = ::fork();
        if (other == 0) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            while (*go == 0) {
            }
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < delay) {
            }
            const std::uint8_t byte = kOther;
            _exit(::pwrite(fd, &byte, 1, kRun) == 1 ? 0 : 1);
        }
        ::usleep(200); // the other process is spinning by then
        *go = 1;
        const codec::IoResult result = codec::WriteSavestate(path, document, opened);
        int status = 0;
        ::waitpid(other, &status, 0);
        std::uint8_t now = 0;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool read = fd >= 0 && ::pread(fd, &now, 1, kRun) == 1;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "trial %d could not be judged\n", trial);
            return 1;
        }
        if (!result) {
            ++reported;
        } else if (now == kEditor) {
            ++overwritten;
        } else {
            ++theirsStands;
        }
    }
    ::unlink(path.c_str());
    const double share = static_cast<double>(overwritten) / trials;
    std::printf("%d trials, the other write at a random moment within %d us of the save's start:\n"
                "  reported by Save       %d\n"
                "  the other byte stands  %d\n"
                "  overwritten unseen     %d (%.2f %%), a window of about %.2f us\n",
                trials, kSpreadNs / 1000, reported, theirsStands, overwritten, 100 * share,
                share * kSpreadNs / 1000);
    return 0;
}
