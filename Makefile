# A thin wrapper over CMake. The program is build/zenthoria-trails.
BUILD_DIR ?= build
CMAKE ?= cmake
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE_MAP ?= examples/sol-frontier.dat
PREFIX ?= /usr/local

# Checks for what the build and the tests need and, run as root, installs
# what is missing; otherwise it names the apt-get line to run, and fails.
# SETUP=true skips it on a machine set up by other means.
SETUP ?= bash tools/setup-machine.sh

.PHONY: all build run test bench clean install package

all: build

$(BUILD_DIR)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD_DIR)

build: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

# Builds the program alone (no test library needed) and starts it; the build's
# own output is kept in $(BUILD_DIR)/run-build.log and shown only on a failure,
# so that the tool's report is what the screen shows. The tool's status 255,
# its end on the break key (Ctrl-C), is an ordinary end of the run, not make's
# "Error 255"; any other failure fails. At a terminal the key interrupts make
# as well, which then ends quietly once the tool has; the shell between them
# ignores the key, so that it is there to hand the tool's status on (the tool
# sets its own handling of the key).
run:
	@$(SETUP) --program
	@test -f $(BUILD_DIR)/CMakeCache.txt || $(CMAKE) -S . -B $(BUILD_DIR) > /dev/null
	@test -x $(BUILD_DIR)/zenthoria-trails || echo "building $(BUILD_DIR)/zenthoria-trails ..."
	@$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target zenthoria-trails > $(BUILD_DIR)/run-build.log 2>&1 \
	  || { cat $(BUILD_DIR)/run-build.log; exit 1; }
	@trap '' INT; $(BUILD_DIR)/zenthoria-trails $(EXAMPLE_MAP) || { status=$$?; [ $$status = 255 ] || exit $$status; }

# Sets the machine up, configures again (so that what the set-up installed is
# found), builds everything and runs the whole suite.
test:
	@$(SETUP)
	$(CMAKE) -S . -B $(BUILD_DIR) -DZENTHORIA_TESTS=ON
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)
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
