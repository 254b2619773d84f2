// A sound manager over the null device with a hand-driven clock, so that service passes and
// cursors move only when a test says so.
#pragma once

#include "framework/audio/TMemSpooler.h"
#include "framework/audio/TSoundData.h"
#include "framework/audio/TSoundManager.h"
#include "framework/audio/TSoundStream.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/os/Clock.h"
#include "tests/framework/audio/OggFixture.h"

#include <cmath>
#include <memory>
#include <vector>

struct AudioRig {
    explicit AudioRig(bool withDevice = true) {
        if (withDevice) {
            auto nullDevice = std::make_unique<platform::audio::NullAudioDevice>();
            device = nullDevice.get();
            manager->Init(std::move(nullDevice));
        } else {
            manager->Init(nullptr);
        }
    }

    // Moves the clock on under the sound lock, so the sound thread never sees half a step.
    void advance(std::uint32_t ms) {
        TSoundLock lock(manager.get());
        clock.Advance(ms);
    }

    // One service pass by the main thread, forced by moving the clock past the interval.
    void servicePass() {
        TSoundLock lock(manager.get());
        clock.Advance(501);
        manager->Update(false);
    }

    std::vector<std::int16_t> render(double seconds) {
        return device->Render(static_cast<int>(std::lround(seconds * platform::audio::kOutputRate)));
    }

    os::FakeClock clock{1000};
    std::unique_ptr<TSoundManager> manager = std::make_unique<TSoundManager>();
    platform::audio::NullAudioDevice* device = nullptr;
};

inline std::shared_ptr<TSoundData> openTone(double seconds, int channels, int rate, double amplitude = 0.5) {
    auto data = std::make_shared<TSoundData>();
    data->OpenBytes(oggfixture::tone(seconds, channels, rate, 441.0, amplitude));
    return data;
}

// A stream over the data with a 2-second buffer, as a play of a sound makes it.
inline std::shared_ptr<TSoundStream> startStream(const std::shared_ptr<TSoundData>& data, bool loop, bool oneShot,
                                                 int group = 1000) {
    auto stream = TSoundStream::Create(std::make_unique<TMemSpooler>(data), loop, group, data);
    stream->CreateBuffer(data->GetSamplesPerSecond(), data->GetChannels(), 16, 2.0f);
    stream->Play(oneShot);
    return stream;
}

inline double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

#include "framework/core/FileFunctions.h"

// Publishes bytes under a logical file name for as long as it lives.
class RegisteredFile {
public:
    RegisteredFile(const char* name, std::vector<std::uint8_t> bytes) : name_(name), bytes_(std::move(bytes)) {
        RegisterMemoryFile(name_, bytes_.data(), static_cast<unsigned>(bytes_.size()));
    }
    ~RegisteredFile() { RegisterMemoryFile(name_, nullptr, 0); }
    RegisteredFile(const RegisteredFile&) = delete;
    RegisteredFile& operator=(const RegisteredFile&) = delete;

private:
    TString name_;
    std::vector<std::uint8_t> bytes_;
};

#include "framework/core/DebugLog.h"
#include "platform/os/TemporaryFolder.h"

#include <fstream>
#include <sstream>
#include <string>

// The debug log of one test, in a scratch folder.
class CapturedLog {
public:
    CapturedLog() { InitDebugLog(folder_.Path().c_str()); }
    ~CapturedLog() { InitDebugLog(nullptr); }
    std::string Text() const {
        std::ifstream in(GetDebugLogPath().CStr());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    os::TemporaryFolder folder_;
};
