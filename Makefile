# ZELKOR: `make run` builds and starts the program on a working copy of the
# delivered data; `make test` builds and runs every test.
BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
WORKDIR   := $(BUILD)/work
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build test run bench fuzz sanitize clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILDTYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# The working directory is made once from the delivered data; later runs keep
# what the user changed there.
run: build
	@if [ ! -f $(WORKDIR)/control.zkv ]; then \
		mkdir -p $(WORKDIR) && cp -r $(BUILD)/sysdir/. $(WORKDIR)/ && \
		echo "Working copy of the delivered data made in $(WORKDIR)"; \
	fi
	cd $(WORKDIR) && ../src/zelkor

bench: build
	$(BUILD)/bench/zelkor_bench

# Every fuzz target, built by clang with the core instrumented, run in turn for
# FUZZ_SECONDS each on a corpus of its own seeded from tests/fuzz/corpus
# (FUZZ_TARGETS picks some). Needs clang and libFuzzer (Debian: clang,
# libclang-rt-14-dev); not part of `make test`.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= zkvpacket zkvdiff filter pathimport wellcode
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKOR_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s" && \
		nice -n 10 $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
			-artifact_prefix=$(FUZZ_BUILD)/$$t- $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# The whole test suite under AddressSanitizer and UBSan.
SANITIZE_BUILD ?= build-asan
sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELKOR_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen nice -n 10 ctest --output-on-failure -j $(JOBS) --timeout 1200

clean:
	rm -rf $(BUILD)
