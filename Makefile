# A thin front for the CMake presets. Every target first installs what is missing.
export CCACHE_SLOPPINESS = pch_defines,time_macros,include_file_mtime,include_file_ctime
.PHONY: run test bench bench-rules build setup format check-format clean

# The game and its bench keep their heap on the kernel's big pages where it grants them on request:
# a crowd's objects spread over thousands of small pages, and a frame that walks them all waits on
# the address translations as much as on the caches. Growing the heap 16 MiB at a time lets whole
# big pages fit in each step.
BIG_PAGES = GLIBC_TUNABLES="$${GLIBC_TUNABLES:+$$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1:glibc.malloc.top_pad=16777216"

# Each target builds only the programs it runs: the game alone for `run`, the test programs (and the
# game and the play-test tool, which they start) for `test`, one benchmark program for each bench.
run: build
	$(BIG_PAGES) ./build/release/deadacre $(ARGS)

build: setup
	@echo "make: building the game in build/release (the first build takes several minutes)"
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target deadacre

test: setup
	@tools/check_layers.sh
	cmake --preset check >/dev/null
	cmake --build --preset check --target deadacre-tests
	ctest --preset check

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target deadacre-bench
	$(BIG_PAGES) ./build/release/deadacre-bench $(ARGS)

# The same simulation benchmarks (a fight's frames, a stage's building), linked without the view.
bench-rules: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target deadacre-bench-rules
	$(BIG_PAGES) ./build/release/deadacre-bench-rules $(ARGS)

setup:
	@tools/setup.sh

FORMATTED = $(shell git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'tools/*.h' 'tools/*.cpp')

format: setup
	@echo "clang-format-19 -i ($(words $(FORMATTED)) files)"
	@clang-format-19 -i $(FORMATTED)

check-format: setup
	@echo "clang-format-19 --dry-run --Werror ($(words $(FORMATTED)) files)"
	@clang-format-19 --dry-run --Werror $(FORMATTED)

clean:
	rm -rf build
