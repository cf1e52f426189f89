# `make` builds; `make run` and `make test` first install what is missing.
BUILD := build
JOBS := $(shell nproc)

.PHONY: all deps configure run test assets screenshots

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	scripts/install-deps

run: deps
	@$(MAKE) --no-print-directory all
	@scripts/run-window $(BUILD)/bin/nupo

test: deps
	@$(MAKE) --no-print-directory all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Bakes the picture sources in assets/ again; commit what changes.
assets: deps configure
	cmake --build $(BUILD) --target bake -j $(JOBS)
	$(BUILD)/bin/bake --all assets assets

# Shoots the input and the result screen from the real window under Xvfb.
screenshots: deps
	@$(MAKE) --no-print-directory all
	scripts/desktop-session scripts/screenshots $(BUILD)/bin/nupo docs/screenshots
