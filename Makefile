# Thin wrapper over CMake. `make run` starts Valdrune in build/run/, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR  := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
CMAKE      := $(or $(shell command -v cmake 2>/dev/null),$(error cmake not found: install it with  apt-get install -y cmake))

.PHONY: all build run test asan-test monkey-long clean format

all: build

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The program writes its files into the current folder, so it runs in build/run/, seeded once with
# the shipped atlas and world map; nothing lands in the source tree. The zones come only with the
# atlas they were made for, never beside an atlas the user already has.
run: build
	@mkdir -p $(BUILD)/run
	@if [ ! -e $(BUILD)/run/DATA.VLD ] && [ -e data/DATA.VLD ]; then \
	  cp data/DATA.VLD $(BUILD)/run/DATA.VLD; \
	  [ ! -e data/ZONES.VLD ] || [ -e $(BUILD)/run/ZONES.VLD ] || cp data/ZONES.VLD $(BUILD)/run/ZONES.VLD; fi
	@[ -e $(BUILD)/run/worldmap.vld ] || [ ! -e data/worldmap.vld ] || cp data/worldmap.vld $(BUILD)/run/worldmap.vld
	cd $(BUILD)/run && ../valdrune

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVALDRUNE_SANITIZE=ON -DVALDRUNE_BENCH=OFF

asan-test: $(ASAN_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

# The long monkey run in the sanitizer build: KEYS keys of a random stream from SEED, half from
# the shipped atlas and half from an empty folder. KEYS=20000000 SEED=7 make monkey-long
KEYS ?= 10000000
SEED ?= 1
monkey-long: $(ASAN_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS) --target valdrune_monkey
	KEYS=$(KEYS) SEED=$(SEED) $(ASAN_BUILD)/tests/monkey/valdrune_monkey

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
