# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
WEB_CMAKE_FLAGS ?=
PACKAGE_BUILD ?= build-package
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 20
PREFIX     ?= /usr/local
# What `make run` and `make install` build: the programs, their manual pages and the sample card.
PROGRAMS   := sheetlark sheetlark-print sheetlark-snapshot compressed-docs sample-card

.PHONY: all deps deps-run configure-programs programs configure build run test test-release test-asan asan bench \
        bench-history bench-start-up fuzz fuzz-build fuzz-smoke install uninstall package clean format format-check lint \
        deps-web web test-web bench-web layers lint-web lint-js format-web format-check-web

all: build

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

deps-web:
	@scripts/install-deps web

# The configurations are the presets of CMakePresets.json; BUILD and the others may move their folders.
$(BUILD)/build.ninja:
	cmake --preset release -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

# A build folder that `make run` configured first has no tests; the full build turns them on in the
# same folder, so that what `make run` compiled is not compiled again.
build: configure
	@grep -q '^SHEETLARK_BUILD_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DSHEETLARK_BUILD_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# Only what running needs: no test framework installed, no test, fuzzer or benchmark built.
configure-programs: deps-run
	@test -f $(BUILD)/build.ninja || $(MAKE) --no-print-directory $(BUILD)/build.ninja \
	      CMAKE_FLAGS="$(CMAKE_FLAGS) -DSHEETLARK_BUILD_TESTS=OFF"

programs: configure-programs
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: programs
	scripts/run-window $(BUILD)

test: format-check layers lint test-release test-asan fuzz-smoke test-web

# The suite runs with a sentinel home (settings and snapshots) and fails if any test changed it.
test-release: build
	QT_QPA_PLATFORM=offscreen scripts/check-test-home ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake --preset asan -B $(ASAN_BUILD) $(CMAKE_FLAGS)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	scripts/check-test-home ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Benchmarks (Release, offscreen): build in $(BENCH_BUILD), run them, write docs/PERFORMANCE.md.
$(BENCH_BUILD)/build.ninja:
	cmake --preset bench -B $(BENCH_BUILD) $(CMAKE_FLAGS)

bench: deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench-programs
	bench/run-bench $(BENCH_BUILD) docs/PERFORMANCE.md

# Only the patch history's rows (`sheetlark-snapshot log` on 1000 snapshots), rewritten in place.
bench-history: deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target history_bench make-history-store sheetlark-snapshot
	bench/run-bench --only history $(BENCH_BUILD) docs/PERFORMANCE.md
	$(MAKE) --no-print-directory bench-web

# Only the window's start-up against the same first screen built plainly, rewritten in place.
bench-start-up: deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target sheetlark-start plain-window sample-card
	bench/run-bench --only start-up $(BENCH_BUILD) docs/PERFORMANCE.md

# The web edition: emscripten builds the engine in $(WEB_BUILD) and writes the single-file page
# $(BUILD)/web/sheetlark.html. Its browser tests compare it with the printer and the sample card of
# $(BUILD), on the system's Chromium; npm installs the pinned test packages of web/package-lock.json.
WEB_PAGE = $(abspath $(BUILD))/web/sheetlark.html

$(WEB_BUILD)/build.ninja:
	cmake --preset web -B $(WEB_BUILD) -DSHEETLARK_WEB_PAGE=$(WEB_PAGE) $(WEB_CMAKE_FLAGS)

web: deps-web web/node_modules/.package-lock.json $(WEB_BUILD)/build.ninja
	cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page: $(WEB_PAGE)"

web/node_modules/.package-lock.json: web/package-lock.json web/package.json
	cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund

test-web: web configure web/node_modules/.package-lock.json
	cmake --build $(BUILD) -j $(JOBS) --target sheetlark-print sample-card
	web/run-tests $(BUILD)

bench-web: web configure web/node_modules/.package-lock.json
	cmake --build $(BUILD) -j $(JOBS) --target sample-card
	node web/bench/run-bench.mjs $(BUILD) docs/PERFORMANCE.md

# libFuzzer targets (clang); fuzz runs each for FUZZ_SECONDS, one after the other, fuzz-smoke briefly for CI.
$(FUZZ_BUILD)/build.ninja:
	cmake --preset fuzz -B $(FUZZ_BUILD) $(CMAKE_FLAGS)

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_effects fuzz_song fuzz_mounts fuzz_compare fuzz-seeds

fuzz: fuzz-build
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

# Formatting of every tracked C++ file (.clang-format) and of the page's files (Prettier, format-web
# below): format rewrites them, format-check lists the files that differ and fails.
CLANG_FORMAT ?= clang-format-14
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')

