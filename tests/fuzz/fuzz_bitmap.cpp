// The bitmap decoder, in its resource form (info header, colour table, rows) or, built
// with FUZZ_BITMAP_FILE, its file form (file header first). Whatever the bytes, it
// either refuses them or yields a picture every loader can use as it stands.
#include "display/dib.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "accepted bitmap is broken: %s\n", what);
    std::abort();
}

void check_bitmap(const Bitmap& b)
{
    if (b.width < 1 || b.height < 1 || b.width > max_bitmap_side || b.height > max_bitmap_side)
        broken("size out of range");
    if (b.bit_count != 1 && b.bit_count != 4 && b.bit_count != 8) broken("bit count");
    if (b.colour_count < 1 || b.colour_count > (1 << b.bit_count)) broken("colour count");
    if (b.pixels.size() != static_cast<size_t>(b.width) * static_cast<size_t>(b.height)) broken("pixel count");
    for (uint8_t pixel : b.pixels)
        if (pixel >= b.colour_count) broken("pixel outside the colour table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bitmap bitmap;
#ifdef FUZZ_BITMAP_FILE
    bool decoded = decode_bitmap_file(data, size, bitmap);
#else
    bool decoded = decode_dib(data, size, bitmap);
#endif
    if (decoded) check_bitmap(bitmap);
    return 0;
}
