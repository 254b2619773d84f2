#pragma once

#include "framework/audio/TStreamNotify.h"
#include "framework/core/TString.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TFile;
class TSound;
class TSoundInstance;

// What a sound plays from: its PCM decoded in advance (short sounds held in memory), or an open
// decoder that its spoolers share (longer sounds and music); plus the table of its live instances.
class TSoundData : public TStreamNotify, public std::enable_shared_from_this<TSoundData> {
public:
    // Sounds held in memory and no longer than this are decoded completely when loaded.
    static constexpr double kDecodeInAdvanceSeconds = 2.0;

    TSoundData() = default;
    ~TSoundData() override;

    TSoundData(const TSoundData&) = delete;
    TSoundData& operator=(const TSoundData&) = delete;

    // Takes the open file and closes it exactly once, whatever happens: at once when it is read
    // into memory (fromFile false) or refused, else when the decoder is done with it.
    bool Open(TFile* file, bool fromFile);
    // Decodes from a whole Ogg file in memory; short sounds are decoded at once.
    bool OpenBytes(std::vector<std::uint8_t> bytes);
    // Keeps a decoder over any source; the source is closed through its callbacks when the decoder
    // is done, or at once (with closeRefused) when the decoder refuses it.
    bool OpenSource(void* source, const ov_callbacks& callbacks, void (*closeRefused)(void*));

    // Reads up to bytes of PCM from the shared decoder at a spooler's sample position and moves
    // the position on; ended is set when the source has no more. A damaged page leaves a short gap;
    // any other decoding error ends the read.
    int DecodeAt(std::int64_t& position, std::uint8_t* dest, int bytes, bool& ended);
    // The decoder's sample position after a time seek; 0 without a decoder.
    std::int64_t SeekDecoderTime(double seconds);
    void RewindDecoder();

    bool HasDecoder() const { return decoder_ != nullptr; }
    bool IsDecodedInAdvance() const { return decodedInAdvance_; }
    const std::uint8_t* Pcm() const { return pcm_.data(); }
    int PcmBytes() const { return pcmBytes_; }
    int GetSamplesPerSecond() const { return samplesPerSecond_; }
    int GetChannels() const { return channels_; }
    double GetLength() const { return length_; }

    int GetGroup() const { return group_; }
    void SetGroup(int group) { group_ = group; }
    const TString& GetName() const { return name_; }
    void SetName(const TString& name) { name_ = name; }
    // The file the sound is read from, named in the log when it does not open.
    void SetFileName(const TString& fileName) { fileName_ = fileName; }
    TSound* GetOwner() const { return owner_; }
    void SetOwner(TSound* owner) { owner_ = owner; }

    std::map<TSoundInstance*, std::shared_ptr<TSoundInstance>>& Instances() { return instances_; }

    // Called when a stream that played this data moved on to a queued source.
    void StreamNotify(TSoundStream& stream) override;

private:
    struct DecoderDeleter {
        void operator()(OggVorbis_File* decoder) const;
    };

    bool ReadInfo();
    bool DecodeInAdvance();
    void LogNotOpened() const;
    // One decoder read: PCM bytes, 0 at the end of the stream, or below 0 on an error that ends
    // the data. Holes are logged and skipped, up to a limit counted in holes.
    long ReadPcm(char* dest, int bytes, int& holes);

    std::map<TSoundInstance*, std::shared_ptr<TSoundInstance>> instances_;
    int group_ = 0;
    std::vector<std::uint8_t> pcm_;
    bool decodedInAdvance_ = false;
    int samplesPerSecond_ = 0;
    int channels_ = 0;
    double length_ = 0.0;
    int pcmBytes_ = 0;
    std::unique_ptr<OggVorbis_File, DecoderDeleter> decoder_;
    TString name_;
    TString fileName_;
    TSound* owner_ = nullptr;
};