format: format-web
	$(CLANG_FORMAT) -i $(CXX_FILES)

format-check: format-check-web
	@unformatted=$$(for f in $(CXX_FILES); do \
	    $(CLANG_FORMAT) --dry-run -Werror "$$f" >/dev/null 2>&1 || echo "  $$f"; done); \
	if [ -n "$$unformatted" ]; then \
	    echo "These files are not formatted (make format fixes them):"; echo "$$unformatted"; exit 1; fi

# The layer rule of docs/ARCHITECTURE.md over every include: a folder includes only the folders below it.
layers:
	scripts/check-layers

# clang-tidy (.clang-tidy) over the product sources, then clazy (Qt's own pitfalls) over the window's,
# both with the compile commands of $(BUILD).
RUN_CLANG_TIDY ?= run-clang-tidy-14
CLANG_TIDY ?= clang-tidy-14
CLAZY ?= clazy-standalone
CLAZY_CHECKS ?= level0,level1
LINT_JOBS ?= 2
LINT_FOLDERS ?= app|device|sheets|catalog|cli|archive|tools
APP_SOURCES = $(shell git ls-files 'app/*.cpp')

lint: configure lint-web lint-js
	$(RUN_CLANG_TIDY) -p $(BUILD) -j $(LINT_JOBS) -quiet '^$(CURDIR)/($(LINT_FOLDERS))/'
	@cmake --build $(BUILD) --target sheetlark_app_autogen >/dev/null
	printf '%s\n' $(APP_SOURCES) | xargs -P $(LINT_JOBS) -n 8 \
	    $(CLAZY) -p $(BUILD) --checks=$(CLAZY_CHECKS) --header-filter='$(CURDIR)/app/' \
	    --ignore-dirs='$(CURDIR)/$(BUILD)/' -extra-arg=-Werror -extra-arg=-Wno-unknown-warning-option

# ESLint over the page's modules, its build tools, tests and measurements (web/eslint.config.js).
JS_SOURCES = page tools tests bench playwright.config.js eslint.config.js
lint-js: web/node_modules/.package-lock.json
	cd web && node node_modules/eslint/bin/eslint.js $(JS_SOURCES)

# Prettier (web/.prettierrc.json) over the page's HTML, CSS and JavaScript and every script ESLint reads.
PRETTIER_FILES = 'page/**/*.{js,css,html}' 'tools/**/*.mjs' 'tests/**/*.js' 'bench/**/*.mjs' \
                 playwright.config.js eslint.config.js
format-web: web/node_modules/.package-lock.json
	cd web && node node_modules/prettier/bin/prettier.cjs --log-level warn --write $(PRETTIER_FILES)

format-check-web: web/node_modules/.package-lock.json
	@cd web && node node_modules/prettier/bin/prettier.cjs --check --log-level warn $(PRETTIER_FILES) || \
	    { echo "These page files are not formatted (make format fixes them)."; exit 1; }

# The page's engine is not in $(BUILD)'s compile commands: clang-tidy reads it with emscripten's target
# and sysroot, and RapidJSON through the link that configuring $(WEB_BUILD) makes.
lint-web: deps-web $(WEB_BUILD)/build.ninja
	$(CLANG_TIDY) --quiet $(sort $(wildcard web/engine/*.cpp)) -- -std=c++20 -I. \
	    -isystem $(WEB_BUILD)/rapidjson/include -target wasm32-unknown-emscripten -D__EMSCRIPTEN__ \
	    -D_LIBCPP_ABI_VERSION=2 --sysroot=/usr/share/emscripten/cache/sysroot -Xclang -iwithsysroot/include/compat

# PREFIX and DESTDIR apply on every call. A new PREFIX reconfigures first, because the Help menu's
# Website command opens the manual installed under the prefix the program was built for.
install: configure-programs
	@grep -qxF 'CMAKE_INSTALL_PREFIX:PATH=$(abspath $(PREFIX))' $(BUILD)/CMakeCache.txt || \
	      cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX))
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	DESTDIR=$(DESTDIR) scripts/install-tree install $(BUILD) $(abspath $(PREFIX))

uninstall:
	scripts/install-tree uninstall $(BUILD)

# The Debian package, built in $(PACKAGE_BUILD) for /usr, written to $(BUILD)/packages.
package:
	@scripts/install-deps package
	JOBS=$(JOBS) scripts/build-package $(PACKAGE_BUILD) $(BUILD)/packages

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD)
