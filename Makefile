# ZELKOR: `make run` builds and starts the program on a working copy of the
# delivered data (in work/); `make test` builds and runs every test.
BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
WORKDIR   ?= work
JOBS      ?= $(shell nproc)
PYTHON    ?= /usr/bin/python3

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

# The working directory (outside the build tree, so `make clean` keeps every
# well) is made from the delivered data on first use; on every run the
# delivered definitions and library rows are brought up to date there, keeping
# what the user changed. Only the program and the data it needs are built.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target zelkor sysdir_data zkvsync
	$(BUILD)/tools/zkvsync $(BUILD)/sysdir $(WORKDIR)
	cd $(WORKDIR) && $(abspath $(BUILD))/src/zelkor

# The benchmarks, then the peer scripts in bench/peers timing the same work on
# the same generated files with numpy, pandas and lxml, printed as ratios.
bench: build
	@scripts/install-deps bench
	mkdir -p $(BUILD)/bench-data
	ZELKOR_BENCH_DATA=$(abspath $(BUILD))/bench-data $(BUILD)/bench/zelkor_bench \
		--benchmark_out=$(BUILD)/bench-results.json --benchmark_out_format=json
	ZELKOR_BENCH_DATA=$(abspath $(BUILD))/bench-data QT_QPA_PLATFORM=offscreen $(BUILD)/bench/zelkor_bench_logs \
		--benchmark_out=$(BUILD)/bench-results-logs.json --benchmark_out_format=json
	$(PYTHON) bench/peers/compare.py $(BUILD)/bench-data $(BUILD)/bench-results.json $(BUILD)/bench-results-logs.json

# Every fuzz target, built by clang with the core instrumented, run in turn for
# FUZZ_SECONDS each on a corpus of its own seeded from tests/fuzz/corpus
# (FUZZ_TARGETS picks some). Needs clang and libFuzzer (Debian: clang,
# libclang-rt-14-dev); not part of `make test`.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= zkvpacket zkvdiff filter pathimport wellcode witsml logimport mdimport tabimport logcalc \
                plotfilter helpimport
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
