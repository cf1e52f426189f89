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
# found; CMakeLists.txt takes whatever flags it is given. Debian's flags
# carry the optimisation (-O0 under DEB_BUILD_OPTIONS=noopt, read when the
# tree is made), so that RelWithDebInfo adds only -DNDEBUG to them.
DEBIAN_FLAGS = $(shell packaging/debian-flags $(BUILD))
HARDENED = $(DEBIAN_FLAGS) $(CONFIGURE) $(if $(DEBIAN_FLAGS),-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-DNDEBUG)
# Turns the option $(1) on in $(BUILD), configuring it first if need be, with
# the settings $(2).
enable = grep -qsx '$(1):BOOL=ON' $(BUILD)/CMakeCache.txt || $(HARDENED) -B $(BUILD) -D$(1):BOOL=ON $(2)
# The tests, with the toolkit-free ones that GoogleTest runs, which a plain
# CMake build leaves out where GoogleTest is missing.
TESTS := -DBUILD_TESTING=ON -DCMAKE_REQUIRE_FIND_PACKAGE_GTest:BOOL=ON
# What `make install` put into each prefix, and the folders it made there.
INSTALLED = $(BUILD)/installed$(abspath $(DESTDIR)$(PREFIX))

.PHONY: all configure program run test test-here test-debian13 check format-check bench assets screenshots install uninstall package dist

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
	@test -f $(BUILD)/CMakeCache.txt || $(HARDENED) -B $(BUILD) -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

# Builds as `make install` does, so that only the build's and the run's
# packages are needed.
run: program
	scripts/install-deps run
	@scripts/run-window $(BUILD)/bin/nupo

# The whole suite runs here, then in the Debian 13 root (made first where
# there is none): `make test-here` and `make test-debian13` run either half.
test: test-here test-debian13

# The whole suite runs in both trees; the plain tree's summary comes last.
test-here:
	scripts/install-deps build run assets test
	@$(call enable,CMAKE_REQUIRE_FIND_PACKAGE_GTest,$(TESTS))
	@$(MAKE) --no-print-directory all
	@test -f $(SANITIZED)/CMakeCache.txt || $(CONFIGURE) -B $(SANITIZED) -DNUPO_SANITIZE=ON $(TESTS)
	cmake --build $(SANITIZED) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/library_leaks.supp \
	    ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The tests that need no display, apt, network or root, in seconds: what to
# run while changing the code. Installs nothing.
check:
	@$(call enable,CMAKE_REQUIRE_FIND_PACKAGE_GTest,$(TESTS))
	@$(MAKE) --no-print-directory all
	ctest --test-dir $(BUILD) -L offscreen --no-tests=error --output-on-failure -j $(JOBS)

# Every C++ line changed since the commit that wrote .clang-format is
# formatted as it says: the code before it is not all so, and stays as it
# is. Prints what clang-format would change (git clang-format 14 always
# ends with status 0); `git clang-format-14 BASE` changes it.
FORMAT_BASE = $(shell git log -1 --diff-filter=A --format=%H -- .clang-format)
format-check:
	scripts/install-deps format
	@test -n "$(FORMAT_BASE)" || { echo "No commit of this tree writes .clang-format" >&2; exit 1; }
	@changes=$$(git clang-format-14 --binary clang-format-14 --diff --extensions cpp,h $(FORMAT_BASE)) && \
	    printf '%s\n' "$$changes" && \
	    { ! printf '%s\n' "$$changes" | grep -q '^diff --git' || { echo "Not formatted as .clang-format says: see above" >&2; exit 1; }; }

# Where the Debian 13 root is made from Debian's packages once and kept,
# outside the tree (about 2.2 GB); DEBIAN13_ROOT=DIR for another place.
DEBIAN13_ROOT := /var/cache/nupo-debian13

# The same suite, both trees, in the Debian 13 root; its trees are
# build-debian13 and build-debian13-asan.
test-debian13:
	scripts/debian13-root $(DEBIAN13_ROOT) make --no-print-directory test-here JOBS=$(JOBS)

# Stripped, unless DEB_BUILD_OPTIONS holds nostrip; with what the installed
# program needs to start. What it installs into the prefix and the folders it
# makes there are noted in $(BUILD) for `make uninstall`, as CPack's install
# writes install_manifest.txt too; that manifest leaves DESTDIR out.
install: program
	scripts/install-deps run
	mkdir -p $(INSTALLED)
	NUPO_FOLDERS_NOTE=$(abspath $(INSTALLED))/folders.txt \
	    cmake --install $(BUILD) --prefix $(PREFIX) $(if $(filter nostrip,$(DEB_BUILD_OPTIONS)),,--strip)
	sed 's|^|$(abspath $(DESTDIR))|' $(BUILD)/install_manifest.txt >$(INSTALLED)/files.txt

# Takes away what `make install` put into PREFIX (and DESTDIR), and the
# folders it made there.
uninstall:
	cmake -DPREFIX=$(abspath $(DESTDIR)$(PREFIX)) -DRECORD=$(INSTALLED) -DRECORDS=$(BUILD)/installed \
	    -P packaging/uninstall.cmake

# The Debian package and its debug symbols, written into $(BUILD); dated by
# the changelog, or by SOURCE_DATE_EPOCH when that is set.
# CPack gives the archive's members the umask's modes.
package: program
	umask 022 && cmake --build $(BUILD) --target package

# The source release of the commit checked out, $(BUILD)/nupo-VERSION.tar.gz:
# the same bytes for the same commit.
dist:
	cmake -DOUTPUT=$(abspath $(BUILD)) -P packaging/dist.cmake

# The program against the floor window; about five minutes. RUNS=N for more runs.
# The program against the floor window; about ten minutes. RUNS=N for more runs.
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
