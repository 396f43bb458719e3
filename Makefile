# `make run` and `make test` do the whole set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build run test test-sanitize bench format clean

all: build

deps:
	./scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/cellforge $(ARGS)

test: build
	ctest --preset release -j $(JOBS)

test-sanitize: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	./scripts/run-benchmarks build/release

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
