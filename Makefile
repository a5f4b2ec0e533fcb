# Thin front over CMake: every target installs what is missing, configures once and builds.
BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local
APP_ID := io.github.orvedit.Orvedit
ICON_SIZES := 16 22 24 32 48 64 128 256

.PHONY: all deps configure build run test bench install package icons format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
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

# Leaves $(BUILD)/orvedit_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

# Renders the committed PNG icons again after the SVG changes; the build itself never renders.
icons: deps
	for n in $(ICON_SIZES); do \
	  rsvg-convert -w $$n -h $$n packaging/icons/$(APP_ID).svg \
	    -o packaging/icons/$${n}x$${n}/$(APP_ID).png || exit 1; \
	done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
