# Quick start on Debian 12:
#   make run      installs what is missing, builds the program alone, and starts it on the bundled data
#   make test     installs what the tests need too, builds everything with the tests, runs them
#   make package  the Debian package lumetra_<version>_<arch>.deb, in this folder
#   make format   applies clang-format to every C++ file of the repository
# Checks that CI runs too:
#   make format-check   clang-format over the tree, changing nothing
#   make test-sanitize  every test again, built with AddressSanitizer and UBSan
# Checks to run before a commit, which CI leaves out (each one more pass over the tree):
#   make tidy           clang-tidy with the checks of .clang-tidy, over the program, tools and benchmark
#   make fuzz           builds the fuzz targets with clang in build-fuzz and runs
#                       each for FUZZ_SECONDS (default 60)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CMAKE_ARGS ?=
# Built for /usr, where the Debian package installs it.
CONFIGURE = cmake -S . -G Ninja -DCMAKE_INSTALL_PREFIX=/usr
# Building and running the program; the fonts of the printed sheets; Qt's own
# texts in Italian; Qt's Wayland platform plugin.
RUN_PACKAGES = cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev \
               fonts-dejavu-core fonts-liberation qt6-translations-l10n qt6-wayland
# Making the Debian package: dpkg-shlibdeps, and file to find the executables.
PACKAGE_PACKAGES = dpkg-dev file
# The tests: GoogleTest; pdftotext to read a printed sheet back; the validators
# of the desktop files; man; an X server and its inspectors to start the
# installed program, with a window manager and xdotool to minimise its window
# and see a second start bring it back; Node.js to run the data's converter;
# a Wayland compositor (weston, headless); the Adwaita styles, dark and of
# high contrast; the accessibility bus and its Python client with a session
# bus, to read the windows as a screen reader does; and the package's own.
TEST_PACKAGES = libgtest-dev libgmock-dev poppler-utils desktop-file-utils appstream man-db xvfb \
                x11-utils openbox xdotool nodejs weston adwaita-qt6 at-spi2-core python3-pyatspi \
                dbus $(PACKAGE_PACKAGES)
CHECK_PACKAGES = clang-format clang-tidy
# SQLite to compare with; time for the start-up's peak memory.
BENCH_PACKAGES = libsqlite3-dev sqlite3 time valgrind
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES = cmake ninja-build clang libclang-rt-14-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
SOURCES = git ls-files '*.cpp' '*.h'

.PHONY: deps test-deps package-deps check-deps configure configure-tests build run test package \
        bench format format-check tidy test-sanitize fuzz clean

# Installs whichever of $(1) is missing.
define install
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install,$(RUN_PACKAGES))

test-deps:
	$(call install,$(RUN_PACKAGES) $(TEST_PACKAGES))

package-deps:
	$(call install,$(PACKAGE_PACKAGES))

check-deps:
	$(call install,$(CHECK_PACKAGES))

# Configures $(BUILD) once; the tests stay as they were.
configure: deps
	@[ -f $(BUILD)/build.ninja ] && [ -z "$(CMAKE_ARGS)" ] || $(CONFIGURE) -B $(BUILD) $(CMAKE_ARGS)

# Configures $(BUILD) with the tests.
configure-tests: test-deps
	@grep -qx 'LUMETRA_BUILD_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null && [ -z "$(CMAKE_ARGS)" ] \
	  || $(CONFIGURE) -B $(BUILD) -DLUMETRA_BUILD_TESTS=ON $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD)

run: configure
	cmake --build $(BUILD) --target program
	$(BUILD)/lumetra/lumetra

test: configure-tests
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j2

package: configure package-deps
	cmake --build $(BUILD)
	rm -f $(BUILD)/package/*.deb
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	cp $(BUILD)/package/*.deb .

# SQLite, which the keystroke benchmark compares the program with, is found
# once it is installed: the configuration runs again.
bench: configure
	$(call install,xvfb $(BENCH_PACKAGES))
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target program lumetra-bench lumetra-startup-bare lumetra-startup-window
	uptime
	$(BUILD)/bench/lumetra-bench
	bench/callgrind.sh $(BUILD)/bench/lumetra-bench
	bench/startup/startup.sh $(BUILD)/bench
	bench/cerca/cerca.sh $(BUILD)/lumetra

format: check-deps
	$(SOURCES) | xargs clang-format -i

format-check: check-deps
	$(SOURCES) | xargs clang-format --dry-run --Werror

tidy: configure check-deps
	run-clang-tidy -quiet -j $$(nproc) -p $(BUILD) "$$(pwd)/(src|tools|bench)/" > $(BUILD)/tidy.log 2>&1 \
	  || { grep -E '(warning|error):' $(BUILD)/tidy.log; exit 1; }

test-sanitize: test-deps
	@[ -f $(SANITIZE_BUILD)/build.ninja ] || $(CONFIGURE) -B $(SANITIZE_BUILD) \
	  -DLUMETRA_BUILD_TESTS=ON -DLUMETRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_ARGS)
	cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j2

# Every target the fuzz build made (tests/fuzz/CMakeLists.txt lists them)
# runs in turn. Each starts from its seeds in tests/fuzz/corpus and keeps what
# it finds in $(FUZZ_BUILD)/corpus; an input that breaks a target is saved in
# $(FUZZ_BUILD)/crashes and belongs, once fixed, in tests/fuzz/corpus.
fuzz:
	$(call install,$(FUZZ_PACKAGES))
	@[ -f $(FUZZ_BUILD)/build.ninja ] || \
	  cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLUMETRA_FUZZ=ON
	cmake --build $(FUZZ_BUILD)
	@mkdir -p $(FUZZ_BUILD)/crashes $(FUZZ_BUILD)/logs
	@for target in $(FUZZ_BUILD)/tests/fuzz/*_fuzz; do \
	  t=$${target##*/}; t=$${t%_fuzz}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  printf 'fuzz %-15s %s s: ' $$t $(FUZZ_SECONDS); \
	  if $$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	       -rss_limit_mb=2048 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- \
	       $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t >$(FUZZ_BUILD)/logs/$$t.log 2>&1; then \
	    grep -o 'Done [0-9]* runs' $(FUZZ_BUILD)/logs/$$t.log || echo done; \
	  else \
	    echo FAILED; tail -n 40 $(FUZZ_BUILD)/logs/$$t.log; exit 1; \
	  fi; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
