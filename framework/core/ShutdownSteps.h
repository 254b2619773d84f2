#pragma once

// Work that services above the core need done when the framework shuts down, before the platform's
// own services go: the network client, for one, stops and joins its request threads before the
// network library is released. Registering a step twice keeps one; steps run in the reverse order
// of their registration and stay registered.
void AddShutdownStep(void (*step)());
void RunShutdownSteps();
