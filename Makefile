# The commands of the project. `make run` and `make test` work on a fresh Debian
# machine: `deps` installs the Debian packages that are missing.
PACKAGES := cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev \
            libespeak-ng-dev espeak-ng-data
ifneq ($(filter fuzz,$(MAKECMDGOALS)),)
PACKAGES += clang libclang-rt-14-dev
endif
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench fuzz install clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

build/build.ninja: | deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINGOTRAXER_TESTS=OFF

build: build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	./build/lingotraxer

build-test/build.ninja: | deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DLINGOTRAXER_SANITIZE=ON -DLINGOTRAXER_WERROR=ON

test: build-test/build.ninja
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --timeout 300

build-bench/build.ninja: | deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DLINGOTRAXER_TESTS=OFF -DLINGOTRAXER_BENCH=ON

bench: build-bench/build.ninja
	cmake --build build-bench -j $(JOBS)
	./build-bench/lingotraxer_bench

# New inputs go to build-fuzz/corpus; the committed seeds in fuzz/corpus are read too,
# and `make test` replays them (copy an input that found a fault there to keep it).
FUZZ_SECONDS ?= 60
build-fuzz/build.ninja: | deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DLINGOTRAXER_TESTS=OFF -DLINGOTRAXER_FUZZ=ON

fuzz: build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus/program build-fuzz/corpus/file_name build-fuzz/corpus/key_decoder
	./build-fuzz/program_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 build-fuzz/corpus/program fuzz/corpus/program
	./build-fuzz/file_name_fuzz -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus/file_name fuzz/corpus/file_name
	./build-fuzz/key_decoder_fuzz -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus/key_decoder fuzz/corpus/key_decoder

install: build
	cmake --install build --prefix $(PREFIX)

clean:
	rm -rf build build-test build-bench build-fuzz
