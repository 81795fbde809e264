// The display palette, the conversion of image colours to its indices, the image
// lookup (resource, then a file of the same name) and the decoder's defence against
// malformed files.
#include "display/dib.h"
#include "display/display.h"
#include "display/icon.h"
#include "display/images.h"
#include "display/palette.h"
#include "intro_fixture.h"
#include "platform/i_resource.h"
#include "seam/headless_faults.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A small bitmap file: the headers, the colour table and the rows, bottom row first.
std::vector<uint8_t> make_bitmap_file(int32_t width, int32_t height, uint16_t bits, const std::vector<Rgb>& colours,
                                      const std::vector<uint8_t>& top_down_values)
{
    // Rows are padded to a multiple of four bytes. A row of 5 pixels at 4 bits has 20 bits and
    // takes (20 + 31) / 32 * 4 = 4 bytes; 16 such pixels take 8.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The rows must start as zeros, since the loop below only ORs bits into them.
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t v = top_down_values[static_cast<size_t>(y * width + x)];
            size_t bit = static_cast<size_t>(x) * bits;
            // The first pixel takes the high bits of its byte: at 4 bits, x = 0 shifts by 4 and x
            // = 1 by 0. This holds for depths of 1, 4 and 8, where no pixel crosses a byte, and
            // for values below 2^bits; a larger one would spill into its neighbour.
            rows[static_cast<size_t>(height - 1 - y) * stride + bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
        }
    std::vector<uint8_t> out;
    // Appends the low n bytes of v, lowest first, so the file comes out little-endian whatever the
    // host's byte order.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The rows begin after the 14-byte file header, the 40-byte info header and four bytes per
    // colour: with two colours, at byte 62. The tests that patch a finished file count on this
    // layout: rows offset at 10, header size at 14, width at 18, height at 22, planes at 26, bits
    // at 28, compression at 30, colour count at 46.
    uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(colours.size());
    out.push_back('B');
    out.push_back('M');
    put(offset + static_cast<uint32_t>(rows.size()), 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    // A positive height declares the rows as stored bottom first, which is how the loop above laid
    // them out.
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(bits, 2);
    put(0, 4);
    put(static_cast<uint32_t>(rows.size()), 4);
    put(0, 4);
    put(0, 4);
    put(static_cast<uint32_t>(colours.size()), 4);
    put(0, 4);
    for (Rgb c : colours) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Runs each test inside its own empty temporary directory, because images are also looked up as
// files by bare name. A file written there is found by the loader, and a hidden resource stays
// missing unless the test writes one. The display is not created here, since some tests leave that
// to run_intro().
struct LoadingTest : ::testing::Test {
    fs::path dir, old_dir;
    IntroRun run;

    void SetUp() override
    {
        char pattern[] = "/tmp/marivane-images-XXXXXX";
        // mkdtemp() fills in the X's in place, so the pattern has to be a writable array and holds
        // the real path afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        old_dir = fs::current_path();
        fs::current_path(dir);
        start_headless(run);
    }
    void TearDown() override
    {
        release_display();
        // Hiding a resource outlasts the call that did it, and some tests leave one hidden, so it
        // is undone here for the next test.
        headless_unhide_resources();
        // The working directory is restored before the temporary one is deleted, so the process is
        // never left in a directory that is gone.
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    // The file gets exactly the given name, without an extension, as the lookup expects. The
    // stream is a temporary, so the file is flushed and closed when the statement ends and can be
    // loaded at once.
    void write(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }

    // Tests that load pictures directly call this first: the conversion of their colours needs the
    // palette, which is made after the display.
    void set_up_display()
    {
        ASSERT_EQ(create_display().message, nullptr);
        ASSERT_EQ(create_display_palette(), 0);
    }

    const PaletteEntry* palette() const { return display.display_palette->entries; }
};

} // namespace

TEST_F(LoadingTest, ThePaletteComesFromTheLogoWithItsFixedEntries)
{
    set_up_display();
    ResourceData logo{};
    ASSERT_TRUE(i_find_resource(resource_bitmap, "LOGO", &logo));
    Bitmap bitmap;
    ASSERT_TRUE(decode_dib(logo.data, logo.size, bitmap));
    // With 202 colours the logo can supply entries up to 201; the loop below takes the rest from
    // the default palette.
    ASSERT_EQ(bitmap.colour_count, 202);
    PaletteEntry fallback[256];
    default_palette(fallback);
    // The fixed entries are tested before the logo's range, because they win over it: 64 and 128
    // lie below 202 but do not hold the logo's colours. Entries 250 and 251 replace default ones
    // in the same way.
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette()[i];
        Rgb want{};
        if (i == 0) want = {0, 0, 0};
        else if (i == 255) want = {255, 255, 255};
        else if (i == 64) want = {100, 200, 150};
        else if (i == 128) want = {75, 125, 100};
        else if (i == 250) want = {200, 100, 150};
        else if (i == 251) want = {15, 10, 100};
        else if (i <= 201) want = bitmap.colours[i];
        else want = {fallback[i].red, fallback[i].green, fallback[i].blue};
        EXPECT_EQ(e.red, want.red) << i;
        EXPECT_EQ(e.green, want.green) << i;
        EXPECT_EQ(e.blue, want.blue) << i;
        EXPECT_EQ(e.flags, 0) << i;
    }
}

TEST_F(LoadingTest, TheConversionRuleGivesTheIndicesTheSceneDrawsWith)
{
    set_up_display();
    struct Case {
        Rgb colour;
        uint8_t index;
    };
    // Entry 251 holds exactly {15, 10, 100}, yet the expected index is 13, an entry from the
    // logo's range. The sprites' colour key relies on that 13, and the logo's key on green giving
    // 200.
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{255, 255, 255}, 255}, {{15, 10, 100}, 13}, {{0, 255, 0}, 200}, {{248, 247, 254}, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest_palette_index(palette(), c.colour), c.index);
}

