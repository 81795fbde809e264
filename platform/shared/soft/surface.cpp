// Software surfaces and palettes. Copies and fills never clip: a rectangle that is
// empty or not wholly inside its surfaces draws nothing, which the effects rely on
// to let things slide off an edge.
#include "platform/shared/soft/soft_surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include "platform/shared/soft/simd.h"

namespace {

constexpr int32_t max_live_surfaces = 64;
std::array<Surface*, max_live_surfaces> live_surfaces{};
constexpr uint8_t restored_garbage = 0xCD; // a restored surface's content is undefined

bool track(Surface* surface)
{
    for (auto& slot : live_surfaces) {
        if (!slot) {
            slot = surface;
            return true;
        }
    }
    return false;
}

void untrack(Surface* surface)
{
    for (auto& slot : live_surfaces)
        if (slot == surface) slot = nullptr;
}

Surface* allocate(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    auto* surface = new (std::nothrow) Surface;
    if (!surface) return nullptr;
    try {
        surface->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        delete surface;
        return nullptr;
    }
    surface->width = width;
    surface->height = height;
    surface->pitch = width;
    if (!track(surface)) {
        delete surface;
        return nullptr;
    }
    return surface;
}

bool rect_inside(const Rect& r, int32_t width, int32_t height)
{
    return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= width &&
           r.bottom <= height;
}

// Lost is reported before anything else, as a device would.
DrawResult surface_state(const Surface* surface)
{
    return surface->lost ? draw_surface_lost : draw_ok;
}

#if defined(__SSE2__)
// Sixteen pixels at once: the source wherever it is not the key, else the target.
__m128i keyed_block(const uint8_t* from, const uint8_t* to, __m128i keys)
{
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i hole = _mm_cmpeq_epi8(source, keys);
    return _mm_or_si128(_mm_and_si128(hole, target), _mm_andnot_si128(hole, source));
}
#endif

constexpr uint64_t low_seven_bits = 0x7f7f7f7f7f7f7f7full;
constexpr uint64_t high_bits = 0x8080808080808080ull;

// Eight pixels in a 64-bit word, for rows narrower than 16 or where there is no SSE2:
// 0xFF in every byte that differs from the key. Exact: no carry leaves its byte.
uint64_t opaque_bytes(uint64_t source, uint64_t keys)
{
    const uint64_t differs = source ^ keys;
    const uint64_t nonzero = (((differs & low_seven_bits) + low_seven_bits) | differs) & high_bits;
    return (nonzero >> 7) * 0xFF;
}

void keyed_words(uint8_t* to, const uint8_t* from, int32_t width, uint8_t key)
{
    const uint64_t keys = key * 0x0101010101010101ull;
    int32_t i = 0;
    for (; i + 8 <= width; i += 8) {
        uint64_t source, target;
        std::memcpy(&source, from + i, 8);
        std::memcpy(&target, to + i, 8);
        const uint64_t opaque = opaque_bytes(source, keys);
        target = (source & opaque) | (target & ~opaque);
        std::memcpy(to + i, &target, 8);
    }
    for (; i < width; ++i)
        if (from[i] != key) to[i] = from[i];
}

// Rows of a copy: where they start and how far apart they lie in each surface.
struct Rows {
    uint8_t* to;
    const uint8_t* from;
    size_t to_pitch, from_pitch;
    int32_t width, count;
};

#if defined(MARIVANE_AVX2)
// Thirty-two pixels at once where the processor has AVX2: the source wherever it is not
// the key, else the target. Always read and written back whole: a test for wholly clear
// or wholly solid blocks costs more in mispredicted branches than it saves.
__attribute__((target("avx2"))) __m256i keyed_block_32(const uint8_t* from, const uint8_t* to, __m256i keys)
{
    const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i hole = _mm256_cmpeq_epi8(source, keys);
    return _mm256_blendv_epi8(source, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to)), hole);
}

__attribute__((target("avx2"))) void store_32(uint8_t* to, __m256i block)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), block);
}

