// The fast PNG encoder: the filtered rows deflated by ISA-L's igzip (about four times
// zlib's speed for smaller files), wrapped in the four chunks an indexed PNG needs.
// Each encoder thread keeps its compressor state and row buffer, so a frame allocates
// nothing once the first has been encoded.
#include "capture/png_frames.h"

#include <cstdio>
#include <cstring>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <new>

namespace {

constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t filter_none = 0, filter_up = 2;

// Level 2, not 1: level 1's matches depend on where in memory the stream lies (the
// same rows give other, equally valid, bytes for a stream in some 64 KiB windows of
// addresses), so the same frame came out as other bytes on another thread or run.
// Level 2 is as fast on these frames, a byte smaller, and the same at every address.
constexpr uint32_t deflate_level = 2;

struct IgzipState {
    isal_zstream stream;
    uint8_t level_buffer[ISAL_DEF_LVL2_DEFAULT];
};

struct Deflater {
    IgzipState state;
    std::vector<uint8_t> rows; // the filtered image: each row after its filter byte
};

thread_local std::unique_ptr<Deflater> deflater;

Deflater* thread_deflater()
{
    if (!deflater) deflater.reset(new (std::nothrow) Deflater);
    return deflater.get();
}

void put_u32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24), at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8), at[3] = static_cast<uint8_t>(value);
}

// The chunk whose data starts at `data` and runs to the end of `png`: its length and
// type before the data (space for them left by the caller), its CRC after it.
void close_chunk(std::vector<uint8_t>& png, size_t data, const char type[4])
{
    const auto length = static_cast<uint32_t>(png.size() - data);
    put_u32(&png[data - 8], length);
    std::memcpy(&png[data - 4], type, 4);
    uint8_t crc[4];
    put_u32(crc, crc32_gzip_refl(0, &png[data - 4], length + 4));
    png.insert(png.end(), crc, crc + 4);
}

void append_chunk(std::vector<uint8_t>& png, const char type[4], const uint8_t* data, size_t length)
{
    png.resize(png.size() + 8);
    const size_t start = png.size();
    png.insert(png.end(), data, data + length);
    close_chunk(png, start, type);
}

constexpr uint8_t colour_palette = 3, colour_rgb = 2;

void append_header(std::vector<uint8_t>& png, uint32_t width, uint32_t height, uint8_t colour_type = colour_palette)
{
    uint8_t header[13] = {};
    put_u32(header, width);
    put_u32(header + 4, height);
    header[8] = 8; // bits per index or colour channel
    header[9] = colour_type; // compression, filter and interlace stay 0
    append_chunk(png, "IHDR", header, sizeof header);
}

void append_palette(std::vector<uint8_t>& png, const CapturedFrame& frame)
{
    uint8_t colours[256 * 3];
    for (int i = 0; i < 256; ++i) {
        colours[3 * i] = frame.colours[i].red;
        colours[3 * i + 1] = frame.colours[i].green;
        colours[3 * i + 2] = frame.colours[i].blue;
    }
    append_chunk(png, "PLTE", colours, sizeof colours);
}

// As the libpng encoder does: unfiltered rows at scale 1; a scaled frame's repeated
// rows filtered Up, which makes them zeros.
void filter_rows(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& rows)
{
    const auto width = static_cast<size_t>(frame.width), step = static_cast<size_t>(scale);
    const size_t row_bytes = width * step + 1;
    rows.resize(row_bytes * static_cast<size_t>(frame.height) * step);
    uint8_t* out = rows.data();
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = &frame.pixels[static_cast<size_t>(y) * width];
        *out++ = filter_none;
        if (step == 1)
            std::memcpy(out, source, width);
        else
            for (size_t x = 0; x < width; ++x)
                for (size_t k = 0; k < step; ++k) out[x * step + k] = source[x];
        out += row_bytes - 1;
        for (size_t k = 1; k < step; ++k, out += row_bytes) {
            out[0] = filter_up;
            std::memset(out + 1, 0, row_bytes - 1);
        }
    }
}

