# Front door of the project: `make run` plays the game, `make test` builds and runs every test.
# Both install the Debian packages the build needs, but only when one is missing.

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
	clang libclang-rt-14-dev zlib1g-dev libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri libegl1 libegl-mesa0 \
	libpng-dev libcairo2-dev libjpeg62-turbo-dev libogg-dev libvorbis-dev libcurl4-openssl-dev xvfb xauth openbox \
	libfreetype-dev fonts-dejavu-core python3 python3-cryptography \
	dpkg-dev desktop-file-utils appstream

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PREFIX ?= /usr/local
JOBS := $(shell nproc)
GAME := build/release/bin/boutique

.PHONY: run test deps game release debug bench fuzz fuzz-run content fonts install package clean

run: game
	$(GAME)

# A failed test runs once more on its own at the end, so that its output closes the log, and a
# failure that only shows under load can be told from one that always shows. The run fails either way.
test: debug
	cd build/debug && { ctest --output-on-failure --timeout 600 -j$(JOBS) || \
		{ echo "=== the failed tests once more, one at a time ==="; \
		  ctest --rerun-failed --output-on-failure --timeout 600; exit 1; }; }

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

# The game's program and what it needs, nothing else: the first `make run` needs no tests,
# benchmarks or tools.
game: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j$(JOBS) --target boutique

# The game, its content, desktop entry, icons and metainfo under PREFIX, with DESTDIR (when given)
# before it; through sudo when that folder is not the user's to write.
install: game
	@target="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$target" ]; do target=$$(dirname "$$target"); done; \
	run=; [ -w "$$target" ] || run="$(SUDO)"; \
	$$run env DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# A Debian package of the game alone in build/release; its dependencies are read from the program's
# libraries by dpkg-shlibdeps.
package: game
	cd build/release && cpack -G DEB

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j$(JOBS)

debug: deps
	cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build build/debug -j$(JOBS)

# Benchmarks are timed programs built in Release; each prints its own figures.
bench: release
	@for b in build/release/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

# libFuzzer harnesses need clang; the seed corpora also run as ordinary tests in `make test`.
# `make fuzz` builds the whole tree with clang, harnesses included.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON
	cmake --build build/fuzz -j$(JOBS)

# Every harness beyond its seeds for FUZZ_SECONDS each, as many at once as there are cores; one
# line per harness, findings saved under build/fuzz/findings/.
FUZZ_SECONDS ?= 60
FUZZ_RSS_MB ?= 2048
FUZZ_TIMEOUT ?= 10
fuzz-run: fuzz
	FUZZ_RSS_MB=$(FUZZ_RSS_MB) FUZZ_TIMEOUT=$(FUZZ_TIMEOUT) tests/fuzz/run_harnesses.sh build/fuzz $(FUZZ_SECONDS) $(JOBS)

# The game's fonts are DejaVu converted by tools/mvec_from_ttf; the results are committed, and a
# test converts them again and compares.
DEJAVU := /usr/share/fonts/truetype/dejavu
CHARSET := tools/mvec_from_ttf/charset.txt
fonts: release
	build/release/bin/mvec_from_ttf $(DEJAVU)/DejaVuSans.ttf $(CHARSET) assets/fonts/default.mvec
	build/release/bin/mvec_from_ttf $(DEJAVU)/DejaVuSans-Bold.ttf $(CHARSET) assets/fonts/ui_font.mvec
	cp assets/fonts/default.mvec framework/graphics/BuiltInFont.mvec

# The generated pictures, sounds and shop files of assets/ (see tools/content/README.md); the build never
# writes there.
content: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j$(JOBS) --target artgen soundgen shopgen
	tools/content/make_content.sh build/release/bin assets

clean:
	rm -rf build
