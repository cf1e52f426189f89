# `make` builds; `make run`, `make test` and the others first install what is
# missing of the package lists in scripts/packages/ that they need.
BUILD := build
# The same sources built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZED := build-asan
JOBS := $(shell nproc)
# Where `make install` puts the program and its desktop files; DESTDIR works too.
PREFIX := /usr/local

CONFIGURE := cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -S .
# $(BUILD) is hardened as Debian builds its packages, where dpkg-buildflags is
# found; CMakeLists.txt takes whatever flags it is given.
HARDENED = $(shell packaging/debian-flags) $(CONFIGURE)
# Turns the option $(1) on in $(BUILD), configuring it first if need be.
enable = grep -qsx '$(1):BOOL=ON' $(BUILD)/CMakeCache.txt || $(HARDENED) -B $(BUILD) -D$(1)=ON

.PHONY: all configure program run test test-here test-debian13 bench assets screenshots install uninstall package

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# A new tree builds the tests, as plain `make` and `make test` want.
configure:
	@test -f $(BUILD)/CMakeCache.txt || $(HARDENED) -B $(BUILD)

# What `make install` and `make package` build: a new tree holds the program
# alone, so that only the build's packages are needed; one that builds the
# tests already is left as it is.
program:
	scripts/install-deps build
	@test -f $(BUILD)/CMakeCache.txt || $(HARDENED) -B $(BUILD) -DNUPO_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# Builds as `make install` does, so that only the build's and the run's
# packages are needed.
run: program
	scripts/install-deps run
	@scripts/run-window $(BUILD)/bin/nupo

# The whole suite runs here; `make test-debian13` runs it in a Debian 13 root,
# where it does not pass whole yet (docs/testing.md).
test: test-here

# The whole suite runs in both trees; the plain tree's summary comes last.
test-here:
	scripts/install-deps build run assets test
	@$(call enable,NUPO_BUILD_TESTS)
	@$(MAKE) --no-print-directory all
	@test -f $(SANITIZED)/CMakeCache.txt || $(CONFIGURE) -B $(SANITIZED) -DNUPO_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/library_leaks.supp \
	    ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Debian 13 root, made from Debian's packages once and kept outside the
# tree (about 2.7 GB).
DEBIAN13_ROOT := /var/cache/nupo-debian13

# The same suite, both trees, in the Debian 13 root; its trees are
# build-debian13 and build-debian13-asan.
test-debian13:
	scripts/debian13-root $(DEBIAN13_ROOT) make --no-print-directory test-here JOBS=$(JOBS)

# Stripped, unless DEB_BUILD_OPTIONS holds nostrip; with what the installed
# program needs to start. What it installs and the
# folders it makes are noted in $(BUILD) for `make uninstall`, as CPack's
# install writes install_manifest.txt too.
install: program
	scripts/install-deps run
	NUPO_FOLDERS_NOTE=$(abspath $(BUILD))/uninstall-folders.txt \
	    cmake --install $(BUILD) --prefix $(PREFIX) $(if $(filter nostrip,$(DEB_BUILD_OPTIONS)),,--strip)
	cp $(BUILD)/install_manifest.txt $(BUILD)/uninstall-files.txt

# Takes away what the last `make install` put, and the folders it made.
uninstall:
	cmake -DFILES=$(BUILD)/uninstall-files.txt -DFOLDERS=$(BUILD)/uninstall-folders.txt -P packaging/uninstall.cmake

# The Debian package and its debug symbols, written into $(BUILD); dated by
# the changelog, or by SOURCE_DATE_EPOCH when that is set.
# CPack gives the archive's members the umask's modes.
package: program
	umask 022 && cmake --build $(BUILD) --target package

# The program against the floor window; about five minutes. RUNS=N for more runs.
bench:
	scripts/install-deps build run test bench
	@$(call enable,NUPO_BUILD_BENCH)
	@$(MAKE) --no-print-directory all
	scripts/desktop-session bench/run-bench $(BUILD)

# Bakes the picture sources in assets/ again; commit what changes. Built as
# `make install` does, the bake tool needs no test packages.
assets: program
	scripts/install-deps assets
	$(BUILD)/bin/bake --all assets assets

# Shoots the input and the result screen from the real window under Xvfb.
screenshots:
	scripts/install-deps build run test
	@$(MAKE) --no-print-directory all
	NUPO_SCREEN=2048x1600 scripts/desktop-session scripts/screenshots $(BUILD)/bin/nupo docs/screenshots
