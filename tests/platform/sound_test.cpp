// The sound system against a real module player: playback, looping, volume, the
// life cycle and bad modules. Built twice: against the headless output (the frames
// drive the mixing, the sound lands in a WAV file, so every sample can be checked)
// and, with SOUND_TEST_SDL_OUTPUT, against the SDL output with its player thread.
#include "platform/i_sound.h"
#include "platform/shared/sound/sound_drive.h"
#ifndef SOUND_TEST_SDL_OUTPUT
#include "platform/headless/headless_audio.h"
#endif

#include <gtest/gtest.h>
#include <xmp.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#ifdef SOUND_TEST_SDL_OUTPUT
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// ---- A tiny XM module: two channels, one instrument with a looping square wave.

struct XmNote {
    uint8_t row;
    uint8_t channel;
    uint8_t note; // 1 = C-0 ... 49 = C-4
};

struct XmSong {
    std::vector<uint8_t> orders{0, 1, 2};
    uint16_t restart = 1;
    uint16_t rows = 8;
    uint16_t speed = 3; // ticks per row: 3 x 20 ms at 125 BPM, so 480 ms per pattern
    uint16_t bpm = 125;
    uint16_t channels = 2;
    std::vector<std::vector<XmNote>> patterns{{{0, 0, 49}}, {{0, 0, 53}}, {{0, 0, 56}, {4, 1, 44}}};
};

constexpr uint32_t square_length = 32;

void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void put_text(std::vector<uint8_t>& out, const char* text, size_t width)
{
    size_t length = std::strlen(text);
    for (size_t i = 0; i < width; ++i) out.push_back(i < length ? static_cast<uint8_t>(text[i]) : 0);
}

void put_pattern(std::vector<uint8_t>& out, const XmSong& song, const std::vector<XmNote>& notes)
{
    std::vector<uint8_t> packed;
    for (uint8_t row = 0; row < song.rows; ++row)
        for (uint8_t channel = 0; channel < song.channels; ++channel) {
            const XmNote* found = nullptr;
            for (const XmNote& note : notes)
                if (note.row == row && note.channel == channel) found = &note;
            if (!found) {
                packed.push_back(0x80); // an empty cell
                continue;
            }
            packed.push_back(0x80 | 0x01 | 0x02); // note and instrument follow
            packed.push_back(found->note);
            packed.push_back(1);
        }
    put(out, 9, 4); // pattern header length
    out.push_back(0); // packing type
    put(out, song.rows, 2);
    put(out, static_cast<uint32_t>(packed.size()), 2);
    out.insert(out.end(), packed.begin(), packed.end());
}

void put_instrument(std::vector<uint8_t>& out)
{
    size_t start = out.size();
    put(out, 263, 4); // instrument header size
    put_text(out, "square", 22);
    out.push_back(0);
    put(out, 1, 2); // one sample
    put(out, 40, 4); // sample header size
    out.resize(out.size() + 96 + 48 + 48, 0); // every note to sample 0; no envelopes
    out.resize(start + 263, 0); // envelope counts and flags, vibrato, fadeout: all off
    put(out, square_length, 4);
    put(out, 0, 4); // loop start
    put(out, square_length, 4); // loop length
    out.push_back(64); // volume
    out.push_back(0); // finetune
    out.push_back(1); // forward loop, 8-bit
    out.push_back(128); // panning
    out.push_back(0); // relative note
    out.push_back(0);
    put_text(out, "square", 22);
    // Delta-coded 8-bit samples: 16 at +64, then 16 at -64.
    for (uint32_t i = 0; i < square_length; ++i)
        out.push_back(i == 0 ? 64 : i == square_length / 2 ? static_cast<uint8_t>(-128) : 0);
}

