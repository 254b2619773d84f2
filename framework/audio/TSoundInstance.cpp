/*
 * Holds one play's stream and weak links to its data. The hand-over link can be taken only once,
 * so a second TakeHandOver returns false. The callback is told only when one has been set.
 */
#include "framework/audio/TSoundInstance.h"

#include "framework/audio/TSoundData.h"
#include "framework/audio/TSoundStream.h"

TSoundInstance::TSoundInstance(std::shared_ptr<TSoundStream> stream, const std::shared_ptr<TSoundData>& data)
    : stream_(std::move(stream)), data_(data), handOver_(data) {}

bool TSoundInstance::TakeHandOver() {
    const bool wasSet = !handOver_.expired();
    handOver_.reset();
    return wasSet;
}

void TSoundInstance::NotifyCallback(TSound* sound) {
    if (callback_) {
        callback_->SoundHandedOver(sound, this);
    }
}
