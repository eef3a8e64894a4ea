SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
PREFIX ?= /usr/local

.PHONY: setup build play test bench install package clean

setup:
	@scripts/setup

build: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

play: build
	scripts/play $(RELEASE)/ludo

# The sanitizer build runs every test; the devserver's own tests follow.
test: setup
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Asan
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 600
	cd devserver && npm test

bench: build
	scripts/bench $(RELEASE)

# Honours DESTDIR, as `make install` does elsewhere.
install: build
	cmake --install $(RELEASE) --prefix $(PREFIX)

# The Debian package, in build/release.
package: build
	cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf build
