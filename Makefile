# The two commands of the README: `make test` and `make run`. `make build`
# only builds.
BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run sanitize fuzz clean

# Installs the packages, then checks that every program the build, the tests
# and the demo call comes from one of them.
deps:
	@scripts/install-deps
	@scripts/check-programs

configure:
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(BUILD_DIR) $(GENERATOR); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps
	@scripts/check-layers
	@$(MAKE) --no-print-directory build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The demo: the channel service and the phone interface pointed at it, or
# the tablet interface with IDIOM=tablet (OVL_ARGS passes more switches to
# ovl, e.g. OVL_ARGS="--headless --screenshot home.png").
IDIOM ?= phone
run: deps
	@$(MAKE) --no-print-directory build
	BUILD_DIR=$(BUILD_DIR) OVL_IDIOM=$(IDIOM) scripts/run-demo $(OVL_ARGS)

# Builds and runs every test under AddressSanitizer (SANITIZER=thread for
# ThreadSanitizer). The build-time data is made by the tools of $(BUILD_DIR),
# which it builds (only those) where they are not built yet.
SANITIZER ?= address
sanitize: deps
	cmake -S . -B $(BUILD_DIR)-$(SANITIZER) $(GENERATOR) -DOVL_SANITIZE=$(SANITIZER) -DCMAKE_BUILD_TYPE=Debug \
	  -DOVL_DATA_TOOLS_BUILD=$(abspath $(BUILD_DIR))
	cmake --build $(BUILD_DIR)-$(SANITIZER) -j $(JOBS)
	cd $(BUILD_DIR)-$(SANITIZER) && ctest --output-on-failure -j $(JOBS)

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default
# 600) under AddressSanitizer and UndefinedBehaviorSanitizer, FUZZ_JOBS (6) at once.
fuzz: deps
	FUZZ_BUILD_DIR=$(BUILD_DIR)-fuzz BUILD_JOBS=$(JOBS) scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-address $(BUILD_DIR)-thread $(BUILD_DIR)-fuzz
