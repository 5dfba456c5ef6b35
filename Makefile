# Zorvane: `make run` plays the game (`make run ARGS=--no-sound` passes it
# options), `make test` runs every test.
# Both install what the machine lacks first.

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: all deps run test asan bench fuzz clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps.sh

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/Makefile: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_BENCH=OFF

$(FUZZ)/Makefile: | deps
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF -DZV_EXAMPLES=OFF

# Only the game: the tests, benchmarks and examples are built by `make test`.
run: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target zorvane-game
	./$(BUILD)/zorvane-game $(ARGS)

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps $(ASAN)/Makefile
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

bench: deps all
	scripts/run-benchmarks.sh $(BUILD)

fuzz: deps $(FUZZ)/Makefile
	cmake --build $(FUZZ) -j $(JOBS)
	scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The engine (headers, library, CMake package, pkg-config file, font) and
# the game with its launcher, under PREFIX.
install: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target zv_install_targets
	cmake --install $(BUILD) --prefix $(PREFIX)

.PHONY: install

# The API reference from the engine's public headers (those under detail/
# folders, and the internals cmake/ZorvaneHeaders.cmake names, left out), in
# $(BUILD)/docs/html/. Fails on any Doxygen warning.
docs:
	@scripts/install-deps.sh docs
	mkdir -p $(BUILD)/docs
	(cat Doxyfile; cmake -DZV_PRINT=doxygen -P cmake/ZorvaneHeaders.cmake; \
	  echo "OUTPUT_DIRECTORY = $(BUILD)/docs") | doxygen -
	@echo "API reference: $(BUILD)/docs/html/index.html"

.PHONY: docs

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
