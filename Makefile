# ZELKOR: `make run` builds and starts the program on a working copy of the
# delivered data; `make test` builds and runs every test.
BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
WORKDIR   := $(BUILD)/work
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build test run bench clean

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

clean:
	rm -rf $(BUILD)