std::vector<uint8_t> build_xm(const XmSong& song)
{
    std::vector<uint8_t> out;
    put_text(out, "Extended Module: ", 17);
    put_text(out, "fixture", 20);
    out.push_back(0x1A);
    put_text(out, "sound test", 20);
    put(out, 0x0104, 2);
    put(out, 276, 4); // header size from here: 20 bytes and the order table
    put(out, static_cast<uint32_t>(song.orders.size()), 2);
    put(out, song.restart, 2);
    put(out, song.channels, 2);
    put(out, static_cast<uint32_t>(song.patterns.size()), 2);
    put(out, 1, 2); // instruments
    put(out, 0, 2); // flags: the Amiga frequency table
    put(out, song.speed, 2);
    put(out, song.bpm, 2);
    for (size_t i = 0; i < 256; ++i) out.push_back(i < song.orders.size() ? song.orders[i] : 0);
    for (const std::vector<XmNote>& notes : song.patterns) put_pattern(out, song, notes);
    put_instrument(out);
    return out;
}

// ---- Files.

struct TempDir {
    std::filesystem::path path;
};

TempDir make_temp_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sound_test_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::perror("mkdtemp");
        std::abort(); // never fall back to a shared directory that TearDown would empty
    }
    return {std::filesystem::path(name.data())};
}

std::string write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double rms(const std::vector<int16_t>& stereo, size_t first_frame, size_t end_frame)
{
    end_frame = std::min(end_frame, stereo.size() / 2);
    if (end_frame <= first_frame) return 0;
    double sum = 0;
    for (size_t i = first_frame * 2; i < end_frame * 2; ++i) sum += double(stereo[i]) * stereo[i];
    return std::sqrt(sum / double((end_frame - first_frame) * 2));
}

constexpr uint32_t rate = 44100;

// Runs `work` on a thread of its own. A hang ends the test program with the test
// named, rather than stalling the suite: a thread that never returns cannot be joined.
void finishes_within(std::chrono::seconds bound, const std::function<void()>& work)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    if (finished.wait_for(bound) == std::future_status::ready) {
        worker.join();
        return;
    }
    ADD_FAILURE() << "still mixing after " << bound.count() << " s";
    std::fflush(stdout);
    std::_Exit(1);
}

std::vector<uint8_t> found_by_fuzzing()
{
    return read_file(std::filesystem::path(MARIVANE_FUZZ_REGRESSIONS) / "fuzz_module_file" / "module-loops.xm");
}

struct SoundTest : ::testing::Test {
    TempDir dir = make_temp_dir();

    std::string module_file(const XmSong& song = {}, const char* name = "song.xm")
    {
        return write_file(dir.path / name, build_xm(song));
    }

    void TearDown() override
    {
        i_sound_close();
        std::filesystem::remove_all(dir.path);
    }
};

#ifndef SOUND_TEST_SDL_OUTPUT

// ---- The headless output: the frames drive the mixing into a WAV file.

struct Wav {
    bool valid = false;
    uint32_t rate = 0;
    uint32_t channels = 0;
    uint32_t bits = 0;
    std::vector<int16_t> samples;
};

uint32_t get_u32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

Wav read_wav(const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes = read_file(path);
    Wav wav;
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVEfmt ", 8) != 0 ||
        std::memcmp(&bytes[36], "data", 4) != 0)
        return wav;
    uint32_t data_size = get_u32(bytes, 40);
    wav.valid = get_u32(bytes, 4) == 36 + data_size && bytes.size() == 44 + size_t(data_size) &&
                get_u32(bytes, 16) == 16 && (bytes[20] | bytes[21] << 8) == 1;
    wav.channels = bytes[22] | bytes[23] << 8;
    wav.rate = get_u32(bytes, 24);
    wav.bits = bytes[34] | bytes[35] << 8;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2)
        wav.samples.push_back(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8));
    return wav;
}

struct HeadlessSoundTest : SoundTest {
    std::filesystem::path wav_path = dir.path / "out.wav";

    void open_output()
    {
        std::filesystem::remove(wav_path); // the writer never replaces a file
        ASSERT_TRUE(headless_audio_write_wav(wav_path.string().c_str()));
        i_sound_startup();
        ASSERT_TRUE(i_sound_init());
        i_sound_start_background_play(0);
    }

    Wav close_and_read()
    {
        i_sound_close();
        EXPECT_TRUE(headless_audio_ok());
        return read_wav(wav_path);
    }

