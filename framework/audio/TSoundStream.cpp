/*
 * Drives one playing sound. Create registers the stream with the manager, and CreateBuffer sizes a
 * device buffer split into two halves and fills the first half. Service, run under the sound lock,
 * refills whichever half the play cursor has left, reading from the spooler and switching to a
 * queued spooler within the same half. Once a source ends, drainBytes_ counts down the sound still
 * in the buffer before the stream finishes; a one-shot buffer finishes when its play cursor
 * reaches the write cursor. Without a device buffer, the stream's clock stands in for playback,
 * and the stream finishes when the clock passes the spooler's length.
 */
#include "framework/audio/TSoundStream.h"

#include "framework/audio/TSoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kMinBufferBytes = 4;
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

}  // namespace

std::shared_ptr<TSoundStream> TSoundStream::Create(std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                                                   std::weak_ptr<TStreamNotify> listener) {
    std::shared_ptr<TSoundStream> stream(new TSoundStream(std::move(spooler), loop, group, std::move(listener)));
    if (TSoundManager* manager = TSoundManager::Instance()) {
        manager->AddStream(stream);
    }
    return stream;
}

TSoundStream::TSoundStream(std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                           std::weak_ptr<TStreamNotify> listener)
    : spooler_(std::move(spooler)), nextListener_(std::move(listener)), group_(group), loop_(loop) {}

TSoundStream::~TSoundStream() {
    if (buffer_) {
        buffer_->Stop();
    }
}

std::uint32_t TSoundStream::BufferBytesFor(std::uint32_t bytesPerSecond, float seconds) {
    // Rounds to the nearest byte. For example, 44100 Hz stereo 16-bit is 176400 bytes per second,
    // so 0.5 s gives 88200.5, which truncates to 88200.
    const double exact = static_cast<double>(bytesPerSecond) * seconds + 0.5;
    if (!(exact < kMaxBufferBytes)) {  // also catches NaN
        return kMaxBufferBytes;
    }
    std::uint32_t bytes = exact > 0 ? static_cast<std::uint32_t>(exact) : 0;
    // Raises the size to a multiple of 8, so each half is a multiple of 4 bytes: 88200 already is
    // one, and 88201 would become 88208.
    bytes = (bytes + 7) & ~std::uint32_t{7};
    // Zero or negative seconds give 0 bytes, which the clamp raises to 4.
    return std::clamp(bytes, kMinBufferBytes, kMaxBufferBytes);
}

std::int32_t TSoundStream::AttenuationFor(float volume) {
    // Volumes are often computed (sliders, fades): one that is not a finite number is silence.
    if (volume == 0.0f || !std::isfinite(volume)) {
        return platform::audio::SoundBuffer::kVolumeMin;
    }
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // Linear from 0 at full volume down to -5000: 0.5 gives -2500 (-25 dB). A negative volume
    // clamps to 0 and gives -5000, while exactly 0 gives kVolumeMin.
    return static_cast<std::int32_t>(-5000.0f * (1.0f - clamped));
}

TSoundStream::Region TSoundStream::ChooseHalf(bool initialFill, std::uint32_t play, std::uint32_t write,
                                              std::uint32_t half) {
    if (initialFill) {
        return kFirstHalf;
    }
    // With a 1000-byte buffer (half 500): write 200 gives kSecondHalf; write 700 with play 600
    // gives kFirstHalf; write 700 with play 450 gives kNone.
    if (write < half) {
        return kSecondHalf;
    }
    return play > half ? kFirstHalf : kNone;
}

void TSoundStream::CreateBuffer(int samplesPerSecond, int channels, int bitsPerSample, float seconds) {
    TSoundManager* manager = TSoundManager::Instance();
    // Without an initialised manager the stream stays bufferless and is driven by its clock in
    // ServiceWithoutBuffer.
    if (!manager || !manager->IsInitialised()) {
        return;
    }
    TSoundLock lock(manager);
    const platform::audio::PcmFormat format{channels, samplesPerSecond, bitsPerSample};
    bufferBytes_ = BufferBytesFor(format.BytesPerSecond(), seconds);
    // The real length after rounding; a format with zero bytes per second gives 0 instead of
    // dividing by zero.
    bufferSeconds_ = format.BytesPerSecond() ? static_cast<float>(bufferBytes_) / format.BytesPerSecond() : 0.0f;
    buffer_ = manager->CreateBuffer(format, bufferBytes_);
    if (!buffer_) {
        return;
    }
    // Positions at the start, the middle and on stop; nothing waits on them, refills poll.
    const std::uint32_t positions[] = {0, bufferBytes_ / 2};
    buffer_->SetNotificationPositions(positions);
    // The drain count starts at a whole buffer. After the source ends, each new region subtracts a
    // half, so two more refills play out what is buffered before Finish.
    drainBytes_ = static_cast<std::int32_t>(bufferBytes_);
    sourceEnded_ = false;
    started_ = true;
    // initialFill forces kFirstHalf whatever the cursors report, so the first half is written
    // before playback starts.
    Service(true);
}

void TSoundStream::Play(bool oneShot) {
    TSoundManager* manager = TSoundManager::Instance();
    TSoundLock lock(manager);
    // The flag is only ever set here, never cleared, so SetPaused's Play(oneShot_) resumes a
    // one-shot stream as one-shot.
    if (oneShot) {
        oneShot_ = true;
    }
    if (buffer_ && manager) {
        SetVolume(manager->GetGroupVolume(group_));
        if (manager->IsEnabled()) {
            buffer_->Play(!oneShot_);
        } else {
            // With sound disabled the stream is marked paused and suspended instead of started, so
            // a later SetSuspended(false) starts it.
            paused_ = true;
            suspended_ = true;
        }
    }
    // ServiceWithoutBuffer compares this clock with the spooler's length.
    clock_.Reset();
    clock_.Start();
}

