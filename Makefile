# Quick start on Debian 12:
#   make run    installs what is missing, builds, and starts Lumetra on the bundled data
#   make test   the same set-up, then every test
# Checks that CI runs too:
#   make format-check   clang-format over the tree, changing nothing
#   make tidy           clang-tidy with the checks of .clang-tidy
#   make test-sanitize  every test again, built with AddressSanitizer and UBSan
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CMAKE_ARGS ?=
PACKAGES = cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libqt6svg6 libgtest-dev \
           libgmock-dev fonts-dejavu-core
CHECK_PACKAGES = clang-format clang-tidy
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
SOURCES = git ls-files '*.cpp' '*.h'

.PHONY: deps check-deps configure build run test bench format-check tidy test-sanitize clean

# Installs whichever of $(1) is missing.
define install
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install,$(PACKAGES))

check-deps:
	$(call install,$(CHECK_PACKAGES))

configure: deps
	@[ -f $(BUILD)/build.ninja ] && [ -z "$(CMAKE_ARGS)" ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/lumetra/lumetra

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

bench: build
	cmake --build $(BUILD) --target lumetra-bench
	$(BUILD)/bench/lumetra-bench

format-check: check-deps
	$(SOURCES) | xargs clang-format --dry-run --Werror

tidy: configure check-deps
	run-clang-tidy -quiet -j $$(nproc) -p $(BUILD) "$$(pwd)/(src|tools|tests|bench)/" > $(BUILD)/tidy.log 2>&1 \
	  || { grep -E '(warning|error):' $(BUILD)/tidy.log; exit 1; }

test-sanitize: deps
	@[ -f $(SANITIZE_BUILD)/build.ninja ] || cmake -S . -B $(SANITIZE_BUILD) -G Ninja \
	  -DLUMETRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_ARGS)
	cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
