/*
 * Encodes a sine tone into a complete Ogg Vorbis file in memory with libvorbis and libogg.
 * makeOggTone sets up the encoder at VBR quality 0.4 and writes the three header packets onto
 * pages of their own. It then feeds samples in blocks of 1024 frames, passing every finished
 * packet through the bitrate manager into the Ogg stream and appending each page to the output. A
 * zero-length write marks the end of the stream, and the loop stops once the end-of-stream page
 * has come out; all encoder state is cleared before returning.
 */
#include "kit/ogg_tone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {
namespace {

// A page keeps its header and its body in separate buffers, so both are copied, header first.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> makeOggTone(const Tone& tone) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, tone.channels, tone.rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    // The total is rounded to whole frames: the default 0.5 s at 44100 Hz gives 22050 frames, that
    // is 21 full blocks of 1024 and one of 546.
    const long total = std::lround(tone.seconds * static_cast<double>(tone.rate));
    const long kBlockFrames = 1024;
    long written = 0;
    bool ended = false;
    while (!ended) {
        // On the pass after the last samples, total - written is 0, so frames is 0 and the else
        // branch signals end of stream; a zero or negative length takes that branch on the first
        // pass.
        const long frames = std::min(kBlockFrames, total - written);
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
            for (long i = 0; i < frames; ++i) {
                const double t = static_cast<double>(written + i) / static_cast<double>(tone.rate);
                const float value = static_cast<float>(
                    tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.frequency * t));
                // The buffer is one float array per channel, and every channel gets the same
                // sample.
                for (int c = 0; c < tone.channels; ++c) buffer[c][i] = value;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
            written += frames;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    // Only the last page, produced after the zero-length write, carries the
                    // end-of-stream flag.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // If the end-of-stream page is still held in the stream after that pass, flushing writes
        // it out so the file is complete.
        if (frames <= 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) append(out, page);
            ended = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace kit
