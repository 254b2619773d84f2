/*
 * Keeps one process-wide factory, empty until one is installed, and makes every control through
 * it.
 */
#include "platform/movie/MovieControl.h"

#include <utility>

namespace platform {

namespace {

MovieControlFactory& Factory() {
    static MovieControlFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<MovieControl> CreateMovieControl(const std::string& programId, std::string& error) {
    if (Factory()) {
        std::unique_ptr<MovieControl> control = Factory()(programId);
        // A factory that yields null still fills in a reason.
        if (!control) error = "the installed factory made no control for " + programId;
        return control;
    }
    error = "no movie player is available on this system for " + programId;
    return nullptr;
}

// Moving in an empty function makes later creations fail again.
void SetMovieControlFactory(MovieControlFactory factory) { Factory() = std::move(factory); }

}  // namespace platform
