// Ogg Vorbis test sounds made on the fly with the encoder, so no binary fixtures are kept.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace oggfixture {

// Copies one page out as its header bytes followed by its body bytes, which is how a page is laid
// out in an Ogg stream.
inline void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// A sine tone of the given length; 0 seconds gives a valid stream with no samples. With
// pagePerPacket every audio packet gets a page of its own, so damage to one page is a short hole.
inline std::vector<std::uint8_t> encodeTone(double seconds, int channels, int rate, double hz, double amplitude,
                                            bool pagePerPacket = false) {
    vorbis_info info;
    vorbis_info_init(&info);
    // VBR quality 0.1 is a low setting on libvorbis's scale; its result is not checked.
    vorbis_encode_init_vbr(&info, channels, rate, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The tone is one logical stream, with serial number 1.
    ogg_stream_init(&stream, 1);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    // Vorbis requires the identification, comment and setup headers before any audio, and audio
    // must start on a fresh page. Flushing right after submitting them closes the header pages
    // before the first audio packet goes in.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // Encodes each block the analysis has ready and moves each packet it yields into the stream.
    // With pagePerPacket, ogg_stream_flush closes a page after each packet, so each audio page
    // holds one packet. Otherwise ogg_stream_pageout emits only pages that are full enough, and
    // the rest waits for the final flush.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while ((pagePerPacket ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
                    appendPage(out, page);
                }
            }
        }
    };
    // A count of frames, fed in chunks of 1024. For example, 1.5 s at 44100 Hz is 66150 frames: 64
    // full chunks and a last chunk of 614. With 0 seconds the loop never runs, and only the end of
    // stream is encoded.
    const long total = std::lround(seconds * rate);
    const long chunk = 1024;
    for (long done = 0; done < total; done += chunk) {
        const long frames = std::min(chunk, total - done);
        // The analysis buffer is planar, with one float array per channel, and every channel gets
        // the same sample.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
        for (long i = 0; i < frames; ++i) {
            // Time comes from the absolute frame index, so the sine's phase runs on unbroken from
            // one chunk to the next.
            const double t = static_cast<double>(done + i) / rate;
            const auto value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * t));
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] = value;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        drain();
    }
    // Writing zero frames marks the end of input. The drain after it emits the last packets, and
    // the flush writes out whatever partial page remains.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // The encoder state is released in reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Encoded once per process: encoding is the slow part of these tests.
inline const std::vector<std::uint8_t>& tone(double seconds, int channels, int rate, double hz = 441.0,
                                             double amplitude = 0.5) {
    // Kept for the whole process and keyed on all five arguments. Inserting into a std::map leaves
    // existing entries in place, so references returned earlier stay valid. Cached tones always
    // use the default pagePerPacket = false.
    static std::map<std::tuple<double, int, int, double, double>, std::vector<std::uint8_t>> cache;
    auto key = std::make_tuple(seconds, channels, rate, hz, amplitude);
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.emplace(key, encodeTone(seconds, channels, rate, hz, amplitude)).first;
    }
    return it->second;
}

// Start offsets of the pages of an Ogg stream.
inline std::vector<std::size_t> pageOffsets(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    // Each page starts with the 27-byte header, and its byte 26 is the segment count. The walk
    // stops at the first position that lacks a full header or the "OggS" capture pattern.
    while (at + 27 <= bytes.size() && std::equal(bytes.begin() + at, bytes.begin() + at + 4, "OggS")) {
        const std::size_t segments = bytes[at + 26];
        // The lacing values that follow the header give the body length. For example, segments of
        // 255, 255 and 10 make a page of 27 + 3 + 520 = 550 bytes.
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i) {
            length += bytes[at + 27 + i];
        }
        offsets.push_back(at);
        at += length;
    }
    return offsets;
}

}  // namespace oggfixture
