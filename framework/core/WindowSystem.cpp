#include "framework/core/WindowSystem.h"

namespace {

// A plain pointer, set during static initialisation of the window layer: no order to depend on.
WindowSystemFactory factory = nullptr;

}  // namespace

void SetWindowSystemFactory(WindowSystemFactory newFactory) { factory = newFactory; }

std::unique_ptr<WindowSystem> CreateWindowSystem() { return factory ? factory() : nullptr; }