    // One run of the fixture: `volume` set after `switch_frame` frames, `total` in all.
    std::vector<int16_t> run_with_volume(uint32_t switch_frame, uint32_t volume, uint32_t total)
    {
        open_output();
        uint32_t playback = i_sound_play_module(i_sound_load_module(module_file().c_str()), true);
        sound_drive_to(switch_frame);
        i_sound_set_music_volume(playback, volume);
        sound_drive_to(total);
        return close_and_read().samples;
    }
};

TEST_F(HeadlessSoundTest, SilentUntilPlayedThenTheModuleSounds)
{
    open_output();
    SoundStatus status = sound_status();
    EXPECT_TRUE(status.output_is_device);
    EXPECT_FALSE(status.player_running); // the frames mix, not a thread
    sound_drive_to(4410);
    SoundModule* module = i_sound_load_module(module_file().c_str());
    ASSERT_NE(module, nullptr);
    uint32_t playback = i_sound_play_module(module, true);
    EXPECT_GE(playback, 1u);
    EXPECT_LE(playback, 16u);
    sound_drive_to(4410 + rate);

    Wav wav = close_and_read();
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.rate, rate);
    EXPECT_EQ(wav.channels, 2u);
    EXPECT_EQ(wav.bits, 16u);
    ASSERT_EQ(wav.samples.size(), size_t(4410 + rate) * 2);
    EXPECT_EQ(rms(wav.samples, 0, 4410), 0.0);
    EXPECT_GT(rms(wav.samples, 4410, 4410 + rate), 1000.0);
}

TEST_F(HeadlessSoundTest, DrivingFollowsThePresentedFrames)
{
    open_output();
    i_sound_play_module(i_sound_load_module(module_file().c_str()), true);
    // At 85 frames per second a frame holds 518.8 samples: the per-frame counts are
    // uneven, the total must still be exact.
    for (uint32_t present = 1; present <= 200; ++present) sound_drive_to(sound_frames_for_presents(present, {85, 1}));
    sound_drive_to(100); // never backwards
    EXPECT_EQ(sound_status().mixed_frames, 200u * rate / 85);
    Wav wav = close_and_read();
    EXPECT_EQ(wav.samples.size(), size_t(200u * rate / 85) * 2);
}

// libxmp's own rendering of the whole stretch at once.
std::vector<int16_t> rendered_by_libxmp(const std::string& path, uint32_t frames)
{
    std::vector<int16_t> stereo(size_t(frames) * 2);
    xmp_context context = xmp_create_context();
    if (xmp_load_module(context, path.c_str()) == 0 && xmp_start_player(context, int(rate), 0) == 0) {
        xmp_play_buffer(context, stereo.data(), int(stereo.size() * sizeof(int16_t)), 0);
        xmp_end_player(context);
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return stereo;
}

// Mixed in buffers of the frames' uneven sizes, the sound is libxmp's own, sample for
// sample: nothing of a libxmp frame is lost or repeated between two buffers.
TEST_F(HeadlessSoundTest, UnevenBuffersGiveLibxmpsOwnSound)
{
    constexpr uint32_t presents = 200;
    const uint32_t frames = presents * rate / 85;
    std::string path = module_file();
    open_output();
    i_sound_play_module(i_sound_load_module(path.c_str()), true);
    for (uint32_t present = 1; present <= presents; ++present) sound_drive_to(sound_frames_for_presents(present, {85, 1}));
    Wav wav = close_and_read();
    std::vector<int16_t> expected = rendered_by_libxmp(path, frames);
    ASSERT_GT(rms(expected, 0, frames), 1000.0);
    EXPECT_TRUE(wav.samples == expected);
}

struct LoopCase {
    uint16_t restart;
    std::vector<int32_t> positions; // the order positions heard, in turn
};

struct LoopTest : HeadlessSoundTest, ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ContinuesAtTheRestartPositionWithoutEnd)
{
    XmSong song;
    song.restart = GetParam().restart;
    open_output();
    ASSERT_NE(i_sound_play_module(i_sound_load_module(module_file(song).c_str()), true), 0u);
    std::vector<int32_t> heard;
    int32_t loops = 0;
    // 6 s in steps of 10 ms: the first pass takes 1.44 s, each later pass 0.48 s per pattern.
    for (uint32_t step = 1; step <= 600; ++step) {
        sound_drive_to(step * rate / 100);
        SoundStatus status = sound_status();
        loops = status.loop_count;
        if (heard.empty() || heard.back() != status.position) heard.push_back(status.position);
    }
    heard.resize(std::min(heard.size(), GetParam().positions.size()));
    EXPECT_EQ(heard, GetParam().positions);
    EXPECT_GE(loops, 2);
    Wav wav = close_and_read();
    EXPECT_GT(rms(wav.samples, 5 * rate, 6 * rate), 1000.0); // still playing at the end
}

