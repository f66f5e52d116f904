# Drives the CMake presets; every target installs the Debian packages it needs first.
# `make run` builds the program alone; `make test` turns the tests on in the same build folder.
PRESET ?= default
BUILD_DIR = build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: all deps configure configure-tests build run test test-asan device-check windows bench fuzz \
	package \
	format clean

all: build

deps:
	@scripts/deps.sh run test fuzz package device

configure:
	@scripts/deps.sh run
	@cmake --preset $(PRESET) >/dev/null

configure-tests:
	@scripts/deps.sh test
	@cmake --preset $(PRESET) -DVANTREL_TESTS=ON >/dev/null

# Whatever the build folder is configured for: the program, and the tests once `make test` ran.
build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target vantrel
	./$(BUILD_DIR)/vantrel $(ARGS)

test: configure-tests
	@cmake --build --preset $(PRESET) -j $(JOBS)
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@scripts/deps.sh test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The launcher cross-compiled as the device's toolchain takes it: C++03 on a 16-bit wchar_t over
# MinGW-w64's Windows headers, and its resources with windres, linked with the class framework
# and the device part for Windows into build-windows/Vantrel.exe (docs/windows.md).
device-check windows:
	@scripts/deps.sh device
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)

bench: configure-tests
	@cmake --build --preset $(PRESET) -j $(JOBS) --target vantrel vantrel_bench
	bench/report.sh --docs README.md --docs docs/performance.md ./$(BUILD_DIR)/vantrel_bench ./$(BUILD_DIR)/vantrel

fuzz:
	@scripts/deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# A .deb of the program, its modules, the bundled panels, the manual page, the bash completion
# and the copyright file, in build/.
package: configure
	@scripts/deps.sh package
	@cmake --build --preset $(PRESET) -j $(JOBS) --target vantrel
	@cpack --preset $(PRESET)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz build-windows
