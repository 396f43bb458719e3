# `make run` and `make test` do the whole set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build install run test test-sanitize test-fuzz test-long test-web web-figures soak balance bench format clean web serve-web

all: build

deps:
	./scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Installs the game like any Linux game: bin/, share/cellforge, the menu entry and icons.
PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix $(PREFIX)

run: build
	./build/release/cellforge $(ARGS)

test: build
	ctest --preset release -j $(JOBS)

test-sanitize: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Clang's libFuzzer over the parsers of outside files; FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 45
test-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

# Every target at once for FUZZ_LONG_SECONDS each (15 minutes); CI keeps the short run above.
FUZZ_LONG_SECONDS ?= 900
test-fuzz-long: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./scripts/run-fuzz build/fuzz $(FUZZ_LONG_SECONDS) --parallel

# The full forms of the tests a plain run shortens (label `long`; the presets leave it out).
test-long: build
	ctest --test-dir build/release -L '^long$$' --output-on-failure

# The bot's soak: five minutes, and two hours on each of seeds 1 to 3, of game time at the
# fastest speed.
soak: build
	ctest --test-dir build/release -L soak --output-on-failure

# The difficulty curve: both bots over location indices 0-30 with seeds 1-10, a table with the
# targets met or not and a plot in build/balance (tools/balance --help for its options).
balance: build
	./tools/balance build/balance

# The browser build on a phone in headless Chromium (label `web`): installs Chromium, Node and the
# test's npm package, builds the page (`make web`) and the desktop game the page is compared with.
test-web: build web
	./scripts/web-test-deps
	cmake --preset release
	ctest --preset release -L '^web$$'

# What a phone downloads, the time to the first frame and frame times with 150 enemies, in
# build/web-test/figures.json.
web-figures: web
	./scripts/web-test-deps
	node tests/web/figures.js

bench: build
	./scripts/run-benchmarks build/release

# The game in the browser: build/web/cellforge.html with its .js, .wasm and .data. The libraries
# are compiled for the browser once, from Debian's sources, into WEB_DEPS (a folder outside the
# tree outlives `make clean` and fresh clones).
WEB_DEPS ?= build/web-deps
web:
	JOBS=$(JOBS) ./scripts/web-deps $(WEB_DEPS)
	cmake --preset web -DCELLFORGE_WEB_SYSROOT=$(abspath $(WEB_DEPS))/sysroot
	cmake --build --preset web -j $(JOBS)

# Serves build/web on http://localhost:8080; WEB_BIND=0.0.0.0 lets a phone on the same network in.
WEB_BIND ?= 127.0.0.1
WEB_PORT ?= 8080
serve-web: web
	./scripts/serve-web build/web --bind $(WEB_BIND) --port $(WEB_PORT)

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