// A sized frame's RGB rows: each the first of its kind unfiltered, each repeat (of a
// block's row, or of the margin) filtered Up into zeros.
void filter_sized_rows(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& rows)
{
    const size_t row_bytes = static_cast<size_t>(layout.width) * 3 + 1;
    rows.resize(row_bytes * static_cast<size_t>(layout.height));
    uint8_t* out = rows.data();
    int32_t built = -2;
    for (int32_t y = 0; y < layout.height; ++y, out += row_bytes) {
        int32_t source = sized_source_row(layout, frame.height, y);
        out[0] = source == built ? filter_up : filter_none;
        if (source == built) std::memset(out + 1, 0, row_bytes - 1);
        else sized_rgb_row(frame, layout, source, out + 1);
        built = source;
    }
}

} // namespace

size_t igzip_state_size()
{
    return sizeof(IgzipState);
}

bool igzip_deflate(void* state, const uint8_t* rows, size_t size, std::vector<uint8_t>& png)
{
    auto& d = *static_cast<IgzipState*>(state);
    isal_zstream& s = d.stream;
    // Every frame from the same empty state, whichever thread's earlier frames the
    // buffer last held: the same frame then compresses to the same bytes.
    std::memset(d.level_buffer, 0, sizeof d.level_buffer);
    isal_deflate_init(&s);
    s.level = deflate_level;
    s.level_buf = d.level_buffer;
    s.level_buf_size = sizeof d.level_buffer;
    s.gzip_flag = IGZIP_ZLIB;
    s.end_of_stream = 1;
    s.flush = NO_FLUSH;
    s.next_in = const_cast<uint8_t*>(rows);
    s.avail_in = static_cast<uint32_t>(size);
    size_t written = png.size();
    png.resize(written + size / 2 + 1024);
    for (;;) {
        s.next_out = png.data() + written;
        s.avail_out = static_cast<uint32_t>(png.size() - written);
        if (isal_deflate(&s) != COMP_OK) return false;
        written = static_cast<size_t>(s.next_out - png.data());
        if (s.internal_state.state == ZSTATE_END) break;
        png.resize(png.size() * 2);
    }
    png.resize(written);
    return true;
}

namespace {

// The chunks around the rows that `fill` filters into the deflater's buffer.
template <typename Fill>
bool encode_igzip(const CapturedFrame& frame, uint32_t width, uint32_t height, bool indexed, Fill fill,
                  std::vector<uint8_t>& png)
{
    Deflater* d = thread_deflater();
    bool deflated = false;
    try {
        if (d) {
            fill(d->rows);
            png.assign(png_signature, png_signature + sizeof png_signature);
            append_header(png, width, height, indexed ? colour_palette : colour_rgb);
            if (indexed) append_palette(png, frame);
            png.resize(png.size() + 8);
            const size_t idat = png.size();
            deflated = igzip_deflate(&d->state, d->rows.data(), d->rows.size(), png);
            if (deflated) close_chunk(png, idat, "IDAT");
            if (deflated) append_chunk(png, "IEND", nullptr, 0);
        }
    } catch (const std::bad_alloc&) {
        deflated = false;
    }
    if (!deflated) std::fprintf(stderr, "marivane-capture: cannot compress frame %u\n", frame.index);
    return deflated;
}

} // namespace

bool encode_indexed_png_igzip(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png)
{
    return encode_igzip(
        frame, static_cast<uint32_t>(frame.width * scale), static_cast<uint32_t>(frame.height * scale), true,
        [&](std::vector<uint8_t>& rows) { filter_rows(frame, scale, rows); }, png);
}

bool encode_sized_png_igzip(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png)
{
    return encode_igzip(
        frame, static_cast<uint32_t>(layout.width), static_cast<uint32_t>(layout.height), false,
        [&](std::vector<uint8_t>& rows) { filter_sized_rows(frame, layout, rows); }, png);
}
