#include "framework/core/RendererLifetime.h"

namespace {

// Plain pointers, set during static initialisation of the graphics layer: no order to depend on.
RendererLifetimeStep createStep = nullptr;
RendererLifetimeStep destroyStep = nullptr;

}  // namespace

void SetRendererLifetime(RendererLifetimeStep create, RendererLifetimeStep destroy) {
    createStep = create;
    destroyStep = destroy;
}

void CreateRenderer() {
    if (createStep) createStep();
}

void DestroyRenderer() {
    if (destroyStep) destroyStep();
}
