// The renderer belongs to the graphics layer, above this one, yet its life is part of the run:
// the runner makes it once the window and sound are up, and the platform ends it at shut-down,
// after the helper thread that reads its display has stopped and before the window it draws
// into is destroyed. The graphics layer hands over how to do both.
#pragma once

using RendererLifetimeStep = void (*)();

void SetRendererLifetime(RendererLifetimeStep create, RendererLifetimeStep destroy);
// Each does nothing when no renderer is linked into the program.
void CreateRenderer();
void DestroyRenderer();