// A row that is not a whole number of blocks ends with one overlapping the block before
// it; that one is worked out before anything is stored, so that it never reads back what
// the row has just written (a load stalled behind the store).
__attribute__((target("avx2"))) void keyed_rows_32(const Rows& rows, uint8_t key)
{
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    const int32_t last = rows.width - 32;
    for (int32_t row = 0; row < rows.count; ++row) {
        uint8_t* to = rows.to + row * rows.to_pitch;
        const uint8_t* from = rows.from + row * rows.from_pitch;
        if (last % 32 == 0) {
            for (int32_t i = 0; i <= last; i += 32) store_32(to + i, keyed_block_32(from + i, to + i, keys));
            continue;
        }
        const __m256i tail = keyed_block_32(from + last, to + last, keys);
        for (int32_t i = 0; i < last; i += 32) store_32(to + i, keyed_block_32(from + i, to + i, keys));
        store_32(to + last, tail);
    }
}
#endif

// A pixel may be copied twice, the second time with the same result. So a row of 16 or
// more ends with one block that overlaps the one before it, instead of a slow tail.
void keyed_rows(const Rows& rows, uint8_t key)
{
#if defined(MARIVANE_AVX2)
    if (rows.width >= 32 && has_avx2()) return keyed_rows_32(rows, key);
#endif
#if defined(__SSE2__)
    if (rows.width >= 16) {
        const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
        const int32_t last = rows.width - 16;
        for (int32_t row = 0; row < rows.count; ++row) {
            uint8_t* to = rows.to + row * rows.to_pitch;
            const uint8_t* from = rows.from + row * rows.from_pitch;
            const __m128i tail = keyed_block(from + last, to + last, keys); // before the row's stores
            for (int32_t i = 0; i < last; i += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), keyed_block(from + i, to + i, keys));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + last), tail);
        }
        return;
    }
#endif
    for (int32_t row = 0; row < rows.count; ++row)
        keyed_words(rows.to + row * rows.to_pitch, rows.from + row * rows.from_pitch, rows.width, key);
}

void opaque_rows(const Rows& rows)
{
    for (int32_t row = 0; row < rows.count; ++row)
        std::memcpy(rows.to + row * rows.to_pitch, rows.from + row * rows.from_pitch,
                    static_cast<size_t>(rows.width));
}

void copy_rows(Surface* target, int32_t x, int32_t y, const Surface* source, const Rect& r, bool keyed)
{
    const Rows rows{
        target->pixels.data() + static_cast<size_t>(y) * target->pitch + x,
        source->pixels.data() + static_cast<size_t>(r.top) * source->pitch + r.left,
        static_cast<size_t>(target->pitch),
        static_cast<size_t>(source->pitch),
        r.right - r.left,
        r.bottom - r.top,
    };
    if (keyed)
        keyed_rows(rows, source->colour_key);
    else
        opaque_rows(rows);
}

} // namespace

DrawResult i_create_surface(int32_t width, int32_t height, Surface** out)
{
    *out = allocate(width, height);
    return *out ? draw_ok : draw_out_of_memory;
}

DrawResult i_create_flip_chain(int32_t width, int32_t height, Surface** out)
{
    Surface* primary = allocate(width, height);
    Surface* back = primary ? allocate(width, height) : nullptr;
    if (!back) {
        i_release_surface(primary);
        *out = nullptr;
        return draw_out_of_memory;
    }
    primary->attached_back = back;
    *out = primary;
    return draw_ok;
}

DrawResult i_get_attached_back(Surface* primary, Surface** out)
{
    *out = primary ? primary->attached_back : nullptr;
    return *out ? draw_ok : draw_failed;
}

void i_release_surface(Surface* surface)
{
    if (!surface) return;
    if (surface->attached_back) i_release_surface(surface->attached_back);
    untrack(surface);
    delete surface;
}