INSTANTIATE_TEST_SUITE_P(RestartPositions, LoopTest,
                         ::testing::Values(LoopCase{1, {0, 1, 2, 1, 2, 1, 2, 1}},
                                           LoopCase{0, {0, 1, 2, 0, 1, 2, 0, 1}},
                                           LoopCase{2, {0, 1, 2}}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             return "restart_" + std::to_string(info.param.restart);
                         });

TEST_F(HeadlessSoundTest, WithoutLoopTheModuleEndsInSilence)
{
    open_output();
    i_sound_play_module(i_sound_load_module(module_file().c_str()), false);
    sound_drive_to(3 * rate); // the song lasts 1.44 s
    Wav wav = close_and_read();
    EXPECT_GT(rms(wav.samples, 0, rate), 1000.0);
    EXPECT_EQ(rms(wav.samples, 3 * rate / 2, 3 * rate), 0.0);
}

struct VolumeCase {
    uint32_t set;
    uint32_t applied;
};

struct VolumeTest : HeadlessSoundTest, ::testing::WithParamInterface<VolumeCase> {};

// Against a run at the full level: every sample before the change is the same,
// every sample mixed after it is scaled linearly by the new volume.
TEST_P(VolumeTest, AppliesFromTheNextPassLinearly)
{
    constexpr uint32_t switch_frame = 20000;
    constexpr uint32_t total = 30000;
    std::vector<int16_t> full = run_with_volume(switch_frame, 64, total);
    std::vector<int16_t> changed = run_with_volume(switch_frame, GetParam().set, total);
    ASSERT_EQ(full.size(), size_t(total) * 2);
    ASSERT_EQ(changed.size(), full.size());
    ASSERT_GT(rms(full, switch_frame, total), 1000.0);
    size_t wrong_before = 0;
    size_t wrong_after = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        bool after = i >= size_t(switch_frame) * 2;
        int32_t expected = after ? full[i] * int32_t(GetParam().applied) / 64 : full[i];
        if (changed[i] != expected) ++(after ? wrong_after : wrong_before);
    }
    EXPECT_EQ(wrong_before, 0u);
    EXPECT_EQ(wrong_after, 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, VolumeTest,
                         ::testing::Values(VolumeCase{64, 64}, VolumeCase{63, 63}, VolumeCase{32, 32},
                                           VolumeCase{1, 1}, VolumeCase{0, 0}, VolumeCase{200, 64}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) {
                             return "set_" + std::to_string(info.param.set);
                         });

TEST_F(HeadlessSoundTest, EachPlayStartsAtFullVolumeWithAFreshHandle)
{
    open_output();
    SoundModule* module = i_sound_load_module(module_file().c_str());
    uint32_t previous = 0;
    for (int play = 0; play < 20; ++play) {
        uint32_t playback = i_sound_play_module(module, true);
        ASSERT_GE(playback, 1u);
        ASSERT_LE(playback, 16u);
        EXPECT_NE(playback, previous);
        // The replaced playback's handle is stale.
        EXPECT_FALSE(i_sound_set_music_volume(previous, 0));
        EXPECT_FALSE(i_sound_stop_module(previous));
        EXPECT_TRUE(i_sound_set_music_volume(playback, 0));
        previous = playback;
    }
    // The last set left volume 0; a new play is back at 64 and sounds.
    sound_drive_to(rate / 2);
    i_sound_play_module(module, true);
    sound_drive_to(rate);
    Wav wav = close_and_read();
    EXPECT_EQ(rms(wav.samples, 0, rate / 2), 0.0);
    EXPECT_GT(rms(wav.samples, rate / 2, rate), 1000.0);
}

