# Drives the CMake presets; every target installs missing Debian packages first.
PRESET ?= default
BUILD_DIR = build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: all deps configure build run test test-asan bench fuzz format clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vantrel $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	@cmake --build --preset $(PRESET) --target vantrel_bench
	./$(BUILD_DIR)/vantrel_bench
	bench/boot.sh ./$(BUILD_DIR)/vantrel
	bench/setup_frame.sh ./$(BUILD_DIR)/vantrel
	bench/check_fleet.sh ./$(BUILD_DIR)/vantrel

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
