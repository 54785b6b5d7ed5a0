# Thin wrapper over CMake. `make run` starts Valdrune, `make test` runs every test, `make install`
# installs it (PREFIX=/usr/local, DESTDIR honoured). They first install the Debian packages they
# need that are missing (tools/packages/).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
DESTDIR    ?=
CMAKE      ?= cmake
# Looked up when a recipe runs, so a ninja installed a moment before is used.
GENERATOR   = $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
PACKAGES   := tools/packages/install

# CMake builds in parallel itself; the steps here (install, configure, build, run) go in order.
.NOTPARALLEL:
.PHONY: all build run install uninstall test asan-test bench fuzz-check fuzz-merge monkey-long clean format

all: build

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build:
	@$(PACKAGES) build
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The program keeps its files in the user's data folder ($VALDRUNE_HOME, else
# $XDG_DATA_HOME/valdrune, by default ~/.local/share/valdrune), seeded on its first start with the
# checkout's atlas, zones and world map. It starts in the build folder, which holds no atlas, so
# nothing lands in the source or build tree and `make clean` leaves the user's files alone. Only the
# program is built.
run:
	@$(PACKAGES) build
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target valdrune
	cd $(BUILD) && ./valdrune

# The binary in PREFIX/bin, its data in PREFIX/share/valdrune, the man page in PREFIX/share/man,
# the shell completions in PREFIX/share/{bash-completion/completions,zsh/site-functions,
# fish/vendor_completions.d}.
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix "$(PREFIX)" --strip

# Removes exactly the files `make install` puts there with the same PREFIX and DESTDIR: the build's
# install is staged in a scratch folder to list them. Then the folders that are Valdrune's own
# (share/valdrune, share/doc/valdrune) go when they are empty, and under a DESTDIR every folder the
# install made that is left empty, so a staging folder is as it was; the users' data folders are
# never touched.
uninstall:
	@[ -f $(BUILD)/cmake_install.cmake ] || { echo "make uninstall: no build in $(BUILD)/ to list the installed files (run make first)"; exit 1; }
	@set -e; stage=$$(mktemp -d); trap 'rm -rf "$$stage"' EXIT; \
	DESTDIR="$$stage" $(CMAKE) --install $(BUILD) --prefix "$(PREFIX)" >/dev/null; \
	cd "$$stage/$(PREFIX)"; \
	find . ! -type d | sort | while read -r f; do \
	  target="$(DESTDIR)$(PREFIX)/$${f#./}"; \
	  if [ -e "$$target" ] || [ -L "$$target" ]; then rm -f "$$target"; echo "removed $$target"; fi; \
	done; \
	if [ -n "$(DESTDIR)" ]; then dirs=$$(find . -mindepth 1 -type d | sort -r); \
	else dirs="./share/valdrune ./share/doc/valdrune"; fi; \
	for d in $$dirs; do \
	  rmdir "$(DESTDIR)$(PREFIX)/$${d#./}" 2>/dev/null && echo "removed $(DESTDIR)$(PREFIX)/$${d#./}/" || true; \
	done

# A build first configured without GoogleTest (make run on a fresh machine) gets its tests here.
test:
	@$(PACKAGES) build test
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	@grep -qx 'VALDRUNE_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || $(CMAKE) -S . -B $(BUILD) -DVALDRUNE_TESTS=ON
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory ctest-in CTEST_DIR=$(BUILD)

# ctest in CTEST_DIR, then the tests it skipped with their reasons, then ctest's own last line
# again, so that the run still ends with its count.
CTEST_DIR ?= $(BUILD)
.PHONY: ctest-in
ctest-in:
	@cd $(CTEST_DIR) && mkdir -p Testing && rm -f Testing/junit.xml && \
	{ ctest --output-on-failure -j $(JOBS) --output-junit "$$PWD/Testing/junit.xml"; echo $$? >Testing/ctest.status; } | \
	  tee Testing/ctest.out; \
	status=$$(cat Testing/ctest.status); \
	skipped=$$([ -f Testing/junit.xml ] && command -v python3 >/dev/null && python3 $(CURDIR)/tools/skipped_tests.py Testing/junit.xml); \
	if [ -n "$$skipped" ]; then \
	  printf '%s\n\n' "$$skipped"; \
	  grep -E '^[0-9]+% tests passed' Testing/ctest.out || true; \
	fi; \
	exit $$status