TEST_F(HeadlessSoundTest, StopFreeAndCloseAreCleanAndIdempotent)
{
    // Before any start-up everything is harmless.
    EXPECT_TRUE(i_sound_stop_background_play());
    EXPECT_TRUE(i_sound_close());
    open_output();
    EXPECT_FALSE(i_sound_init()); // already open
    SoundModule* module = i_sound_load_module(module_file().c_str());
    uint32_t playback = i_sound_play_module(module, true);
    sound_drive_to(rate / 2);
    EXPECT_TRUE(i_sound_stop_module(playback));
    EXPECT_FALSE(i_sound_stop_module(playback));
    EXPECT_FALSE(i_sound_set_music_volume(playback, 10));
    EXPECT_EQ(sound_status().playback, 0u);
    sound_drive_to(rate); // silence after the stop
    EXPECT_TRUE(i_sound_free_module(module));
    EXPECT_FALSE(i_sound_free_module(module));
    EXPECT_EQ(i_sound_play_module(module, true), 0u);
    EXPECT_TRUE(i_sound_stop_background_play());
    EXPECT_TRUE(i_sound_stop_background_play());
    EXPECT_TRUE(i_sound_close());
    EXPECT_TRUE(i_sound_close());
    EXPECT_FALSE(sound_status().output_open);
    Wav wav = read_wav(wav_path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.samples.size(), size_t(rate) * 2);
    EXPECT_GT(rms(wav.samples, 0, rate / 2), 1000.0);
    EXPECT_EQ(rms(wav.samples, rate / 2, rate), 0.0);
}

TEST_F(HeadlessSoundTest, CloseReleasesWhatIsStillLoadedAndPlaying)
{
    open_output();
    SoundModule* module = i_sound_load_module(module_file().c_str());
    uint32_t playback = i_sound_play_module(module, true);
    sound_drive_to(rate / 10);
    EXPECT_TRUE(i_sound_close());
    EXPECT_FALSE(i_sound_stop_module(playback));
    EXPECT_FALSE(i_sound_free_module(module));
    EXPECT_TRUE(read_wav(wav_path).valid);
}

struct BadModule {
    const char* name;
    std::vector<uint8_t> bytes; // written to the file; none written for "missing"
};

std::vector<uint8_t> text_bytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

std::vector<uint8_t> truncated_module()
{
    std::vector<uint8_t> bytes = build_xm({});
    bytes.resize(200);
    return bytes;
}

std::vector<uint8_t> module_with_bad_header()
{
    std::vector<uint8_t> bytes = build_xm({});
    std::memset(&bytes[60], 0xFF, 20); // header size, song length, channels, patterns...
    return bytes;
}

struct BadModuleTest : HeadlessSoundTest, ::testing::WithParamInterface<BadModule> {};

TEST_P(BadModuleTest, GivesNoModuleAndASilentShow)
{
    std::filesystem::path path = dir.path / "module";
    if (std::strcmp(GetParam().name, "missing") != 0) write_file(path, GetParam().bytes);
    open_output();
    SoundModule* module = i_sound_load_module(path.string().c_str());
    EXPECT_EQ(module, nullptr);
    uint32_t playback = i_sound_play_module(module, true);
    EXPECT_EQ(playback, 0u);
    EXPECT_FALSE(i_sound_set_music_volume(playback, 32));
    EXPECT_FALSE(i_sound_stop_module(playback));
    EXPECT_FALSE(i_sound_free_module(module));
    sound_drive_to(rate);
    Wav wav = close_and_read();
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.samples.size(), size_t(rate) * 2);
    EXPECT_EQ(rms(wav.samples, 0, rate), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadModuleTest,
                         ::testing::Values(BadModule{"missing", {}}, BadModule{"empty", {}},
                                           BadModule{"text", text_bytes("this is no module at all\n")},
                                           BadModule{"truncated", truncated_module()},
                                           BadModule{"bad_header", module_with_bad_header()}),
                         [](const ::testing::TestParamInfo<BadModule>& info) { return std::string(info.param.name); });

// A module that libxmp 4.5.0 plays at tempo 0, so that every frame of it is empty.
struct EndlessModule {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
};