TEST_F(LoadingTest, TheSceneImagesGetTheirKeys)
{
    set_up_display();
    ASSERT_EQ(load_scene_images(), nullptr);
    // The keys are set on the loaded surfaces, so this has to follow load_scene_images().
    set_colour_keys();
    for (Surface* s : display.bubble_surface) EXPECT_EQ(s->colour_key, 13);
    for (Surface* s : display.fish_surface) EXPECT_EQ(s->colour_key, 13);
    EXPECT_EQ(display.logo_surface->colour_key, 200);
    EXPECT_EQ(display.tag_surface->colour_key, 1);
    for (Surface* s : {display.font_surface, display.ring_surface, display.scroll_surface, display.writer_surface}) {
        // A key of 0 could be mistaken for a field nobody set, so the flag is checked as well.
        EXPECT_TRUE(s->has_colour_key);
        EXPECT_EQ(s->colour_key, 0);
    }
    // The tag holds only black and white, so its key never occurs in it.
    for (uint8_t v : display.tag_surface->pixels) EXPECT_TRUE(v == 0 || v == 255);
}

// What the loaded pictures hold against their own bitmaps: the logo keeps its own
// indices (its table is the palette's), and no sprite colour but the ground turns
// into the key.
TEST_F(LoadingTest, LoadedPicturesKeepTheirColours)
{
    set_up_display();
    ASSERT_EQ(load_scene_images(), nullptr);
    Bitmap logo;
    ResourceData data{};
    ASSERT_TRUE(i_find_resource(resource_bitmap, "LOGO", &data) && decode_dib(data.data, data.size, logo));
    for (size_t i = 0; i < logo.pixels.size(); ++i) {
        // Index 0 is the exception because the palette forces its entry 0 to black. The logo's own
        // colour 0 is therefore not at that entry and is converted to the nearest one, white at
        // 255.
        uint8_t own = logo.pixels[i], shown = display.logo_surface->pixels[i];
        if (own == 0) EXPECT_EQ(shown, 255) << "pixel " << i; // the near-white glints show white
        else EXPECT_EQ(shown, own) << "pixel " << i;
    }
    const std::pair<const char*, Surface*> sprites[] = {
        {"BUBBLE8", display.bubble_surface[0]}, {"BUBBLE16", display.bubble_surface[1]},
        {"BUBBLE32", display.bubble_surface[2]}, {"BUBBLE64", display.bubble_surface[3]},
        {"PFISH", display.fish_surface[fish_p]}, {"YFISH", display.fish_surface[fish_y]},
        {"TFISH", display.fish_surface[fish_t]}, {"PFISHL", display.fish_surface[fish_p_left]},
        {"YFISHL", display.fish_surface[fish_y_left]}, {"TFISHL", display.fish_surface[fish_t_left]},
    };
    for (const auto& [name, surface] : sprites) {
        Bitmap bitmap;
        ASSERT_TRUE(i_find_resource(resource_bitmap, name, &data) && decode_dib(data.data, data.size, bitmap));
        for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
            const Rgb& c = bitmap.colours[bitmap.pixels[i]];
            bool ground = c.red == 15 && c.green == 10 && c.blue == 100;
            // Comparing the two conditions checks both directions: each ground pixel must become
            // 13, and no other pixel may, or it would turn transparent when drawn.
            ASSERT_EQ(surface->pixels[i] == 13, ground) << name << " pixel " << i;
        }
    }
}

