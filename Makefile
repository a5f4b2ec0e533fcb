# Thin front over CMake: every target installs what is missing, configures once and builds.
BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local
# WERROR=ON makes every compiler warning fail the build, the Windows one included (CI builds so);
# the build tree keeps it until WERROR=OFF.
WERROR ?=

.PHONY: all deps configure build run test bench install package package-check icons format tidy clazy clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/build.ninja
	$(if $(WERROR),cmake -S . -B $(BUILD) -DORVEDIT_WERROR=$(WERROR))

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The editor and what it needs, nothing else: no test, no Windows build.
run: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target orvedit
	$(BUILD)/app/orvedit

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Side-by-side timings (docs/performance.md). A tree of its own keeps the bench out of $(BUILD)
# and its tests; the figures are reported, never judged by the build.
BENCH_BUILD ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEDIT_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target orvedit_bench
	QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/orvedit_bench

# DESTDIR stages the install for a packager; PREFIX is where it will live.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Leaves $(BUILD)/orvedit_<version>_<arch>.deb. The maintainer comes from DEBFULLNAME and
# DEBEMAIL when $(BUILD) is first configured (packaging/README.md).
package: build
	cmake --build $(BUILD) --target package

# The package built again in a folder of its own and held to lintian and hardening-check, as in
# `make test`.
package-check: build
	ctest --test-dir $(BUILD) -R '^install\.package$$' --no-tests=error --output-on-failure

# The whole project again with AddressSanitizer (leak checks included) and UBSan, every test run
# in that tree; any compiler warning fails it. Qt itself is not instrumented; it reports no
# leaks, so nothing is suppressed.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1

# `make test` again in a Debian 13 system of its own (scripts/test-debian13): a chroot made from
# Debian's archive in build-trixie/ on the first run and reused after. Needs root.
.PHONY: test-debian13
test-debian13:
	scripts/test-debian13 -j $(JOBS)

.PHONY: test-sanitize fuzz fuzz-deps fuzz-merge fuzz-seeds

$(SANITIZE_BUILD)/build.ninja: | deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEDIT_SANITIZE=ON \
	  -DORVEDIT_WERROR=ON

test-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer over the codec for FUZZ_SECONDS, from the committed corpus in fuzz/corpus. What it
# finds goes to $(FUZZ_BUILD)/corpus, crashes to $(FUZZ_BUILD)/crash-*; `make fuzz-merge`
# keeps of it, beside the seeds (fuzz/make_seeds.py), only what adds coverage to fuzz/corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_FLAGS ?=
FUZZER := $(FUZZ_BUILD)/fuzz/fuzz_savestate

fuzz-deps:
	@scripts/install-deps fuzz

$(FUZZ_BUILD)/build.ninja: | fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DORVEDIT_FUZZ=ON -DORVEDIT_CODEC_ONLY=ON -DBUILD_TESTING=OFF

fuzz: fuzz-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZER) -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 -fork=$(FUZZ_JOBS) \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_FLAGS) $(FUZZ_BUILD)/corpus fuzz/corpus

fuzz-merge: fuzz-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	rm -rf $(FUZZ_BUILD)/merged && mkdir -p $(FUZZ_BUILD)/merged $(FUZZ_BUILD)/corpus
	cp fuzz/corpus/seed-* $(FUZZ_BUILD)/merged/  # the hand-made seeds stay, under their names
	$(FUZZER) -merge=1 -max_len=4096 $(FUZZ_BUILD)/merged fuzz/corpus $(FUZZ_BUILD)/corpus
	rm -f fuzz/corpus/* && cp $(FUZZ_BUILD)/merged/* fuzz/corpus/

# Writes the hand-made seeds again from the codec's byte map (the test fuzz.seeds checks them).
fuzz-seeds: build
	python3 fuzz/make_seeds.py $(BUILD)/fuzz/print_byte_map

# Renders the committed PNG icons again after the SVG changes, in the sizes the build states
# (packaging/CMakeLists.txt); the build itself never renders.
icons: deps configure
	cmake --build $(BUILD) --target icons

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The editor's own sources, for the static checks below; any finding of either fails. The Win32
# file layer needs Windows' headers: the Windows test build compiles it (with warnings) instead.
LINT_SOURCES = git ls-files 'codec/*.cpp' 'ui/*.cpp' 'app/*.cpp' ':!:*_win32.cpp'

# The checks of .clang-tidy.
tidy: build
	$(LINT_SOURCES) | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet --warnings-as-errors='*'

# Qt's own pitfalls, found by clazy; its checks are chosen here. Levels 0 and 1 are the ones clazy
# counts as without false positives; of level 2 the two that guard the seams and moc.
CLAZY_CHECKS := level0,level1,copyable-polymorphic,missing-qobject-macro
clazy: build
	$(LINT_SOURCES) | xargs -P $(JOBS) -n 4 clazy-standalone -p $(BUILD) --checks=$(CLAZY_CHECKS) \
	  --header-filter='(codec|ui|app)/' --extra-arg=-Werror

clean:
	rm -rf $(BUILD)