// The same cause, made: no channels, and the first order names a pattern that is not there.
std::vector<uint8_t> no_channels_missing_first_pattern()
{
    XmSong song;
    song.channels = 0;
    song.orders = {5, 0, 1};
    return build_xm(song);
}

const EndlessModule endless_modules[] = {
    {"found_by_fuzzing", found_by_fuzzing},
    {"no_channels_missing_first_pattern", no_channels_missing_first_pattern},
};

std::string endless_module_name(const ::testing::TestParamInfo<EndlessModule>& info)
{
    return info.param.name;
}

struct EndlessModuleTest : HeadlessSoundTest, ::testing::WithParamInterface<EndlessModule> {};

// libxmp takes it and its own buffer loop never returns; here ten seconds of the
// show mix at once, all silence.
TEST_P(EndlessModuleTest, PlaysAsSilenceInBoundedTime)
{
    std::string path = write_file(dir.path / "module", GetParam().bytes());
    open_output();
    uint32_t playback = 0;
    finishes_within(std::chrono::seconds(5), [&] {
        SoundModule* module = i_sound_load_module(path.c_str());
        playback = i_sound_play_module(module, true);
        for (uint32_t step = 1; step <= 100; ++step) sound_drive_to(step * rate / 10);
        i_sound_stop_module(playback);
        i_sound_free_module(module);
    });
    EXPECT_NE(playback, 0u) << "libxmp no longer plays it";
    Wav wav = close_and_read();
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.samples.size(), size_t(10 * rate) * 2);
    EXPECT_EQ(rms(wav.samples, 0, 10 * rate), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Modules, EndlessModuleTest, ::testing::ValuesIn(endless_modules), endless_module_name);

TEST_F(HeadlessSoundTest, NullPathGivesNoModule)
{
    EXPECT_EQ(i_sound_load_module(nullptr), nullptr);
}

TEST_F(HeadlessSoundTest, WithoutAWavNothingIsMixed)
{
    i_sound_startup();
    EXPECT_TRUE(i_sound_init());
    i_sound_start_background_play(0);
    uint32_t playback = i_sound_play_module(i_sound_load_module(module_file().c_str()), true);
    EXPECT_NE(playback, 0u); // everything still succeeds
    sound_drive_to(rate);
    SoundStatus status = sound_status();
    EXPECT_TRUE(status.output_open);
    EXPECT_FALSE(status.output_is_device);
    EXPECT_FALSE(status.player_running);
    EXPECT_EQ(status.mixed_frames, 0u);
}

TEST_F(HeadlessSoundTest, AWavThatCannotBeCreatedIsReported)
{
    std::string path = (dir.path / "no_such_dir" / "out.wav").string();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(headless_audio_write_wav(path.c_str()));
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos);
    EXPECT_FALSE(headless_audio_ok());
}

TEST_F(HeadlessSoundTest, AFullDiskIsReportedNotTruncatedSilently)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(headless_audio_write_wav("/dev/full"));
    i_sound_startup();
    i_sound_init();
    i_sound_play_module(i_sound_load_module(module_file().c_str()), true);
    ::testing::internal::CaptureStderr();
    sound_drive_to(rate);
    i_sound_close();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(headless_audio_ok());
    EXPECT_FALSE(headless_audio_finish());
    EXPECT_NE(said.find("/dev/full"), std::string::npos);
}

TEST_F(HeadlessSoundTest, FinishCompletesAWavTheIntroNeverOpened)
{
    ASSERT_TRUE(headless_audio_write_wav(wav_path.string().c_str()));
    EXPECT_TRUE(headless_audio_finish());
    Wav wav = read_wav(wav_path);
    EXPECT_TRUE(wav.valid);
    EXPECT_TRUE(wav.samples.empty());
}

#else

// ---- The SDL output, fed by the player thread.

struct SdlSoundTest : SoundTest {
    void open_with_driver(const char* driver)
    {
        setenv("SDL_AUDIODRIVER", driver, 1);
        i_sound_startup();
        ASSERT_TRUE(i_sound_init());
        ASSERT_TRUE(i_sound_start_background_play(0));
    }

