# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 20
PREFIX     ?= /usr/local

.PHONY: all deps configure build run test test-release test-asan asan bench fuzz fuzz-build fuzz-smoke install clean \
        format format-check lint

all: build

deps:
	@scripts/install-deps

# The configurations are the presets of CMakePresets.json; BUILD and the others may move their folders.
$(BUILD)/build.ninja:
	cmake --preset release -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run-window $(BUILD)

test: format-check lint test-release test-asan fuzz-smoke

test-release: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake --preset asan -B $(ASAN_BUILD) $(CMAKE_FLAGS)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Benchmarks (Release, offscreen): build in $(BENCH_BUILD), run them, write docs/PERFORMANCE.md.
$(BENCH_BUILD)/build.ninja:
	cmake --preset bench -B $(BENCH_BUILD) $(CMAKE_FLAGS)

bench: deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench-programs
	bench/run-bench $(BENCH_BUILD) docs/PERFORMANCE.md

# libFuzzer targets (clang); fuzz runs each for FUZZ_SECONDS, one after the other, fuzz-smoke briefly for CI.
$(FUZZ_BUILD)/build.ninja:
	cmake --preset fuzz -B $(FUZZ_BUILD) $(CMAKE_FLAGS)

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_effects fuzz_song fuzz_mounts fuzz_compare fuzz-seeds

fuzz: fuzz-build
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

# Formatting (.clang-format) of every tracked C++ file: format rewrites them, format-check lists the
# files that differ and fails.
CLANG_FORMAT ?= clang-format-14
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')

format:
	$(CLANG_FORMAT) -i $(CXX_FILES)

format-check:
	@unformatted=$$(for f in $(CXX_FILES); do \
	    $(CLANG_FORMAT) --dry-run -Werror "$$f" >/dev/null 2>&1 || echo "  $$f"; done); \
	if [ -n "$$unformatted" ]; then \
	    echo "These files are not formatted (make format fixes them):"; echo "$$unformatted"; exit 1; fi

# clang-tidy (.clang-tidy) over the product sources, with the compile commands of $(BUILD).
RUN_CLANG_TIDY ?= run-clang-tidy-14
LINT_JOBS ?= 2
LINT_FOLDERS ?= app|device|sheets|cli|archive|tools

lint: configure
	$(RUN_CLANG_TIDY) -p $(BUILD) -j $(LINT_JOBS) -quiet '^$(CURDIR)/($(LINT_FOLDERS))/'

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