# The sanitizer build runs every test, the walk-throughs of its own binary included.
$(ASAN_BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVALDRUNE_SANITIZE=ON \
	  -DVALDRUNE_TESTS=ON -DVALDRUNE_BENCH=OFF

asan-test:
	@$(PACKAGES) build test
	@$(MAKE) --no-print-directory $(ASAN_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory ctest-in CTEST_DIR=$(ASAN_BUILD)

# Benchmarks of the real code paths (Google Benchmark), built only here unless it is installed.
# BENCH_ARGS go to every benchmark, e.g. BENCH_ARGS=--benchmark_filter=Day
BENCH_ARGS ?=
bench:
	@$(PACKAGES) build bench
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	@grep -qx 'VALDRUNE_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || $(CMAKE) -S . -B $(BUILD) -DVALDRUNE_BENCH=ON
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	@set -e; for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b $(BENCH_ARGS); done

# Each libFuzzer target for FUZZ_SECONDS on its checked-in corpus (new inputs go to
# $(FUZZ_BUILD)/grown/, never into the tree); a crash, leak, hang or sanitizer report fails.
FUZZ_SECONDS ?= 20
FUZZ_TARGETS := $(patsubst tests/fuzz/fuzz_%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
$(FUZZ_BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DVALDRUNE_FUZZ=ON -DVALDRUNE_SANITIZE=ON -DVALDRUNE_TESTS=ON -DVALDRUNE_BENCH=OFF

fuzz-check:
	@$(PACKAGES) build test ci
	@$(MAKE) --no-print-directory $(FUZZ_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/grown/$$t $(FUZZ_BUILD)/crashes; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s on tests/fuzz/corpus/$$t"; \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- \
	    $(FUZZ_BUILD)/grown/$$t tests/fuzz/corpus/$$t 2>$(FUZZ_BUILD)/fuzz_$$t.log || \
	    { tail -n 60 $(FUZZ_BUILD)/fuzz_$$t.log; echo "fuzz_$$t failed: input in $(FUZZ_BUILD)/crashes/"; exit 1; }; \
	  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::new_units_added)' $(FUZZ_BUILD)/fuzz_$$t.log || true; \
	done

# After a longer fuzz-check (FUZZ_SECONDS=600 make fuzz-check): adds to tests/fuzz/corpus/ only
# the grown inputs that reach code (edges, not hit counts) the corpus does not reach yet.
fuzz-merge:
	@set -e; for t in $(FUZZ_TARGETS); do \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -merge=1 -use_counters=0 tests/fuzz/corpus/$$t $(FUZZ_BUILD)/grown/$$t \
	    2>$(FUZZ_BUILD)/merge_$$t.log || { tail -n 30 $(FUZZ_BUILD)/merge_$$t.log; exit 1; }; \
	  echo "fuzz_$$t: $$(grep -E '^MERGE-OUTER: [0-9]+ new files' $(FUZZ_BUILD)/merge_$$t.log)"; \
	done

# The long monkey run in the sanitizer build: KEYS keys of a random stream from SEED, half from
# the shipped atlas and half from an empty folder. KEYS=20000000 SEED=7 make monkey-long
KEYS ?= 10000000
SEED ?= 1
monkey-long:
	@$(PACKAGES) build test
	@$(MAKE) --no-print-directory $(ASAN_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS) --target valdrune_monkey
	KEYS=$(KEYS) VALDRUNE_SEED=$(SEED) $(ASAN_BUILD)/tests/monkey/valdrune_monkey

# Build output only. An earlier `make run` kept the user's files in build/run/: they are not
# deleted, and the user is told where they belong now.
clean:
	@if [ -n "$$(ls -A $(BUILD)/run 2>/dev/null)" ]; then \
	  echo "make clean: $(BUILD)/run/ holds your atlas, defaults or timetables from an earlier make run;"; \
	  echo "  move them to $${VALDRUNE_HOME:-$${XDG_DATA_HOME:-$$HOME/.local/share}/valdrune}/ (or delete the folder) first"; \
	  exit 1; fi
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