TEST_F(LoadingTest, TheColourTableDecidesNotTheBitValue)
{
    set_up_display();
    // The table is reversed, with 0 as white and 1 as black. The values 0, 1, 1, 0 must come out
    // as 255, 0, 0, 255; code that took the bit itself for the colour would swap them.
    write("RINGS", make_bitmap_file(4, 1, 1, {{255, 255, 255}, {0, 0, 0}}, {0, 1, 1, 0}));
    Surface* s = load_image_surface("RINGS");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pixels, (std::vector<uint8_t>{255, 0, 0, 255}));
    i_release_surface(s);
}

TEST_F(LoadingTest, AFourBitImageGivesOnlyItsColoursNearestEntries)
{
    set_up_display();
    const std::vector<Rgb> tables[] = {
        {{15, 10, 100}, {140, 199, 234}, {255, 255, 255}, {0, 0, 0}},
        {{15, 10, 100}, {209, 61, 194}, {128, 0, 128}, {255, 128, 255}, {0, 0, 0}, {255, 255, 255}},
        {{15, 10, 100}, {0, 101, 202}, {0, 87, 174}, {0, 63, 125}, {255, 255, 0}, {168, 168, 0}, {128, 128, 0},
         {117, 117, 0}, {255, 191, 0}, {255, 0, 0}, {166, 0, 0}, {113, 0, 0}, {255, 255, 255}, {0, 0, 0}},
        {{200, 100, 150}, {255, 255, 255}, {0, 0, 0}, {1, 2, 3}},
    };
    // The display palette's nearest entries of those colours.
    const std::vector<uint8_t> nearest[] = {
        {13, 199, 255, 0},
        {13, 202, 37, 243, 0, 255},
        {13, 108, 86, 52, 252, 212, 208, 204, 244, 224, 224, 1, 255, 0},
        {250, 255, 0, 0},
    };
    for (size_t t = 0; t < std::size(tables); ++t) {
        const auto& table = tables[t];
        std::vector<uint8_t> values;
        // The values cycle through the table so that none points past its end, which the decoder
        // refuses. With 14 colours, pixels 14 and 15 use colours 0 and 1 again.
        for (size_t i = 0; i < 16; ++i) values.push_back(static_cast<uint8_t>(i % table.size()));
        // Each round overwrites the same file, so the surface has to be loaded anew for every
        // table.
        write("FOURBIT", make_bitmap_file(16, 1, 4, table, values));
        Surface* s = load_image_surface("FOURBIT");
        ASSERT_NE(s, nullptr);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(s->pixels[i], nearest[t][i % table.size()]) << "table " << t << " pixel " << i;
        i_release_surface(s);
    }
}

TEST_F(LoadingTest, MatchingAColourLeavesThePixelAsItWas)
{
    set_up_display();
    Surface* s = nullptr;
    ASSERT_EQ(i_create_surface(4, 4, &s), draw_ok);
    // 77 differs from the expected match of 200, so a result left behind in the pixel would show.
    s->pixels[0] = 77;
    EXPECT_EQ(match_colour(s, {0, 255, 0}), 200u);
    EXPECT_EQ(s->pixels[0], 77);
    // Without a surface the answer lies outside the index range 0 to 255, so it cannot be taken
    // for a match.
    EXPECT_EQ(match_colour(nullptr, {0, 255, 0}), 0xFFFFFFFFu);
    i_release_surface(s);
}

