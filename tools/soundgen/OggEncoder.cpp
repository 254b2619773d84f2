/*
 * Turns float samples into a complete Ogg Vorbis byte stream in memory. The encoder is set up for
 * variable bit rate at synth::kRate, and the three header packets are flushed onto their own
 * pages. The samples then go in 1,024-frame chunks, each followed by a drain of finished blocks
 * into packets and full pages. A final empty write ends the stream so the last packets and the
 * partial page come out.
 */
#include "tools/soundgen/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/soundgen/Synth.h"

namespace {

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Rounds to a 16-bit level and scales back. For example, 0.5 gives lround(16383.5) = 16384, and
// 16384 / 32768 = 0.5. Input outside -1..1 is clamped first, so 1.5 becomes 32767 / 32768.
float As16Bit(float sample) {
    const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    return static_cast<float>(std::lround(clamped * 32767.0) / 32768.0);
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, std::uint32_t serial,
                                          float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only the info is cleared, because nothing else has been initialised yet.
    if (vorbis_encode_init_vbr(&info, channels, synth::kRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // Masked to 31 bits so that the int serial is never negative.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));

    std::vector<std::uint8_t> out;
    ogg_packet identification, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    // Pulls each block the analyser has ready through bitrate management into packets; pageout
    // emits only full pages and keeps a partial one for later.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
            }
        }
    };
    constexpr long kChunkFrames = 1024;
    // Integer division drops a trailing incomplete frame; 2,500 frames go in as 1,024, 1,024 and
    // 452.
    const long frames = static_cast<long>(samples.size()) / channels;
    for (long first = 0; first < frames; first += kChunkFrames) {
        const long count = std::min(kChunkFrames, frames - first);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c) buffer[c][i] = As16Bit(samples[(first + i) * channels + c]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // A write of zero frames marks the end of the stream, so the drain after it yields the last
    // packets.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
