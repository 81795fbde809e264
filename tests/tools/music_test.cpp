// The intro's music module: its form read back byte by byte, its regeneration,
// and two players' view of it (libxmp, the intro's own, and openmpt123).
#include "tools/music/compose.h"
#include "tools/music/xm_writer.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// In bytes. The file itself, the read-back end of the last sample and the composer's target are
// all held to this number.
constexpr size_t expected_size = 51809;
constexpr int channel_count = 8;
constexpr int render_rate = 44100;
// A row is 4 ticks, and a tick lasts 2.5 / 125 = 0.02 s, so a row takes 0.08 s.
constexpr double row_seconds = 4 * 2.5 / 125;
// Thirteen positions play twelve patterns, because pattern 6 comes twice.
const std::vector<uint8_t> expected_orders = {0, 2, 1, 3, 4, 5, 6, 7, 6, 8, 9, 10, 11};

std::vector<uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts a path in double quotes, so that spaces in it do not split the shell command.
std::string quoted(const std::string& text)
{
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

// Read once and then shared by the tests. If the file is not there the vector is empty, and the
// first read through ByteReader throws.
const std::vector<uint8_t>& module_bytes()
{
    static const std::vector<uint8_t> bytes = read_bytes(MUSIC_FILE);
    return bytes;
}

// --- Our own small reader of the XM layout, independent of the writer. ---

struct Cell {
    // Zero stands for a field the file leaves out. The order of the fields is the order in which
    // the file stores them.
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct ReadPattern {
    uint32_t header_size = 0;
    uint8_t packing = 0;
    int rows = 0;
    // Row after row, with the channels side by side: with 8 channels, cell 19 is row 2, channel 3.
    std::vector<Cell> cells;
};

struct ReadSample {
    uint32_t length = 0, loop_start = 0, loop_length = 0;
    uint8_t volume = 0, type = 0, panning = 0;
    int8_t finetune = 0, relative_note = 0;
    // One entry per byte of length, so it holds 8-bit samples only.
    std::vector<int8_t> data;       // decoded from the deltas
};

struct ReadInstrument {
    uint32_t header_size = 0;
    std::string name;
    int sample_count = 0;
    uint32_t sample_header_size = 0;
    std::vector<ReadSample> samples;
};

struct ReadModule {
    uint32_t header_size = 0;
    int song_length = 0, restart = 0, channels = 0, pattern_count = 0, instrument_count = 0;
    int flags = 0, tempo = 0, bpm = 0;
    std::vector<uint8_t> order_table;   // all 256 entries
    std::vector<ReadPattern> patterns;
    std::vector<ReadInstrument> instruments;
    size_t end = 0;                     // just past the last sample's data
};

class ByteReader {
public:
    // Keeps a reference, not a copy: the vector has to outlive the reader.
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint8_t u8(size_t at) const { return bytes_.at(at); }
    // Numbers are little-endian and built from single checked reads, so a truncated file raises
    // out_of_range instead of giving wrong values.
    uint16_t u16(size_t at) const { return static_cast<uint16_t>(u8(at) | u8(at + 1) << 8); }
    uint32_t u32(size_t at) const { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; }
    std::string text(size_t at, size_t size) const
    {
        // The iterators below are not checked, so the range is tested here first.
        if (at + size > bytes_.size()) throw std::out_of_range("text beyond the file");
        return std::string(bytes_.begin() + static_cast<long>(at), bytes_.begin() + static_cast<long>(at + size));
    }

private:
    const std::vector<uint8_t>& bytes_;
};

Cell read_cell(const ByteReader& in, size_t& at)
{
    uint8_t first = in.u8(at);
    // With its top bit set, the first byte is a mask of the fields that follow: 0x83 means note
    // and instrument, and 0x80 alone is an empty cell. Without it, that byte is already the note
    // and all five fields are present.
    uint8_t present = first & 0x80 ? first & 0x1f : 0x1f;
    // Only a mask byte is stepped over. A plain note stays at the position and is read again as
    // field 0.
    if (first & 0x80) ++at;
    uint8_t fields[5] = {};
    for (int i = 0; i < 5; ++i)
        if (present & (1 << i)) fields[i] = in.u8(at++);
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

ReadPattern read_pattern(const ByteReader& in, size_t& at, int channels)
{
    ReadPattern pattern;
    pattern.header_size = in.u32(at);
    pattern.packing = in.u8(at + 4);
    pattern.rows = in.u16(at + 5);
    size_t packed_size = in.u16(at + 7);
    // Moves on by the size the header states rather than by a fixed 9, so at reaches the cells
    // even if the header were longer.
    at += pattern.header_size;
    size_t end = at + packed_size;
    for (int i = 0; i < pattern.rows * channels; ++i) pattern.cells.push_back(read_cell(in, at));
    // Cells vary in length, so one misread would shift everything after it. Comparing the end with
    // the packed size stops the reading at the pattern where that happens.
    if (at != end) throw std::runtime_error("packed pattern data does not end where its header says");
    return pattern;
}

ReadSample read_sample_header(const ByteReader& in, size_t at)
{
    ReadSample sample;
    sample.length = in.u32(at);
    sample.loop_start = in.u32(at + 4);
    sample.loop_length = in.u32(at + 8);
    sample.volume = in.u8(at + 12);
    sample.finetune = static_cast<int8_t>(in.u8(at + 13));
    sample.type = in.u8(at + 14);
    sample.panning = in.u8(at + 15);
    // A signed number of semitones, like finetune a byte that needs the cast to come out negative.
    sample.relative_note = static_cast<int8_t>(in.u8(at + 16));
    return sample;
}

void read_sample_data(const ByteReader& in, size_t& at, ReadSample& sample)
{
    // Each stored byte is the change from the value before, starting from 0 for each sample: 10,
    // 5, -3 decode to 10, 15, 12. The sum wraps within 8 bits, so 100 followed by 100 gives -56.
    int8_t value = 0;
    for (uint32_t i = 0; i < sample.length; ++i) {
        value = static_cast<int8_t>(value + static_cast<int8_t>(in.u8(at++)));
        sample.data.push_back(value);
    }
}

ReadInstrument read_instrument(const ByteReader& in, size_t& at)
{
    ReadInstrument instrument;
    instrument.header_size = in.u32(at);
    instrument.name = in.text(at + 4, 22);
    instrument.sample_count = in.u16(at + 27);
    // An instrument without samples need not carry this field, so it is read only when there are
    // some.
    if (instrument.sample_count > 0) instrument.sample_header_size = in.u32(at + 29);
    at += instrument.header_size;
    // All sample headers of an instrument come first and their data follows in the same order, so
    // two loops are needed.
    for (int i = 0; i < instrument.sample_count; ++i) {
        instrument.samples.push_back(read_sample_header(in, at));
        at += instrument.sample_header_size;
    }
    for (ReadSample& sample : instrument.samples) read_sample_data(in, at, sample);
    return instrument;
}

ReadModule read_module(const std::vector<uint8_t>& bytes)
{
    ByteReader in(bytes);
    ReadModule module;
    module.header_size = in.u32(60);
    module.song_length = in.u16(64);
    module.restart = in.u16(66);
    module.channels = in.u16(68);
    module.pattern_count = in.u16(70);
    module.instrument_count = in.u16(72);
    module.flags = in.u16(74);
    module.tempo = in.u16(76);
    module.bpm = in.u16(78);
    for (size_t i = 0; i < 256; ++i) module.order_table.push_back(in.u8(80 + i));
    // The header size counts from its own offset, 60. With 276 the patterns start at 336, just
    // behind the 256 order entries that begin at 80.
    size_t at = 60 + module.header_size;
    // The position runs on from pattern to pattern and then through the instruments. Nothing in
    // the file points to them, so they must be read in this order.
    for (int i = 0; i < module.pattern_count; ++i) module.patterns.push_back(read_pattern(in, at, module.channels));
    for (int i = 0; i < module.instrument_count; ++i) module.instruments.push_back(read_instrument(in, at));
    module.end = at;
    return module;
}

const ReadModule& module()
{
    // Parsed once. If the layout is broken, the exception fails the calling test, and the next
    // caller tries again.
    static const ReadModule read = read_module(module_bytes());
    return read;
}

// --- The file's form. ---

TEST(MusicFile, FixedTextFieldsStandWhereTheFormatPutsThem)
{
    struct Field {
        size_t offset;
        std::string bytes;
    };
    // The fields follow each other without a gap: 17 bytes, 20, 1 and 20 lead to the two version
    // bytes at 58, and the song header begins at 60.
    const Field fields[] = {
        {0, "Extended Module: "},
        {17, "Happy Birthday!     "},
        {37, "\x1a"},
        {38, "FastTracker v2.00   "},
        {58, std::string("\x04\x01", 2)},
    };
    ByteReader in(module_bytes());
    for (const Field& field : fields)
        EXPECT_EQ(in.text(field.offset, field.bytes.size()), field.bytes) << "at offset " << field.offset;
}

TEST(MusicFile, SongHeaderHoldsTheSongsShape)
{
    const ReadModule& song = module();
    EXPECT_EQ(song.header_size, 276u);
    EXPECT_EQ(song.song_length, 13);
    // After the last position the song goes on at position 1, so position 0 is heard once only.
    EXPECT_EQ(song.restart, 1);
    EXPECT_EQ(song.channels, 8);
    EXPECT_EQ(song.pattern_count, 12);
    EXPECT_EQ(song.instrument_count, 6);
    EXPECT_EQ(song.flags, 0) << "the Amiga frequency table";
    EXPECT_EQ(song.tempo, 4);
    EXPECT_EQ(song.bpm, 125);
}

TEST(MusicFile, OrderTablePlaysTheIntroOnceThenTheLoop)
{
    const std::vector<uint8_t>& table = module().order_table;
    std::vector<uint8_t> used(table.begin(), table.begin() + 13);
    EXPECT_EQ(used, expected_orders);
    // The table has 256 entries whatever the song's length; those behind the 13 in use must be
    // zero.
    for (size_t i = 13; i < table.size(); ++i) EXPECT_EQ(table[i], 0) << "order entry " << i;
}

TEST(MusicFile, PatternsHaveTheirRowsAndValidCells)
{
    const ReadModule& song = module();
    ASSERT_EQ(song.patterns.size(), 12u);
    for (size_t p = 0; p < song.patterns.size(); ++p) {
        const ReadPattern& pattern = song.patterns[p];
        EXPECT_EQ(pattern.header_size, 9u);
        EXPECT_EQ(pattern.packing, 0);
        // Pattern 0, used only at position 0, is six rows longer than the others.
        EXPECT_EQ(pattern.rows, p == 0 ? 70 : 64) << "pattern " << p;
        for (const Cell& cell : pattern.cells) {
            // 1 to 96 are notes, 97 is key-off and 0 is no note.
            EXPECT_LE(cell.note, 97) << "pattern " << p;
            EXPECT_LE(cell.instrument, 6) << "pattern " << p;
            if (cell.volume != 0) {
                // In the volume column, 0x10 to 0x50 set a volume of 0 to 64. Other values would
                // be slides and other effects, which this song does not use.
                EXPECT_TRUE(cell.volume >= 0x10 && cell.volume <= 0x50) << "pattern " << p;
            }
            if (cell.instrument != 0) {
                // An instrument number may stand only beside a real note, never alone or with a
                // key-off.
                EXPECT_TRUE(cell.note >= 1 && cell.note <= 96) << "pattern " << p;
            }
        }
    }
}

TEST(MusicFile, InstrumentsHaveOneEightBitSampleEachThreeLooping)
{
    // The low two bits of a sample's type: 0 plays once, 1 loops forwards.
    const uint8_t expected_loop_types[] = {0, 0, 1, 1, 0, 1};   // kick, snare/hat, bass, lead, pluck, pad
    const ReadModule& song = module();
    ASSERT_EQ(song.instruments.size(), 6u);
    for (size_t i = 0; i < song.instruments.size(); ++i) {
        const ReadInstrument& instrument = song.instruments[i];
        SCOPED_TRACE("instrument " + std::to_string(i + 1));
        EXPECT_EQ(instrument.header_size, 263u);
        // The name field is 22 bytes padded with zeros or spaces, so some other character has to
        // be found in it.
        EXPECT_NE(instrument.name.find_first_not_of(std::string(1, '\0') + " "), std::string::npos) << "a name";
        ASSERT_EQ(instrument.sample_count, 1);
        EXPECT_EQ(instrument.sample_header_size, 40u);
        const ReadSample& sample = instrument.samples[0];
        EXPECT_EQ(sample.type & 0x10, 0) << "8-bit";
        EXPECT_EQ(sample.type & 0x03, expected_loop_types[i]);
        EXPECT_GT(sample.length, 0u);
        if (sample.type & 0x03) {
            EXPECT_GT(sample.loop_length, 0u);
            // The loop must end inside the sample's data.
            EXPECT_LE(sample.loop_start + sample.loop_length, sample.length);
        }
    }
}

TEST(MusicFile, IsExactlyItsSizeWithTheLastSampleEndingTheFile)
{
    EXPECT_EQ(module_bytes().size(), expected_size);
    // The reader's final position is compared as well, so that bytes left over after the last
    // sample would show.
    EXPECT_EQ(module().end, expected_size);
}

// A jump between the end of a loop and its start, or a one-shot that stops away
// from zero, is heard as a click on every note.
TEST(MusicFile, SamplesLoopAndEndWithoutAClick)
{
    for (const ReadInstrument& instrument : module().instruments) {
        const ReadSample& sample = instrument.samples.at(0);
        SCOPED_TRACE(instrument.name.c_str());
        if (sample.type & 0x03) {
            int last = sample.data[sample.loop_start + sample.loop_length - 1];
            int first = sample.data[sample.loop_start];
            // The sample's own largest step between neighbours is the measure: a jump at the loop
            // point no bigger than that does not stand out.
            int largest_step = 0;
            for (size_t i = 1; i < sample.data.size(); ++i)
                largest_step = std::max(largest_step, std::abs(sample.data[i] - sample.data[i - 1]));
            EXPECT_LE(std::abs(first - last), largest_step);
        } else {
            // A one-shot has to end within 2 of zero, on a scale that goes to 127.
            EXPECT_LE(std::abs(sample.data.back()), 2);
        }
    }
}

TEST(MusicFile, EveryInstrumentAndChannelPlaysNotes)
{
    // Seven counters, because instruments are numbered from 1; slot 0 collects notes that name no
    // instrument.
    std::vector<int> instrument_notes(7), channel_notes(channel_count);
    for (const ReadPattern& pattern : module().patterns)
        for (size_t i = 0; i < pattern.cells.size(); ++i) {
            const Cell& cell = pattern.cells[i];
            if (cell.note < 1 || cell.note > 96) continue;
            // The remainder is the channel, since cells are stored row by row.
            ++channel_notes[i % channel_count];
            ++instrument_notes[cell.instrument];
        }
    for (int i = 1; i <= 6; ++i) EXPECT_GT(instrument_notes[i], 0) << "instrument " << i;
    for (int c = 0; c < channel_count; ++c) EXPECT_GT(channel_notes[c], 0) << "channel " << c;
}

// --- The maker. ---

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "music_test_XXXXXX").string();
        // mkdtemp fills in the X characters in place, which needs a writable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

using MusicMaker = TempDir;

TEST_F(MusicMaker, RegeneratesTheCommittedFileByteForByte)
{
    fs::path out = dir / "music.xm";
    std::string command = quoted(MAKE_MUSIC) + " " + quoted(out.string());
    // Checked first, so that a maker that fails is not reported as a difference between files.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(read_bytes(out) == module_bytes()) << "resources/music.xm is not what make_music writes";
}

TEST(MusicComposer, FitsTheLastSampleToAnyRoomyFileSize)
{
    // Tried at the real size and with 5000 bytes more, so the size has to follow the argument and
    // not merely match the committed file.
    for (size_t size : {expected_size, expected_size + 5000}) {
        XmModule composed = compose_module(size);
        EXPECT_EQ(write_module(composed).size(), size);
    }
}

TEST(MusicComposer, FailsLoudlyWhenTheCompositionDoesNotFit)
{
    try {
        compose_module(expected_size - 20000);
        // Reached only if no exception was thrown. An exception of another type is not caught here
        // and fails the test too.
        FAIL() << "composed a module into too small a file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("does not fit"), std::string::npos) << error.what();
    }
}

// --- libxmp, the intro's player. ---

struct Player {
    // Created by the member initialiser, so it exists before the constructor's body loads the
    // module into it.
    xmp_context context = xmp_create_context();
    Player()
    {
        if (xmp_load_module_from_memory(context, module_bytes().data(), static_cast<long>(module_bytes().size())) != 0)
            throw std::runtime_error("libxmp does not load the module");
        // Format 0 is 16-bit signed stereo, which samples() and sample_count() rely on.
        xmp_start_player(context, render_rate, 0);
    }
    ~Player()
    {
        // Takes down in reverse what the constructor set up: playing, module, context.
        xmp_end_player(context);
        xmp_release_module(context);
        xmp_free_context(context);
    }
    // Two copies would free the same context.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    xmp_frame_info frame{};
    // One tick; false at an error or the end.
    bool play()
    {
        if (xmp_play_frame(context) != 0) return false;
        // The frame's buffer belongs to libxmp and is filled anew by the next tick, so the samples
        // must be used or copied before play() is called again.
        xmp_get_frame_info(context, &frame);
        return true;
    }
    const int16_t* samples() const { return static_cast<const int16_t*>(frame.buffer); }
    // The size is in bytes. The result counts single 16-bit values, so left and right are counted
    // separately.
    int sample_count() const { return frame.buffer_size / 2; }
};

// Gathers sound over many calls, so that a level can be taken over a whole song without keeping
// its samples.
struct Level {
    double sum_of_squares = 0.0;
    long count = 0;
    int peak = 0;
    void add(const int16_t* samples, int n)
    {
        for (int i = 0; i < n; ++i) {
            sum_of_squares += static_cast<double>(samples[i]) * samples[i];
            // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        count += n;
    }
    // Relative to full scale, 32768. The tiny addend keeps the logarithm finite: pure silence
    // gives -200 dB. At least one sample must have been added, as the mean divides by count.
    double rms_db() const { return 10.0 * std::log10(sum_of_squares / count / (32768.0 * 32768.0) + 1e-20); }
    double peak_db() const { return 20.0 * std::log10(peak / 32768.0 + 1e-20); }
};

TEST(Libxmp, LoadsTheModuleWithItsShape)
{
    Player player;
    xmp_module_info info;
    xmp_get_module_info(player.context, &info);
    EXPECT_STREQ(info.mod->name, "Happy Birthday!");
    EXPECT_EQ(info.mod->chn, 8);
    EXPECT_EQ(info.mod->len, 13);
    EXPECT_EQ(info.mod->rst, 1);
    EXPECT_EQ(info.mod->ins, 6);
    EXPECT_EQ(info.mod->spd, 4);
    EXPECT_EQ(info.mod->bpm, 125);
    // libxmp keeps the orders in a larger array, of which the first len entries are the song.
    std::vector<uint8_t> orders(info.mod->xxo, info.mod->xxo + info.mod->len);
    EXPECT_EQ(orders, expected_orders);
}

TEST(Libxmp, PlaysAMinuteWithoutErrorAndNotSilent)
{
    Player player;
    Level level;
    // 60 s * 44100 * 2 channels = 5292000 values. The song lasts 838 rows, or 67.04 s, so this
    // stays within its first pass.
    long wanted = 60L * render_rate * 2;
    while (level.count < wanted) {
        ASSERT_TRUE(player.play()) << "stopped after " << level.count / (2.0 * render_rate) << " s";
        level.add(player.samples(), player.sample_count());
    }
    EXPECT_GT(level.rms_db(), -30.0);
    // A value of 32767 would mean that the mix has reached the upper limit.
    EXPECT_LT(level.peak, 32767);
}

// The positions in the order libxmp reports them, each once per stretch.
std::vector<int> positions_heard(Player& player, int loops)
{
    std::vector<int> positions;
    // A position lasts many ticks; only a change is recorded. The walk ends at an error or once
    // the player has looped the given number of times.
    while (player.play() && player.frame.loop_count < loops)
        if (positions.empty() || positions.back() != player.frame.pos) positions.push_back(player.frame.pos);
    return positions;
}

TEST(Libxmp, AfterTheLastPositionPlaybackGoesOnAtTheSecond)
{
    Player player;
    std::vector<int> positions = positions_heard(player, 3);
    std::vector<int> expected;
    // Positions 0 to 12, then 1 to 12, then 1 again: 26 entries that cross the loop point twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int position = pass == 0 ? 0 : 1; position < 13; ++position) expected.push_back(position);
    expected.push_back(1);
    // Makes sure that resize only cuts. On a shorter list it would add zeros instead.
    ASSERT_GE(positions.size(), expected.size());
    positions.resize(expected.size());
    EXPECT_EQ(positions, expected);
}

// The verse (position 1) sounds the same whether the intro or the loop leads into
// it: after its first row, in which the notes from before are ramped away, the two
// passes do not differ at all.
TEST(Libxmp, TheLoopEntersTheVerseAsTheIntroDoes)
{
    Player player;
    std::vector<std::vector<int16_t>> passes(2);
    // Goes to 0 when position 1 is entered from the intro and to 1 when the loop enters it; -1
    // means not reached yet.
    int pass = -1;
    int previous = -1;
    while (player.play() && player.frame.loop_count < 2) {
        // Counts entries, not ticks: only the first tick at position 1 after another position
        // raises it.
        if (player.frame.pos == 1 && previous != 1) ++pass;
        previous = player.frame.pos;
        if (pass >= 0 && pass < 2 && player.frame.pos == 1 && player.frame.row >= 1)
            passes[pass].insert(passes[pass].end(), player.samples(), player.samples() + player.sample_count());
    }
    ASSERT_EQ(pass, 1) << "position 1 played twice";
    // The comparison below indexes both passes by the length of the first.
    ASSERT_EQ(passes[0].size(), passes[1].size());
    Level signal, difference;
    for (size_t i = 0; i < passes[0].size(); ++i) {
        int16_t a = passes[0][i];
        int16_t d = static_cast<int16_t>(passes[1][i] - a);
        signal.add(&a, 1);
        difference.add(&d, 1);
    }
    // 60 dB below the signal is a thousandth of its amplitude. Two identical passes give -200 dB.
    EXPECT_LT(difference.rms_db(), signal.rms_db() - 60.0);
}

// The parameter is the channel that stays audible while the others are muted.
class LibxmpChannel : public ::testing::TestWithParam<int> {};

TEST_P(LibxmpChannel, ReachesTheMixOnItsOwn)
{
    Player player;
    // The last argument mutes when it is 1 and unmutes when it is 0, so only the channel under
    // test gets 0.
    for (int c = 0; c < channel_count; ++c) xmp_channel_mute(player.context, c, c != GetParam());
    Level level;
    while (player.play() && player.frame.loop_count < 1) level.add(player.samples(), player.sample_count());
    EXPECT_GT(level.rms_db(), -50.0);
    EXPECT_GT(level.peak_db(), -24.0);
}

// The end of Range is not included: channels 0 to 7.
INSTANTIATE_TEST_SUITE_P(EveryChannel, LibxmpChannel, ::testing::Range(0, channel_count));

// --- openmpt123, a second opinion. ---

std::string openmpt123()
{
    // The two folders are searched once and the answer is kept. It is empty if neither has the
    // program, which Openmpt::SetUp turns into a failure.
    static const std::string path = [] {
        for (const char* dir : {"/usr/bin", "/usr/local/bin"})
            if (fs::exists(fs::path(dir) / "openmpt123")) return (fs::path(dir) / "openmpt123").string();
        return std::string();
    }();
    return path;
}

std::string run_output(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // If the shell cannot be started the output stays empty, and info_value then reports each
    // label as missing.
    if (!pipe) return output;
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

// The value after "Label...: " on its line, as openmpt123 --info prints them.
std::string info_value(const std::string& info, const std::string& label)
{
    // The line break in front makes the label match only at the start of a line, so the very first
    // line of the output cannot be found.
    size_t at = info.find("\n" + label);
    if (at == std::string::npos) return "(missing)";
    // Skips the dots that pad the label: the value starts two characters after the colon and runs
    // to the end of the line.
    size_t colon = info.find(": ", at);
    size_t end = info.find('\n', colon);
    return info.substr(colon + 2, end - colon - 2);
}

class Openmpt : public TempDir {
protected:
    void SetUp() override
    {
        TempDir::SetUp();
        ASSERT_FALSE(openmpt123().empty()) << "openmpt123 is not installed; the test command installs it "
                                              "(apt-get install openmpt123)";
        file = dir / "music.xm";
        // Works on a copy, because the rendering writes its WAV next to the input, here
        // music.xm.wav.
        fs::copy_file(MUSIC_FILE, file);
    }
    fs::path file;
};

TEST_F(Openmpt, InfoReportsTheSameStructure)
{
    std::string info = run_output(quoted(openmpt123()) + " --info " + quoted(file.string()) + " 2>&1");
    EXPECT_EQ(info_value(info, "Title"), "Happy Birthday!");
    // Only searched for "xm", as the line may say more about the format.
    EXPECT_NE(info_value(info, "Type").find("xm"), std::string::npos) << info_value(info, "Type");
    EXPECT_EQ(info_value(info, "Channels"), "8");
    EXPECT_EQ(info_value(info, "Orders"), "13");
    EXPECT_EQ(info_value(info, "Patterns"), "12");
    EXPECT_EQ(info_value(info, "Instruments"), "6");
    EXPECT_EQ(info_value(info, "Samples"), "6");
    // The song once: the 70-row intro and the twelve looping positions.
    std::string duration = info_value(info, "Duration");
    double minutes = 0.0, seconds = 0.0;
    // The duration is printed as minutes and seconds; both parts must be read before the sum is
    // formed.
    ASSERT_EQ(std::sscanf(duration.c_str(), "%lf:%lf", &minutes, &seconds), 2) << duration;
    // 838 rows of 0.08 s make 67.04 s.
    EXPECT_NEAR(60.0 * minutes + seconds, (70 + 12 * 64) * row_seconds, 0.1);
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav read_wav(const fs::path& path)
{
    std::vector<uint8_t> bytes = read_bytes(path);
    ByteReader in(bytes);
    Wav wav;
    if (in.text(0, 4) != "RIFF" || in.text(8, 4) != "WAVE") throw std::runtime_error("not a WAV file");
    // Each chunk is an 8-byte head and its data, plus a padding byte if the size is odd: a size of
    // 5 moves on by 14. The condition makes sure that a whole head is left to read.
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + in.u32(at + 4) + (in.u32(at + 4) & 1)) {
        std::string id = in.text(at, 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's head, so the data begins at 8 with a two-byte format
            // code and the channel count follows at 10.
            wav.channels = in.u16(at + 10);
            wav.rate = static_cast<int>(in.u32(at + 12));
            wav.bits = in.u16(at + 22);
        } else if (id == "data") {
            // The stated size may exceed what the file holds, so it is cut to the bytes that are
            // there.
            size_t size = std::min<size_t>(in.u32(at + 4), bytes.size() - at - 8);
            // An odd byte at the end is ignored, as it is no whole sample.
            for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(in.u16(at + 8 + i)));
        }
    }
    return wav;
}

TEST_F(Openmpt, RenderOfTheWholeSongIsNeitherSilentNorClipped)
{
    // Integer output is asked for because read_wav takes the data as 16-bit values; the check of
    // wav.bits confirms it.
    std::string command = quoted(openmpt123()) + " --quiet --render --force --no-float --samplerate 44100 " +
                          quoted(file.string()) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Wav wav = read_wav(file.string() + ".wav");
    ASSERT_EQ(wav.bits, 16);
    ASSERT_EQ(wav.channels, 2);
    double seconds = static_cast<double>(wav.samples.size()) / (2.0 * wav.rate);
    // A second of tolerance, wider than for the reported duration, since this is the length of the
    // sound actually written.
    EXPECT_NEAR(seconds, (70 + 12 * 64) * row_seconds, 1.0);
    Level level;
    level.add(wav.samples.data(), static_cast<int>(wav.samples.size()));
    // The peak must lie between -12 and -1 dB and the mean level between -24 and -10 dB, so a mix
    // that is too quiet fails as well as one that is too loud.
    EXPECT_LT(level.peak_db(), -1.0) << "too near full scale";
    EXPECT_GT(level.peak_db(), -12.0);
    EXPECT_GT(level.rms_db(), -24.0);
    EXPECT_LT(level.rms_db(), -10.0);
}

} // namespace
