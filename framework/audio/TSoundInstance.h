#pragma once

#include <memory>

class TSound;
class TSoundData;
class TSoundStream;

// The handle the game keeps for one play of a sound. Dropping it stops nothing.
class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
public:
    // Told, on the main thread, when the instance's stream has moved on from its sound.
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void SoundHandedOver(TSound* sound, TSoundInstance* instance) = 0;
    };

    TSoundInstance(std::shared_ptr<TSoundStream> stream, const std::shared_ptr<TSoundData>& data);

    const std::shared_ptr<TSoundStream>& GetStream() const { return stream_; }
    const std::weak_ptr<TSoundData>& GetData() const { return data_; }
    void SetCallback(std::shared_ptr<Callback> callback) { callback_ = std::move(callback); }

    // Clears the hand-over reference; true when it was still set.
    bool TakeHandOver();
    void NotifyCallback(TSound* sound);

private:
    std::shared_ptr<TSoundStream> stream_;
    std::weak_ptr<TSoundData> data_;
    std::weak_ptr<TSoundData> handOver_;
    std::shared_ptr<Callback> callback_;
};
