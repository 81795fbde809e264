// The intro's side of the music: the calls into the sound system in order, the
// fade's volumes, and the private temporary file.
#include "app/transitions.h"
#include "fake_sound.h"
#include "intro_fixture.h"
#include "music/music.h"
#include "platform/i_resource.h"
#include "seam/headless_faults.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using Calls = std::vector<std::string>;

// TMPDIR points at a fresh directory for each test, so files_left counts only what the test or the
// music code put there.
struct MusicTest : ::testing::Test {
    fs::path temp;
    IntroRun run;

    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/marivane-music-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp = pattern;
        setenv("TMPDIR", temp.c_str(), 1);
        fake_sound = FakeSound{};
        start_headless(run);
    }
    void TearDown() override
    {
        unsetenv("TMPDIR");
        fs::remove_all(temp);
    }

    size_t files_left() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(temp), fs::directory_iterator()));
    }

    // Each present recorded, and the most temporary files seen at any of them.
    size_t most_files = 0;
    // The hook captures nothing, so the fixture comes in through present_user. It calls
    // record_present itself, so that run.presents still fills while the files are counted.
    void watch_presents()
    {
        most_files = 0;
        headless.present_hook = [](uint32_t index, const Surface& shown, const Palette& palette, void* user) {
            auto& test = *static_cast<MusicTest*>(user);
            record_present(index, shown, palette, &test.run);
            test.most_files = std::max(test.most_files, test.files_left());
        };
        headless.present_user = this;
    }
};

} // namespace

TEST_F(MusicTest, ANormalRunPlaysFromTheEndOfTheOpeningAndFadesOut)
{
    headless_post_after(230, {msg_lbutton_down, 0});
    run_intro();
    // set_volume stands here once because operations_called folds the fade's run of calls; the
    // loop below looks at them one by one.
    EXPECT_EQ(operations_called(), (Calls{"startup", "init", "start_background", "load", "play", "set_volume", "stop",
                                          "free", "stop_background", "close"}));
    std::vector<uint32_t> volumes;
    for (const SoundCall& call : fake_sound.calls) {
        if (call.operation == "start_background") {
            EXPECT_EQ(call.argument, 0u);
        } else if (call.operation == "play") {
            EXPECT_EQ(call.volume, 1u) << "loop flag";
        } else if (call.operation == "set_volume" || call.operation == "stop") {
            // 3 is the handle the fake's play returned, so the fade and the stop must pass on that
            // same playback.
            EXPECT_EQ(call.argument, 3u);
        }
        if (call.operation == "set_volume") volumes.push_back(call.volume);
    }
    ASSERT_EQ(volumes.size(), 128u);
    // Integer division holds each volume for two steps: 64, 64, 63, 63 and so on, down to 1 at i =
    // 126 and 127. Silence comes from the stop, not from a volume of 0.
    for (size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(volumes[i], 64 - i / 2) << "fade step " << i + 1;
    EXPECT_EQ(fake_sound.loaded_bytes.size(), 51809u);
    EXPECT_EQ(files_left(), 0u);
}

TEST_F(MusicTest, PlayStartsInTheFrameThatEndsTheOpening)
{
    // The close comes after present 221, just late enough for the 220th frame, where play is
    // expected, to be drawn.
    headless_post_after(221, {msg_close, 0});
    run_intro();
    auto play = std::find_if(fake_sound.calls.begin(), fake_sound.calls.end(),
                             [](const SoundCall& call) { return call.operation == "play"; });
    ASSERT_NE(play, fake_sound.calls.end());
    EXPECT_EQ(play->presents_before, 219u); // drawn as the 220th frame, before its present
}

TEST_F(MusicTest, EscapeInTheOpeningNeverPlaysAndStillCleansUp)
{
    headless_post_after(50, {msg_key_down, key_escape});
    run_intro();
    // Escape comes after present 50, long before play at the 220th frame, so there is no playback
    // to fade or stop, yet the loaded module must still be freed.
    EXPECT_EQ(operations_called(),
              (Calls{"startup", "init", "start_background", "load", "free", "stop_background", "close"}));
    EXPECT_EQ(files_left(), 0u);
}

TEST_F(MusicTest, AStartupFailureOnlyDeletesTheFileAndTheSecondReleaseFindsNothing)
{
    headless_hide_resource("FONT");
    run_intro();
    headless_unhide_resources();
    EXPECT_EQ(headless_test.last_message_box, "Loading Font failed!");
    // The sound system was never started; both releases only stop what may run.
    EXPECT_EQ(operations_called(), (Calls{"stop_background", "close", "stop_background", "close"}));
    EXPECT_EQ(files_left(), 0u);
}

TEST_F(MusicTest, NoModuleMeansASilentShowWithTheSameFade)
{
    fake_sound.load_fails = true;
    headless_post_after(225, {msg_lbutton_down, 0});
    run_intro();
    // A null module leaves nothing to play, fade, stop or free, so those calls are missing while
    // the background play is still shut down.
    EXPECT_EQ(operations_called(), (Calls{"startup", "init", "start_background", "load", "stop_background", "close"}));
    // 225 presents up to the click, then the fade's 128 steps, one present each: 353 in all.
    EXPECT_EQ(run.presents.size(), 225u + 128u);
}

// --mute: the sound system is never started and the module never written, while the
// opening's pause, the phases and the fade's colours stay those of a run with music.
TEST_F(MusicTest, MutedNothingIsWrittenOrStartedAndTheShowIsTheSame)
{
    std::vector<PresentRecord> with_music;
    uint32_t slept_with_music = 0;
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "with music");
        fake_sound = FakeSound{};
        run = IntroRun{};
        start_headless(run);
        watch_presents();
        music_muted = muted;
        headless_post_after(230, {msg_lbutton_down, 0});
        run_intro();
        // Reset before the first ASSERT below, which returns from the test at once on failure and
        // would leave later tests muted.
        music_muted = false;
        ASSERT_EQ(run.presents.size(), 230u + 128u);
        EXPECT_EQ(most_files, muted ? 0u : 1u);
        EXPECT_EQ(files_left(), 0u);
        if (!muted) {
            with_music = std::move(run.presents);
            slept_with_music = headless.slept_ms;
            continue;
        }
        // Only the release's steps, which find nothing open.
        EXPECT_EQ(operations_called(), (Calls{"stop_background", "close"}));
        EXPECT_EQ(headless.slept_ms, slept_with_music);
        for (size_t i = 0; i < run.presents.size(); ++i) {
            ASSERT_EQ(run.presents[i].phase, with_music[i].phase) << "present " << i + 1;
            ASSERT_EQ(std::memcmp(run.presents[i].palette, with_music[i].palette, sizeof run.presents[i].palette), 0)
                << "present " << i + 1;
        }
    }
}