DrawResult soft_blt_fast(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect,
                      bool keyed)
{
    if (!target || !source) return draw_failed;
    for (Surface* s : {target, source})
        if (DrawResult state = surface_state(s); state != draw_ok) return state;
    if (target->locked || source->locked) return draw_failed;
    if (!rect_inside(source_rect, source->width, source->height)) return draw_invalid_rect;
    Rect destination{x, y, x + (source_rect.right - source_rect.left), y + (source_rect.bottom - source_rect.top)};
    if (!rect_inside(destination, target->width, target->height)) return draw_invalid_rect;
    copy_rows(target, x, y, source, source_rect, keyed && source->has_colour_key);
    return draw_ok;
}

DrawResult soft_colour_fill(Surface* target, const Rect* rect, uint8_t index)
{
    if (!target) return draw_failed;
    if (DrawResult state = surface_state(target); state != draw_ok) return state;
    if (target->locked) return draw_failed;
    Rect r = rect ? *rect : Rect{0, 0, target->width, target->height};
    if (!rect_inside(r, target->width, target->height)) return draw_invalid_rect;
    uint8_t* first = &target->pixels[static_cast<size_t>(r.top) * target->pitch + r.left];
    const auto width = static_cast<size_t>(r.right - r.left);
    // Whole rows lie end to end: one memset, the usual frame clear.
    if (width == static_cast<size_t>(target->pitch)) {
        std::memset(first, index, width * static_cast<size_t>(r.bottom - r.top));
        return draw_ok;
    }
    for (int32_t row = 0; row < r.bottom - r.top; ++row)
        std::memset(first + static_cast<size_t>(row) * target->pitch, index, width);
    return draw_ok;
}

DrawResult soft_lock(Surface* surface, uint8_t** pixels, int32_t* pitch)
{
    if (!surface) return draw_failed;
    if (DrawResult state = surface_state(surface); state != draw_ok) return state;
    if (surface->locked) return draw_failed;
    surface->locked = true;
    *pixels = surface->pixels.data();
    *pitch = surface->pitch;
    return draw_ok;
}

void i_unlock(Surface* surface)
{
    if (surface) surface->locked = false;
}

DrawResult soft_restore(Surface* surface)
{
    if (!surface) return draw_failed;
    for (Surface* s = surface; s; s = s->attached_back) {
        if (!s->lost) continue;
        std::fill(s->pixels.begin(), s->pixels.end(), restored_garbage);
        s->lost = false;
    }
    return draw_ok;
}

bool i_is_lost(const Surface* surface)
{
    return surface && surface->lost;
}

void i_set_colour_key(Surface* surface, uint8_t index)
{
    if (!surface) return;
    surface->has_colour_key = true;
    surface->colour_key = index;
}

DrawResult i_create_palette(const PaletteEntry entries[256], bool allow_256, Palette** out)
{
    auto* palette = new (std::nothrow) Palette;
    *out = palette;
    if (!palette) return draw_out_of_memory;
    palette->allow_256 = allow_256;
    palette->generation = 0;
    i_set_palette_entries(palette, entries);
    return draw_ok;
}

void i_release_palette(Palette* palette)
{
    delete palette;
}

void i_get_palette_entries(const Palette* palette, PaletteEntry out[256])
{
    std::memcpy(out, palette->entries, sizeof(palette->entries));
}

void i_set_palette_entries(Palette* palette, const PaletteEntry entries[256])
{
    std::memcpy(palette->entries, entries, sizeof(palette->entries));
    if (!palette->allow_256) keep_system_entries(palette->entries);
    ++palette->generation;
}

void i_attach_palette(Surface* surface, Palette* palette)
{
    if (surface) surface->palette = palette;
}

DrawResult soft_flip(Surface* primary)
{
    if (!primary || !primary->attached_back) return draw_failed;
    for (Surface* s : {primary, primary->attached_back})
        if (DrawResult state = surface_state(s); state != draw_ok) return state;
    std::swap(primary->pixels, primary->attached_back->pixels);
    return draw_ok;
}

void i_mark_all_lost()
{
    for (Surface* surface : live_surfaces)
        if (surface) surface->lost = true;
}

int32_t i_live_surface_count()
{
    return static_cast<int32_t>(std::count_if(live_surfaces.begin(), live_surfaces.end(),
                                              [](Surface* s) { return s != nullptr; }));
}