TEST_F(LoadingTest, PaletteFromAFileOrTheDefault)
{
    set_up_display();
    PaletteEntry fallback[256];
    default_palette(fallback);
    // Checks that entries from `first` to 254 are the default ones, and that the two ends are
    // black and white whatever the image held. A sum of 765 is 3 * 255, which three bytes reach
    // only if each is 255.
    auto expect_default_from = [&](int first, const Palette* p, const char* what) {
        for (int i = first; i < 255; ++i) {
            EXPECT_EQ(p->entries[i].red, fallback[i].red) << what << " " << i;
            EXPECT_EQ(p->entries[i].blue, fallback[i].blue) << what << " " << i;
        }
        EXPECT_EQ(p->entries[0].red + p->entries[0].green + p->entries[0].blue, 0) << what;
        EXPECT_EQ(p->entries[255].red + p->entries[255].green + p->entries[255].blue, 765) << what;
    };
    // Fewer than 256 colours: the rest keeps the default.
    write("FEW", make_bitmap_file(2, 1, 8, {{9, 8, 7}, {1, 2, 3}, {4, 5, 6}}, {0, 1}));
    // The file's colour 0, {9, 8, 7}, gives way to the fixed black, so only its colours 1 and 2
    // show up in the palette.
    Palette* few = load_palette_from_image("FEW");
    EXPECT_EQ(few->entries[1].red, 1);
    EXPECT_EQ(few->entries[1].blue, 3);
    expect_default_from(3, few, "few colours");
    i_release_palette(few);

    std::vector<uint8_t> small_header = make_bitmap_file(2, 1, 8, {{9, 8, 7}}, {0, 0});
    // The low byte of the info header's size: 39 is one less than the 40 bytes such a header
    // needs.
    small_header[14] = 39;
    write("SMALLHEADER", small_header);
    std::vector<uint8_t> deep = make_bitmap_file(2, 1, 8, {{9, 8, 7}}, {0, 0});
    // The low byte of the bit count, at 28 in the file, changed from 8 to 24.
    deep[14 + 14] = 24;
    write("DEEP", deep);
    for (const char* name : {"SMALLHEADER", "DEEP", "NOSUCHIMAGE"}) {
        // Even an unusable or absent image yields a palette, which the caller owns and must
        // release.
        Palette* p = load_palette_from_image(name);
        expect_default_from(1, p, name);
        i_release_palette(p);
    }
}

TEST_F(LoadingTest, EachMissingImageEndsTheStartUpWithItsMessage)
{
    // Each round hides one image and starts from fresh headless state. run_intro() returns 0 on
    // this failure too, so the message box is what tells it apart. No frame may have been
    // presented, and the device and all surfaces must be gone, however many images had loaded
    // before the missing one.
    for (const SceneImage& image : scene_images) {
        IntroRun missing;
        start_headless(missing);
        headless_hide_resource(image.name);
        EXPECT_EQ(run_intro(), 0);
        // Unhidden before the next round, so that exactly one image is missing each time.
        headless_unhide_resources();
        EXPECT_EQ(headless_test.last_message_box, image.failure_message);
        EXPECT_TRUE(missing.presents.empty());
        EXPECT_FALSE(display.device);
        EXPECT_EQ(i_live_surface_count(), 0);
    }
}

TEST_F(LoadingTest, AMissingResourceIsFoundAsAFileOfTheSameName)
{
    ResourceData tag{};
    // Fetched before the resource is hidden, since its bytes become the file's contents.
    ASSERT_TRUE(i_find_resource(resource_bitmap, "SIGNET", &tag));
    std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The resource starts at the info header, so a 14-byte file header is put in front of it. The
    // rows follow the 40-byte header and two colours of four bytes: 14 + 40 + 8 = 62.
    uint32_t offset = 14 + 40 + 8;
    std::memcpy(&file[10], &offset, 4);
    file.insert(file.end(), tag.data, tag.data + tag.size);
    write("SIGNET", file);
    headless_hide_resource("SIGNET");
    // The close message comes after the third frame, which is why exactly three presents are
    // expected below.
    headless_post_after(3, {msg_close, 0});
    EXPECT_EQ(run_intro(), 0);
    EXPECT_EQ(headless_test.message_boxes, 0u);
    EXPECT_EQ(run.presents.size(), 3u);
}

TEST_F(LoadingTest, AMalformedFileOfAMissingImagesNameIsAMissingImage)
{
    // The signature is right, but five bytes do not even fill the 14-byte file header.
    write("SIGNET", {'B', 'M', 1, 2, 3});
    headless_hide_resource("SIGNET");
    EXPECT_EQ(run_intro(), 0);
    EXPECT_EQ(headless_test.last_message_box, "Loading Ozinar & Tervil failed!");
}

