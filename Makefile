# `make` builds; `make run` and `make test` first install what is missing.
BUILD := build
# The same sources built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZED := build-asan
JOBS := $(shell nproc)
# Where `make install` puts the program and its desktop files; DESTDIR works too.
PREFIX := /usr/local

.PHONY: all deps configure run test bench assets screenshots install package

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	scripts/install-deps build test bench

run: deps
	@$(MAKE) --no-print-directory all
	@scripts/run-window $(BUILD)/bin/nupo

# The whole suite runs in both trees; the plain tree's summary comes last.
test: deps
	@$(MAKE) --no-print-directory all
	@test -f $(SANITIZED)/CMakeCache.txt || cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUPO_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: deps
	@$(MAKE) --no-print-directory all
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, written into $(BUILD).
package: deps
	@$(MAKE) --no-print-directory all
	cmake --build $(BUILD) --target package

# The program against the floor window; about five minutes. RUNS=N for more runs.
bench: deps
	@$(MAKE) --no-print-directory all
	scripts/desktop-session bench/run-bench $(BUILD)

# Bakes the picture sources in assets/ again; commit what changes.
assets: deps configure
	cmake --build $(BUILD) --target bake -j $(JOBS)
	$(BUILD)/bin/bake --all assets assets

# Shoots the input and the result screen from the real window under Xvfb.
screenshots: deps
	@$(MAKE) --no-print-directory all
	scripts/desktop-session scripts/screenshots $(BUILD)/bin/nupo docs/screenshots