    void shut_down(SoundModule* module, uint32_t playback)
    {
        EXPECT_TRUE(i_sound_stop_module(playback));
        EXPECT_TRUE(i_sound_free_module(module));
        EXPECT_TRUE(i_sound_stop_background_play());
        EXPECT_FALSE(sound_status().player_running);
        EXPECT_TRUE(i_sound_close());
    }
};

double elapsed_frames(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() * rate;
}

// The file holds everything the device played, silence included, at the device's pace.
TEST_F(SdlSoundTest, TheDiskDriverReceivesTheMusicWhenPlayStarts)
{
    std::filesystem::path raw = dir.path / "disk.raw";
    setenv("SDL_DISKAUDIOFILE", raw.string().c_str(), 1);
    auto opened = std::chrono::steady_clock::now();
    open_with_driver("disk");
    SoundStatus status = sound_status();
    ASSERT_TRUE(status.output_is_device) << "SDL's disk driver did not open";
    EXPECT_TRUE(status.player_running);
    SoundModule* module = i_sound_load_module(module_file().c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double played_at = elapsed_frames(opened);
    uint32_t playback = i_sound_play_module(module, true);
    ASSERT_NE(playback, 0u);
    // The queue never grows beyond one period and the headroom (100 ms).
    uint32_t most_queued = 0;
    for (int sample = 0; sample < 100; ++sample) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        most_queued = std::max(most_queued, sound_status().queued_frames);
    }
    EXPECT_LE(most_queued, rate / 10);
    shut_down(module, playback);

    std::vector<uint8_t> bytes = read_file(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    size_t first_sound = 0;
    while (first_sound < samples.size() && samples[first_sound] == 0) ++first_sound;
    first_sound /= 2;
    // What was queued before the play (silence) does not hold the music back.
    EXPECT_LT(double(first_sound), played_at + rate / 20);
    EXPECT_GT(rms(samples, first_sound, first_sound + rate / 4), 1000.0);
}

struct FallbackCase {
    const char* driver;
};

struct SilentFallbackTest : SdlSoundTest, ::testing::WithParamInterface<FallbackCase> {};

// Whether SDL opens a device that plays nowhere (dummy) or none at all, the music
// is mixed at the pace of the clock and every operation succeeds.
TEST_P(SilentFallbackTest, MixesAtThePaceOfTheClock)
{
    open_with_driver(GetParam().driver);
    EXPECT_TRUE(sound_status().output_open);
    SoundModule* module = i_sound_load_module(module_file().c_str());
    uint32_t playback = i_sound_play_module(module, true);
    ASSERT_NE(playback, 0u);
    auto start = std::chrono::steady_clock::now();
    uint64_t mixed_at_start = sound_status().mixed_frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(i_sound_set_music_volume(playback, 32));
    SoundStatus status = sound_status();
    double elapsed = elapsed_frames(start);
    double mixed = double(status.mixed_frames - mixed_at_start);
    // Never ahead of the clock by more than the queue, and not far behind it.
    EXPECT_LE(mixed, elapsed + rate / 10 + 1);
    EXPECT_GE(mixed, elapsed - rate / 4);
    EXPECT_TRUE(status.position > 0 || status.row > 0) << "the module did not advance";
    shut_down(module, playback);
    EXPECT_FALSE(sound_status().output_open);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SilentFallbackTest,
                         ::testing::Values(FallbackCase{"dummy"}, FallbackCase{"no_such_driver"}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.driver); });

TEST_F(SdlSoundTest, NoDeviceMeansTheSilentOutput)
{
    open_with_driver("no_such_driver");
    SoundStatus status = sound_status();
    EXPECT_TRUE(status.output_open);
    EXPECT_FALSE(status.output_is_device);
    EXPECT_TRUE(status.player_running);
}

