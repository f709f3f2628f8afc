# Quick start on Debian 12:
#   make run    installs what is missing, builds, and starts Lumetra on the bundled data
#   make test   the same set-up, then every test
BUILD ?= build
PACKAGES = cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libqt6svg6 libgtest-dev \
           libgmock-dev fonts-dejavu-core
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/lumetra/lumetra

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

bench: build
	cmake --build $(BUILD) --target lumetra-bench
	$(BUILD)/bench/lumetra-bench

clean:
	rm -rf $(BUILD)
