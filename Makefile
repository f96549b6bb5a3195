# The project's commands. Every target installs what a fresh machine lacks first.
SHELL := /bin/bash
BUILD_DIR := build/shell
BENCH_DIR := build/bench
ASAN_DIR := build/asan
# A configure-only tree whose compile database clang-tidy reads; nothing is built in it.
TIDY_DIR := build/tidy
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup build build-web build-shell check check-web check-format check-tidy test test-shell test-web \
  test-under-load test-asan run demo bench clean FORCE

setup:
	@scripts/install-deps

build: setup build-web build-shell

# The web build is a file made from the web sources, so an unchanged interface is not built again.
# Besides the sources it reads the sign-in settings (environment or web/.env*), recorded by their
# hash in WEB_SETTINGS, which is rewritten only when they change.
WEB_BUILT := web/dist/index.html
WEB_SETTINGS := build/web-sign-in-settings.sha256
WEB_SOURCES := $(shell find web/src web/public -type f) web/index.html web/package.json web/package-lock.json \
  web/tsconfig.json web/vite.config.ts shell/third-party-libraries.txt $(wildcard web/.env*)

build-web: $(WEB_BUILT)

$(WEB_BUILT): $(WEB_SOURCES) $(WEB_SETTINGS) | setup
	cd web && npm run build
	@touch $@

$(WEB_SETTINGS): FORCE
	@mkdir -p $(@D)
	@env | grep '^VITE_ORVIA_SIGNIN_' | sort | sha256sum >$@.new; \
	  if cmp -s $@.new $@; then rm $@.new; else mv $@.new $@; fi

FORCE:

# The shell embeds the web build, so it comes after it. Configured once; later changes to the
# CMake files reconfigure inside the build, and CMAKE_FLAGS given again apply.
build-shell: build-web
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || [ -n "$(CMAKE_FLAGS)" ]; then \
	  echo "cmake -S shell -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)"; \
	  cmake -S shell -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null; fi
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Type check, lint and format of the web interface; format and clang-tidy (.clang-tidy) of the
# shell's C++ and the shell's layers (which folder of shell/src may include which); pyflakes over
# the Python tests, the scripts and the test equipment.
check: check-web check-format check-tidy

check-web: setup
	cd web && npm run check

check-format: setup
	find shell/src shell/bench shell/tools shell/tests \( -name '*.cc' -o -name '*.h' \) -print0 | sort -z | \
	  xargs -0 clang-format --dry-run --Werror
	scripts/check-shell-layers shell/src
	python3 -m unittest discover -s scripts -p '*_test.py'
	pyflakes3 shell/tests/integration testing scripts/check-shell-layers scripts/check_shell_layers_test.py \
	  scripts/clang-tidy-cached scripts/clang_tidy_cached_test.py scripts/bench-steps scripts/bench_steps_test.py

# clang-tidy reads the compile database of a configure-only tree and checks the sources of
# shell/src in parallel; a file that passed is checked again only when something clang-tidy reads
# for it changed (scripts/clang-tidy-cached).
check-tidy: setup
	cmake -S shell -B $(TIDY_DIR) -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	scripts/clang-tidy-cached $(TIDY_DIR) '/shell/src/' -j $(JOBS)

# The quick checks come first, so a style fault fails before the long build; clang-tidy, the
# longest check, then runs beside the build and the shell's tests, and the web tests follow.
test: setup
	$(MAKE) --no-print-directory check-web check-format
	$(MAKE) --no-print-directory -j2 check-tidy test-shell
	$(MAKE) --no-print-directory test-web

# Unit tests need no display; the integration tests run the real program in a desktop session.
test-shell: build-shell
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L unit
	scripts/desktop-session ctest --test-dir $(BUILD_DIR) --output-on-failure -L integration

test-web: build-web
	cd web && node scripts/bundle-size.mjs
	cd web && npm test
	cd web && npm run e2e

# `make test` beside a CPU load of twice as many workers as cores (stress-ng), as on a busy
# machine; reports the result and how long it took. Not part of `make test`.
test-under-load: setup
	scripts/test-under-load

# The shell's unit and integration tests on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; not part of `make test`. Leaks are not reported: the toolkit
# keeps what it allocates until the process ends. AddressSanitizer's reports are written to
# files (an integration test's program output is gone with its folder) and printed at the
# end; any report fails the run.
SANITIZER_REPORTS := $(CURDIR)/$(ASAN_DIR)/sanitizer-reports
test-asan: setup build-web
	cmake -S shell -B $(ASAN_DIR) -G Ninja -DORVIA_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_DIR) -j $(JOBS)
	rm -rf $(SANITIZER_REPORTS) && mkdir -p $(SANITIZER_REPORTS)
	export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:log_path=$(SANITIZER_REPORTS)/asan \
	  UBSAN_OPTIONS=print_stacktrace=1; \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -L unit && \
	  scripts/desktop-session ctest --test-dir $(ASAN_DIR) --output-on-failure -L integration; \
	  status=$$?; \
	  if [ -n "$$(ls -A $(SANITIZER_REPORTS))" ]; then cat $(SANITIZER_REPORTS)/*; exit 1; fi; \
	  exit $$status

run: build
	$(BUILD_DIR)/orvia

demo: setup build-web
	@echo "Open http://127.0.0.1:4173/?demo"
	cd web && npx vite preview --host 127.0.0.1 --strictPort --port 4173

# Every step runs whatever another one does; the last lines name the steps that failed.
bench: setup build-web
	scripts/bench-steps \
	  'cmake -S shell -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIA_BUILD_TESTS=OFF -DORVIA_BUILD_BENCH=ON >/dev/null && cmake --build $(BENCH_DIR) -j $(JOBS) --target orvia_bench orvia_startup_bench orvia_web_view_driver' \
	  'scripts/desktop-session $(BENCH_DIR)/orvia_bench' \
	  'scripts/desktop-session $(BENCH_DIR)/orvia_startup_bench' \
	  'cd web && node scripts/bundle-size.mjs' \
	  'cd web && node scripts/composer-bench.mjs' \
	  'cd web && node scripts/turns-bench.mjs' \
	  'cd web && node scripts/conversation-bench.mjs' \
	  'cd web && node scripts/rail-bench.mjs' \
	  'cd web && node scripts/views-bench.mjs' \
	  'cd web && node scripts/chat-switch-bench.mjs' \
	  'cd web && ../scripts/desktop-session node scripts/chat-switch-bench.mjs --webkit ../$(BENCH_DIR)/orvia_web_view_driver' \
	  'cd web && node scripts/chat-tree-bench.mjs' \
	  'cd web && ../scripts/desktop-session node scripts/chat-tree-bench.mjs --webkit ../$(BENCH_DIR)/orvia_web_view_driver' \
	  'cd web && node scripts/console-bench.mjs' \
	  'cd web && node scripts/debug-console-bench.mjs' \
	  'cd web && node scripts/demo-start-bench.mjs' \
	  'cd web && node scripts/markdown-bench.mjs' \
	  'cd web && ../scripts/desktop-session node scripts/markdown-bench.mjs --webkit ../$(BENCH_DIR)/orvia_web_view_driver' \
	  'cd web && node scripts/fold-bench.mjs' \
	  'cd web && npx vitest bench --run'

clean:
	rm -rf build web/dist
