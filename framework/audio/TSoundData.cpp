#include "framework/audio/TSoundData.h"

#include "framework/audio/OggCallbacks.h"
#include "framework/audio/OggFileCallbacks.h"
#include "framework/audio/TSoundInstance.h"
#include "framework/audio/TSoundManager.h"
#include "framework/audio/TSoundStream.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"

#include <algorithm>

namespace {

// ov_read's output: little-endian, 16-bit words, signed.
constexpr int kLittleEndian = 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;

// Far above 2 seconds of any real sound (8 channels at 192 kHz need about 6 MB).
constexpr double kMaxDecodedBytes = 64.0 * 1024 * 1024;

// Holes one read may skip before a badly damaged file counts as ended.
constexpr int kMaxHolesPerRead = 16;

}  // namespace

void TSoundData::DecoderDeleter::operator()(OggVorbis_File* decoder) const {
    ov_clear(decoder);  // closes the data source through its callbacks
    delete decoder;
}

TSoundData::~TSoundData() = default;

void TSoundData::LogNotOpened() const { DebugLog("OGG file could not be opened: %s", fileName_.CStr()); }

bool TSoundData::Open(TFile* file, bool fromFile) {
    if (!fromFile) {
        return OpenBytes(ReadWholeFile(file));
    }
    return OpenSource(file, OggFileCallbacks(), [](void* refused) { FileClose(static_cast<TFile*>(refused)); });
}

bool TSoundData::OpenSource(void* source, const ov_callbacks& callbacks, void (*closeRefused)(void*)) {
    auto decoder = std::unique_ptr<OggVorbis_File>(new OggVorbis_File{});
    if (ov_open_callbacks(source, decoder.get(), nullptr, 0, callbacks) != 0) {
        // A refused source is not closed by the decoder: it is still ours, and closed here only.
        closeRefused(source);
        LogNotOpened();
        return false;
    }
    decoder_.reset(decoder.release());
    return ReadInfo();
}

bool TSoundData::OpenBytes(std::vector<std::uint8_t> bytes) {
    auto* block = new OggMemoryBlock{std::move(bytes), 0};
    if (!OpenSource(block, OggMemoryCallbacks(), [](void* refused) { delete static_cast<OggMemoryBlock*>(refused); })) {
        return false;
    }
    if (length_ <= kDecodeInAdvanceSeconds) {
        return DecodeInAdvance();
    }
    return true;
}

bool TSoundData::ReadInfo() {
    const vorbis_info* info = ov_info(decoder_.get(), -1);
    const double length = ov_time_total(decoder_.get(), -1);
    if (!info || length < 0) {
        LogNotOpened();
        decoder_.reset();
        return false;
    }
    channels_ = info->channels;
    samplesPerSecond_ = static_cast<int>(info->rate);
    length_ = length;
    return true;
}

bool TSoundData::DecodeInAdvance() {
    // The header's rate and channel count are the file's word only: a damaged one must not make
    // a short sound ask for an absurd block.
    const double wanted = (length_ + 0.1) * channels_ * samplesPerSecond_ * 2;
    if (!(wanted >= 0 && wanted <= kMaxDecodedBytes)) {
        LogNotOpened();
        decoder_.reset();
        return false;
    }
    const int capacity = static_cast<int>(wanted);
    // A few spare zero bytes past the end, as readers may round up to whole frames.
    pcm_.assign(static_cast<size_t>(capacity) + 4, 0);
    int decoded = 0;
    int holes = 0;
    while (decoded < capacity) {
        const long got = ReadPcm(reinterpret_cast<char*>(pcm_.data()) + decoded, capacity - decoded, holes);
        if (got <= 0) {
            break;
        }
        decoded += static_cast<int>(got);
    }
    pcmBytes_ = decoded;
    decodedInAdvance_ = true;
    decoder_.reset();
    return true;
}

long TSoundData::ReadPcm(char* dest, int bytes, int& holes) {
    for (;;) {
        int section = 0;
        const long got = ov_read(decoder_.get(), dest, bytes, kLittleEndian, kWordBytes, kSigned, &section);
        if (got >= 0) {
            return got;
        }
        DebugLog("OGG decode error %ld in %s", got, name_.CStr());
        // A hole is a damaged or missing page: the decoder picks up again after it, so the sound
        // goes on with a short gap instead of ending there. Other errors end the data.
        if (got != OV_HOLE || ++holes > kMaxHolesPerRead) {
            return got;
        }
    }
}

int TSoundData::DecodeAt(std::int64_t& position, std::uint8_t* dest, int bytes, bool& ended) {
    ended = false;
    if (!decoder_) {
        return 0;
    }
    if (ov_pcm_tell(decoder_.get()) != position && ov_pcm_seek(decoder_.get(), position) != 0) {
        DebugLog("OGG seek failed in %s", name_.CStr());
        ended = true;
        return 0;
    }
    int filled = 0;
    int holes = 0;
    while (filled < bytes) {
        const long got = ReadPcm(reinterpret_cast<char*>(dest) + filled, bytes - filled, holes);
        if (got <= 0) {
            ended = true;
            break;
        }
        filled += static_cast<int>(got);
    }
    position = ov_pcm_tell(decoder_.get());
    return filled;
}

std::int64_t TSoundData::SeekDecoderTime(double seconds) {
    if (!decoder_) {
        return 0;
    }
    ov_time_seek(decoder_.get(), seconds);
    return ov_pcm_tell(decoder_.get());
}

void TSoundData::RewindDecoder() {
    if (decoder_) {
        ov_pcm_seek(decoder_.get(), 0);
    }
}

void TSoundData::StreamNotify(TSoundStream& stream) {
    // Once per hand-over.
    stream.ClearListener();
    const auto instance = stream.GetInstance().lock();
    if (!instance) {
        return;
    }
    if (instance->TakeHandOver()) {
        TSoundManager* manager = TSoundManager::Instance();
        if (!(manager && manager->IsShuttingDown())) {
            instance->NotifyCallback(owner_);
        }
    } else {
        instances_.erase(instance.get());
    }
}
