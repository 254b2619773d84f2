// The movie player control a movie host drives: chosen by its program id, it reports its version
// and takes a movie file, looping, stop and play, and text variables the movie reads.
//
// Linux has no such player: CreateMovieControl reports that no control can be made, so callers
// take their fall-backs (a splash shows its picture instead). Tests install a factory of their own
// to drive the host's other paths.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class MovieControl {
public:
    virtual ~MovieControl() = default;
    virtual int GetVersion() = 0;
    // Each false when the control refused the call.
    virtual bool SetMovie(const std::string& path) = 0;
    virtual bool SetLoop(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool Play() = 0;
    virtual bool IsPlaying() = 0;
    // Empty when the movie has no such variable or the call failed.
    virtual std::optional<std::string> GetVariable(const std::string& name) = 0;
    virtual bool SetVariable(const std::string& name, const std::string& value) = 0;
};

// Null, with the reason in error, when no control can be made for the program id.
std::unique_ptr<MovieControl> CreateMovieControl(const std::string& programId, std::string& error);

using MovieControlFactory = std::function<std::unique_ptr<MovieControl>(const std::string& programId)>;
// Replaces the system's controls (tests); an empty factory gives them back.
void SetMovieControlFactory(MovieControlFactory factory);

}  // namespace platform
