# The whole set-up on a fresh machine: `make run` or `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run test bench windows run-windows install uninstall clean

deps:
	@./scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-demo $(BUILD)

test: build
	@./scripts/run-tests $(BUILD)

# The Windows programs, cross-built with MinGW-w64 into build-win/ (and their tests, which
# `make test` runs under Wine). Their pictures are drawn by the native build's bake_pictures.
windows: deps
	@JOBS=$(JOBS) ./scripts/configure-windows $(BUILD) build-win
	@cmake --build build-win -j $(JOBS)

# vodavav.exe under Wine, on a demo folder, with a Windows stand-in for the emulator.
run-windows: windows
	@./scripts/run-demo-windows build-win

bench: deps
	@./scripts/run-bench

# For the current user: the programs in ~/vodavav (or VODAVAV_DIR), the menu entry and the icon
# in the user's XDG data directory.
install: build
	@./scripts/install install $(BUILD)

uninstall:
	@./scripts/install uninstall

clean:
	rm -rf $(BUILD) build-*