TEST_F(MusicTest, AnUnwritableTemporaryDirectoryMeansSilence)
{
    // The directory does not exist, so no file can be created there; load must then never be
    // reached, but the show still presents its ten frames.
    setenv("TMPDIR", (temp / "missing").c_str(), 1);
    headless_post_after(10, {msg_close, 0});
    run_intro();
    Calls calls = operations_called();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "load"), calls.end());
    EXPECT_EQ(run.presents.size(), 10u);
}

TEST_F(MusicTest, TheTemporaryFileIsPrivateAndHoldsTheModule)
{
    write_module_file();
    ASSERT_FALSE(module_file_path.empty());
    fs::path path = module_file_path;
    EXPECT_EQ(path.parent_path(), temp);
    // rfind with position 0 matches only at the start, so this tests a prefix and leaves the rest
    // of the name free.
    EXPECT_EQ(path.filename().string().rfind("tidepool", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), module_resource.size);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), module_resource.data));
    EXPECT_EQ(headless.slept_ms, 2000u); // the pause after the write
    music_shutdown();
    EXPECT_FALSE(fs::exists(path));
    music_shutdown(); // a second time finds nothing to do
}

TEST_F(MusicTest, APlantedLinkIsNeverFollowed)
{
    fs::path victim = temp / "victim";
    std::ofstream(victim) << "keep me";
    // The links take the plain names and the unfilled template, so a file opened for writing
    // through one of them would change the victim.
    for (const char* name : {"tidepool", "tidepool.temp", "tidepool-XXXXXX"})
        fs::create_symlink(victim, temp / name);
    write_module_file();
    EXPECT_FALSE(fs::is_symlink(module_file_path));
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    music_shutdown();
    EXPECT_TRUE(fs::exists(victim));
}