TEST(Decoder, RejectsMalformedBitmaps)
{
    // 5 pixels at 4 bits make 4-byte rows, so the file has 62 + 3 * 4 = 74 bytes. It must decode
    // as it stands, so that each rejection below comes from the one thing changed.
    const std::vector<uint8_t> good = make_bitmap_file(5, 3, 4, {{1, 2, 3}, {4, 5, 6}}, std::vector<uint8_t>(15, 1));
    Bitmap bitmap;
    ASSERT_TRUE(decode_bitmap_file(good.data(), good.size(), bitmap));
    EXPECT_EQ(bitmap.width, 5);
    EXPECT_EQ(bitmap.pixels.size(), 15u);

    // Returns a copy of the good file with some bytes overwritten in place; the length stays 74.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> changed = good;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + static_cast<long>(at));
        return changed;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Several values sit at a limit. The huge width is 0x40000000, whose 4 bits per pixel make
    // 2^32 bits, which wraps to 0 in 32-bit arithmetic. 17 colours exceed the 16 that 4 bits can
    // name; 16 are allowed, but their table would end at 54 + 64 = 118, past the 74 bytes. Byte
    // size - 12 is the first of the rows, and 0xFF there makes two pixels of value 15 in a table
    // of two. A rows offset of 54 points at the table's start.
    const Case cases[] = {
        {"truncated rows", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"empty", {}},
        {"no signature", with(0, {'X', 'M'})},
        {"huge width", with(18, {0, 0, 0, 0x40})},
        {"negative height", with(22, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"zero width", with(18, {0, 0, 0, 0})},
        {"two planes", with(26, {2, 0})},
        {"24 bits", with(28, {24, 0})},
        {"compressed", with(30, {2, 0, 0, 0})},
        {"colour count past 2^bits", with(46, {17, 0, 0, 0})},
        {"colour count past the data", with(46, {16, 0, 0, 0})},
        {"pixel value past the table", with(good.size() - 12, {0xFF})},
        {"rows offset past the end", with(10, {0xFF, 0xFF, 0, 0})},
        {"rows offset inside the table", with(10, {54, 0, 0, 0})},
        {"header size past the data", with(14, {0xFF, 0xFF, 0, 0})},
    };
    for (const Case& c : cases) {
        Bitmap out;
        EXPECT_FALSE(decode_bitmap_file(c.bytes.data(), c.bytes.size(), out)) << c.what;
    }
}

TEST(ResourceCatalogue, EveryNameIsFoundExactly)
{
    const char* names[] = {"CIRCLE", "BUBBLE8", "BUBBLE16", "BUBBLE32", "BUBBLE64", "LOGO", "PFISH",
                           "YFISH", "TFISH", "PFISHL", "YFISHL", "TFISHL", "FONT", "SIGNET"};
    for (const char* name : names) {
        ResourceData data{};
        EXPECT_TRUE(i_find_resource(resource_bitmap, name, &data)) << name;
        Bitmap bitmap;
        EXPECT_TRUE(decode_dib(data.data, data.size, bitmap)) << name;
    }
    ResourceData data{};
    // Names are matched with their case, and a name counts only under its own resource type, as
    // the next check shows.
    EXPECT_FALSE(i_find_resource(resource_bitmap, "circle", &data));
    EXPECT_FALSE(i_find_resource(resource_rcdata, "CIRCLE", &data));
    ASSERT_TRUE(i_find_resource(resource_rcdata, "#100", &data));
    EXPECT_EQ(data.size, 51809u);
    // The 17 characters include the trailing space but not the literal's terminating zero.
    EXPECT_EQ(std::memcmp(data.data, "Extended Module: ", 17), 0);
    EXPECT_TRUE(i_find_resource(resource_group_icon, "#101", &data));
    // An icon group is a 6-byte header followed by 14 bytes per image, here four images.
    EXPECT_EQ(data.size, 6u + 14 * 4);
}

// Row 16 of the fish icon crosses its outline, body, eye and fin: neighbouring pixels
// differ in colour (the nibble order), in transparency (the mask) and from rows 15 and
// 17 (rows stored bottom first).
TEST(WindowIcon, TheThirtyTwoPixelImageIsDecoded)
{
    IconPixels icon{};
    ASSERT_TRUE(load_window_icon(&icon));
    // The top byte is alpha. A transparent pixel must be zero throughout, its colour bytes
    // included.
    const uint32_t clear = 0x00000000, black = 0xff000000, body = 0xffff00ff, fin = 0xff800080, eye = 0xffffffff;
    const uint32_t row_16[32] = {clear, clear, black, fin,   body,  body,  body,  black, body,  body,  body,
                                 body,  body,  body,  body,  body,  body,  body,  body,  body,  body,  black,
                                 eye,   eye,   eye,   eye,   black, black, eye,   black, clear, clear};
    // The image is stored top row first, 32 pixels to a row, so row 16 starts at 512. Upside down,
    // row y would land at 31 - y and row 15 would appear here.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(icon.argb[16 * 32 + x], row_16[x]) << "column " << x;
    for (int x = 0; x < 32; ++x) EXPECT_EQ(icon.argb[x], clear) << "top row, column " << x;
    EXPECT_EQ(icon.argb[15 * 32 + 1], black); // row 15 starts one column earlier than row 16
}
