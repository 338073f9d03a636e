# A thin wrapper over CMake. The program is build/zenthoria-trails.
BUILD_DIR ?= build
CMAKE ?= cmake
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE_MAP ?= examples/sol-frontier.dat
PREFIX ?= /usr/local

.PHONY: all build run test bench clean install package

all: build

$(BUILD_DIR)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD_DIR)

build: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/zenthoria-trails $(EXAMPLE_MAP)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Installs under $(PREFIX), staged below $(DESTDIR) when that is set.
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD_DIR) --prefix "$(PREFIX)"

# Builds the Debian package, $(BUILD_DIR)/zenthoria-trails_<version>_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
# Builds the benchmark programs (not part of `all`) and prints every figure.
bench: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target zenthoria-bench
	bash bench/run_all.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

include checking.mk