void TSoundStream::SetPaused(bool paused) {
    TSoundLock lock(TSoundManager::Instance());
    // Without a buffer only the clock pauses, which halts a silent stream's progress.
    if (!buffer_) {
        if (paused) {
            clock_.Pause();
        } else {
            clock_.Start();
        }
        return;
    }
    if (paused) {
        paused_ = true;
        buffer_->Stop();
        // A direct pause clears suspended_, so SetSuspended(false) will not undo it;
        // SetSuspended(true) sets the flag again after this call.
        suspended_ = false;
        clock_.Pause();
    } else {
        paused_ = false;
        // A finished stream stays finished: playing its buffer again would repeat stale sound.
        if (finished_) {
            return;
        }
        Play(oneShot_);
        clock_.Start();
    }
}

void TSoundStream::SetSuspended(bool suspended) {
    TSoundLock lock(TSoundManager::Instance());
    if (suspended) {
        // A stream already paused is left unmarked, so leaving suspension does not unpause it.
        if (!paused_) {
            SetPaused(true);
            suspended_ = true;
        }
    } else if (suspended_) {
        SetPaused(false);
        suspended_ = false;
    }
}

void TSoundStream::SetVolume(float volume) {
    TSoundLock lock(TSoundManager::Instance());
    const std::int32_t attenuation = AttenuationFor(volume);
    if (buffer_) {
        if (buffer_->GetStatus() & platform::audio::SoundBuffer::kStatusBufferLost) {
            buffer_->Restore();
        }
        buffer_->SetVolume(attenuation);
    }
}

void TSoundStream::Stop(bool fromSoundThread) {
    TSoundManager* manager = TSoundManager::Instance();
    TSoundLock lock(manager);
    if (buffer_) {
        buffer_->Stop();
    }
    // Dropping the queued source and its listener keeps a stopped stream from handing over later.
    nextSpooler_.reset();
    queuedListener_.reset();
    finished_ = true;
    if (manager) {
        // On the sound thread the stream is moved to the retired list for release on the main
        // thread; elsewhere it is removed directly.
        fromSoundThread ? manager->RetireStream(this) : manager->RemoveStream(this);
    }
}

void TSoundStream::QueueNext(std::unique_ptr<TStreamSpooler> spooler, std::weak_ptr<TStreamNotify> listener) {
    TSoundLock lock(TSoundManager::Instance());
    nextSpooler_ = std::move(spooler);
    queuedListener_ = std::move(listener);
}

// Takes nextSpooler_, so one must be queued. The listener given with the outgoing source becomes
// listener_, to be told of this hand-over, and the queued source's listener waits for the next
// one.
void TSoundStream::AdvanceSpooler() {
    spooler_ = std::move(nextSpooler_);
    sourceEnded_ = false;
    listener_ = nextListener_;
    nextListener_ = queuedListener_;
    queuedListener_.reset();
}

void TSoundStream::Finish() {
    if (buffer_) {
        buffer_->Stop();
    }
    spooler_.reset();
    finished_ = true;
}

bool TSoundStream::ServiceWithoutBuffer() {
    const float played = static_cast<float>(clock_.GetTime()) / 1000.0f;
    // The clock runs in milliseconds and the length in seconds. A stream without a spooler never
    // finishes here.
    if (spooler_ && spooler_->GetLength() < played) {
        if (nextSpooler_) {
            AdvanceSpooler();
            // The clock restarts so the new source's length is measured from its own start.
            clock_.Reset();
            clock_.Start();
            return true;
        }
        Finish();
        return false;
    }
    return true;
}

bool TSoundStream::Service(bool initialFill) {
    TSoundLock lock(TSoundManager::Instance());
    if (finished_) {
        return false;
    }
    if (!buffer_) {
        return ServiceWithoutBuffer();
    }
    const std::uint32_t half = bufferBytes_ / 2;
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer_->GetCurrentPosition(play, write);
    const Region region = ChooseHalf(initialFill, play, write, half);
    // A half equal to lastRegion_ has already been written this lap, and writing it again would
    // overwrite sound not yet played.
    if (region == kNone || region == lastRegion_) {
        // A stopped one-shot buffer has played out, unless it was stopped to pause it: a paused
        // effect waits for its resume.
        if (oneShot_ && !paused_ && play >= write) {
            Finish();
            return false;
        }
        return true;
    }
    lastRegion_ = region;
    if (sourceEnded_) {
        drainBytes_ -= static_cast<std::int32_t>(half);
        // While a source is queued, a drained stream keeps going and hands over below.
        if (drainBytes_ < 1 && !nextSpooler_) {
            Finish();
            return false;
        }
    }
    // lastRegion_ is already updated, so when the lock returns no bytes this half is not retried
    // until the other half comes round.
    auto bytes = buffer_->Lock(region == kFirstHalf ? 0 : half, half);
    if (bytes.empty()) {
        return true;
    }
    int written = 0;
    const int size = static_cast<int>(bytes.size());
    // Read returns false when the source ends inside this read. With no spooler, the half is
    // zero-filled and counted as ended.
    sourceEnded_ = spooler_ ? !spooler_->Read(bytes.data(), size, &written, loop_) : true;
    if (!spooler_) {
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    }
    if (sourceEnded_ && nextSpooler_) {
        AdvanceSpooler();
        // The queued source fills what the ended one left of this half. For example, with a
        // 4000-byte half and 1500 bytes written, it writes 2500 bytes from offset 1500.
        const int rest = size - written;
        if (rest > 0) {
            int more = 0;
            sourceEnded_ = !spooler_->Read(bytes.data() + written, rest, &more, loop_);
        }
    }
    buffer_->Unlock();
    return true;
}
