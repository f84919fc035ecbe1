# A thin front for the CMake presets. Every target first installs what is missing.
export CCACHE_SLOPPINESS = pch_defines,time_macros,include_file_mtime,include_file_ctime
.PHONY: run test bench build setup format check-format clean

run: build
	./build/release/deadacre $(ARGS)

build: setup
	@echo "make: building the game in build/release (the first build takes several minutes)"
	@cmake --preset release >/dev/null
	@cmake --build --preset release

test: setup
	@tools/check_layers.sh
	cmake --preset check >/dev/null
	cmake --build --preset check
	ctest --preset check

bench: build
	./build/release/deadacre-bench $(ARGS)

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
