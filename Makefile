# Thin wrapper over CMake. `make run` starts Valdrune, `make test` runs every test, `make install`
# installs it (PREFIX=/usr/local, DESTDIR honoured).
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
DESTDIR    ?=
GENERATOR  := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
CMAKE      := $(or $(shell command -v cmake 2>/dev/null),$(error cmake not found: install it with  apt-get install -y cmake))

.PHONY: all build run install test asan-test monkey-long clean format

all: build

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The program keeps its files in the user's data folder ($VALDRUNE_HOME, else
# $XDG_DATA_HOME/valdrune, by default ~/.local/share/valdrune), seeded on its first start with the
# checkout's atlas, zones and world map. It starts in the build folder, which holds no atlas, so
# nothing lands in the source or build tree and `make clean` leaves the user's files alone.
run: build
	cd $(BUILD) && ./valdrune

# The binary in PREFIX/bin, its data in PREFIX/share/valdrune, the man page in PREFIX/share/man.
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix "$(PREFIX)" --strip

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

# Build output only. An earlier `make run` kept the user's files in build/run/: they are not
# deleted, and the user is told where they belong now.
clean:
	@if [ -n "$$(ls -A $(BUILD)/run 2>/dev/null)" ]; then \
	  echo "make clean: $(BUILD)/run/ holds your atlas, defaults or timetables from an earlier make run;"; \
	  echo "  move them to $${VALDRUNE_HOME:-$${XDG_DATA_HOME:-$$HOME/.local/share}/valdrune}/ (or delete the folder) first"; \
	  exit 1; fi
	rm -rf $(BUILD) $(ASAN_BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