TEST_F(SdlSoundTest, StoppingThePlayerEndsTheMixing)
{
    open_with_driver("no_such_driver");
    i_sound_play_module(i_sound_load_module(module_file().c_str()), true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(i_sound_stop_background_play());
    uint64_t mixed = sound_status().mixed_frames;
    EXPECT_GT(mixed, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sound_status().mixed_frames, mixed);
    EXPECT_TRUE(i_sound_close()); // frees the module still loaded
}

// The player thread mixes it under the sound system's lock: every operation still
// gets the lock, and the thread stops.
TEST_F(SdlSoundTest, AnEndlessModuleLeavesThePlayerResponsive)
{
    open_with_driver("no_such_driver");
    std::string path = write_file(dir.path / "module", found_by_fuzzing());
    finishes_within(std::chrono::seconds(5), [&] {
        SoundModule* module = i_sound_load_module(path.c_str());
        uint32_t playback = i_sound_play_module(module, true);
        ASSERT_NE(playback, 0u) << "libxmp no longer plays it";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(sound_status().playback, playback);
        shut_down(module, playback);
    });
}

// Too few processes for one more thread: RLIMIT_NPROC at 0, which root escapes, so a
// child that runs as root first becomes another user. In a child process only.
bool forbid_new_threads()
{
    constexpr uid_t someone = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(someone, someone, someone) != 0 ||
                           setresuid(someone, someone, someone) != 0))
        return false;
    rlimit none{0, 0};
    return setrlimit(RLIMIT_NPROC, &none) == 0;
}

// The output opened, a module loaded, then no thread can be made: no exception and a
// false start, the play still works (nothing mixes), the close is clean.
// The child's folder goes first, as it may no longer be its own after.
[[noreturn]] void play_without_a_player(const char* driver, const std::filesystem::path& folder)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "disk.raw").string().c_str(), 1);
    i_sound_startup();
    bool opened = i_sound_init();
    SoundModule* module = i_sound_load_module((folder / "song.xm").string().c_str());
    std::filesystem::remove_all(folder);
    bool limited = forbid_new_threads();
    bool started = i_sound_start_background_play(0);
    uint32_t playback = i_sound_play_module(module, true);
    SoundStatus status = sound_status();
    bool closed = i_sound_close();
    bool as_expected = opened && module && limited && !started && playback != 0 && !status.player_running &&
                       status.mixed_frames <= rate / 5 && closed;
    std::fflush(stderr);
    _exit(as_expected ? 0 : 1);
}

struct NoThreadCase {
    const char* driver;
    const char* said; // a pattern for standard error
};

struct NoPlayerThreadTest : SdlSoundTest, ::testing::WithParamInterface<NoThreadCase> {};

// A silent show with one line about it: the player's own, or none more when the
// silent output has said so already.
TEST_P(NoPlayerThreadTest, IsASilentShowWithOneLine)
{
    // A fresh process for the child: a fork would copy the state of threads that a
    // sanitizer may run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    module_file();
    EXPECT_EXIT(play_without_a_player(GetParam().driver, dir.path), ::testing::ExitedWithCode(0), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, NoPlayerThreadTest,
    ::testing::Values(
        NoThreadCase{"disk", "marivane: the music cannot be played \\(Resource temporarily unavailable\\); "
                             "the show is silent\n"},
        NoThreadCase{"no_such_driver", "^marivane: no sound output [^\n]*; the show is silent\n$"}),
    [](const ::testing::TestParamInfo<NoThreadCase>& info) { return std::string(info.param.driver); });

// Every operation from this thread while the player thread mixes (run under
// ThreadSanitizer to find races).
TEST_F(SdlSoundTest, OperationsWhileThePlayerMixes)
{
    open_with_driver("no_such_driver");
    std::string first = module_file();
    std::string second = module_file(XmSong{}, "other.xm");
    SoundModule* module = i_sound_load_module(first.c_str());
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    uint32_t turns = 0;
    while (std::chrono::steady_clock::now() < until) {
        uint32_t playback = i_sound_play_module(module, true);
        for (uint32_t volume = 64; volume > 0; volume -= 8) i_sound_set_music_volume(playback, volume);
        SoundModule* other = i_sound_load_module(second.c_str());
        uint32_t other_playback = i_sound_play_module(other, true);
        EXPECT_FALSE(i_sound_stop_module(playback));
        sound_status();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        EXPECT_TRUE(i_sound_stop_module(other_playback));
        EXPECT_TRUE(i_sound_free_module(other));
        ++turns;
    }
    EXPECT_GT(turns, 10u);
    EXPECT_TRUE(i_sound_free_module(module));
    EXPECT_TRUE(i_sound_stop_background_play());
    EXPECT_TRUE(i_sound_close());
}

#endif

} // namespace
