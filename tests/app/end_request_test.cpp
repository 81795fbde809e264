// An end requested from outside (a signal, the display gone): the intro ends at once
// in every phase, through the whole release, and never hands over.
#include "app/window.h"
#include "intro_fixture.h"
#include "music/music.h"
#include "platform/headless/headless_end.h"
#include "platform/i_end_request.h"
#include "platform/shared/end_latch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Message times below are counted in presented frames, so a time above 220 falls in the show and a
// smaller one in the opening.
constexpr uint32_t opening_frames = 220;
constexpr uint32_t sigterm = 15;

// The intro run in a folder that holds a follow-on program.
struct EndRequestTest : ::testing::Test {
    // Taken when the fixture is constructed, before SetUp changes the folder; TearDown needs it to
    // get back.
    fs::path previous = fs::current_path();
    fs::path dir;
    IntroRun run;

    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/marivane-end-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The temporary stream is closed at the end of the statement, so the program is complete
        // on disk before any run looks for it.
        std::ofstream(dir / follow_on_name) << "#!/bin/sh\n";
        fs::current_path(dir);
        start_headless(run);
    }
    void TearDown() override
    {
        // 0 stands for no request: one made by a test must not reach the next test.
        headless_request_end(0);
        // The process leaves the folder before it is deleted, so later tests do not start in a
        // directory that is gone.
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    // What the run printed: the headless hand-over says when it would start the program.
    std::string run_intro_capturing()
    {
        // The headless backend says on standard error what it would have started.
        testing::internal::CaptureStderr();
        // A non-fatal check, so the capture is ended on the next line even when the intro returns
        // something else.
        EXPECT_EQ(run_intro(), 0);
        return testing::internal::GetCapturedStderr();
    }

    void expect_released(const char* what)
    {
        EXPECT_FALSE(headless.window_exists) << what;
        EXPECT_TRUE(module_file_path.empty()) << what;
        EXPECT_EQ(music_module, nullptr) << what;
        EXPECT_EQ(music_playback, 0u) << what;
    }
};

} // namespace

TEST_F(EndRequestTest, EndsEveryPhaseAtOnceWithoutTheHandOver)
{
    struct Case {
        const char* phase;
        uint32_t press_after; // 0: none
        uint32_t end_after;
        uint32_t cause;
    };
    // The ends fall at frame 10 of the opening, frame 250 in the show, and frame 260, which is 30
    // frames after the press at 230 and well inside the 128 frames a farewell lasts.
    for (Case c : {Case{"opening", 0, 10, sigterm}, Case{"show", 0, opening_frames + 30, 1},
                   Case{"farewell", opening_frames + 10, opening_frames + 40, end_display_lost}}) {
        run = IntroRun{};
        start_headless(run);
        if (c.press_after) headless_post_after(c.press_after, {msg_lbutton_down, 0});
        headless_post_after(c.end_after, {msg_end_request, c.cause});
        std::string printed = run_intro_capturing();
        // A message due after frame n is handled before frame n + 1 is drawn, so an immediate end
        // leaves exactly n presents.
        EXPECT_EQ(run.presents.size(), c.end_after) << c.phase;
        EXPECT_EQ(i_end_requested(), c.cause) << c.phase;
        // The folder does hold a follow-on program, so the missing text comes from the end request
        // and not from a missing file.
        EXPECT_EQ(printed.find("would start"), std::string::npos) << c.phase;
        expect_released(c.phase);
    }
}

// The counterpart of the test above: in the same folder an ordinary close does print the text,
// which shows that its absence elsewhere means something.
TEST_F(EndRequestTest, AClosedWindowStillHandsOver)
{
    headless_post_after(30, {msg_close, 0});
    EXPECT_NE(run_intro_capturing().find("would start"), std::string::npos);
}

// A screensaver's window: presses reach nothing, the end request ends it unreported,
// and however the window goes, no follow-on program comes after it.
TEST_F(EndRequestTest, InAGivenWindowOnlyTheEndRequestEndsTheShowAndNothingFollows)
{
    struct Case {
        const char* ending;
        Message last;
    };
    // Had the presses counted, the run would stop at 10 presents, or at 220 + 5 + 128 = 353 by way
    // of a farewell. Reaching all 520 shows that they were ignored.
    for (Case c : {Case{"end request", {msg_end_request, sigterm}}, Case{"close", {msg_close, 0}}}) {
        run = IntroRun{};
        start_headless(run);
        headless.quiet = false;
        in_given_window = true;
        headless_post_after(10, {msg_lbutton_down, 0});          // in the opening: the end at once
        headless_post_after(11, {msg_key_down, key_escape});
        headless_post_after(opening_frames + 5, {msg_lbutton_down, 0}); // in the show: the farewell
        headless_post_after(opening_frames + 300, c.last);
        std::string printed = run_intro_capturing();
        EXPECT_EQ(run.presents.size(), opening_frames + 300) << c.ending;
        bool farewell = false;
        for (const PresentRecord& present : run.presents) farewell = farewell || present.phase == Farewell;
        EXPECT_FALSE(farewell) << c.ending;
        EXPECT_EQ(printed, "") << c.ending;
        expect_released(c.ending);
    }
    // This global outlives the test, and would change how presses and closes act in later ones.
    in_given_window = false;
}

TEST_F(EndRequestTest, DuringTheStartUpPauseNoWindowIsMade)
{
    headless_request_end(sigterm);
    std::string printed = run_intro_capturing();
    EXPECT_FALSE(headless.window_shown);
    EXPECT_TRUE(run.presents.empty());
    // The request was there before the run began, so the pause has to be cut short and not slept
    // through.
    EXPECT_LT(headless.slept_ms, module_pause_ms);
    EXPECT_EQ(printed.find("would start"), std::string::npos);
    expect_released("pause");
}

TEST(EndLatch, TheFirstCauseStaysAndOneTakerActsOnIt)
{
    clear_end_request();
    // Refusing 0 as a cause leaves it free to mean "nothing taken" in the results of
    // take_end_request.
    EXPECT_FALSE(latch_end_request(0)) << "0 is no request";
    EXPECT_EQ(take_end_request(EndTaker::loop), 0u) << "nothing to take yet";
    EXPECT_EQ(end_request_taker(), EndTaker::nobody);
    EXPECT_TRUE(latch_end_request(sigterm));
    EXPECT_FALSE(latch_end_request(end_display_lost));
    EXPECT_EQ(end_request_cause(), sigterm);
    EXPECT_EQ(take_end_request(EndTaker::loop), sigterm);
    EXPECT_EQ(take_end_request(EndTaker::loop), 0u) << "taken once";
    EXPECT_EQ(take_end_request(EndTaker::at_once), 0u);
    EXPECT_EQ(end_request_taker(), EndTaker::loop);
    EXPECT_EQ(end_request_cause(), sigterm) << "taking leaves the cause";
    clear_end_request();
}

TEST(EndLatch, OfTwoThreadsTakingAtOnceExactlyOneGetsIt)
{
    for (int round = 0; round < 200; ++round) {
        clear_end_request();
        latch_end_request(sigterm);
        uint32_t got[2] = {};
        std::thread watcher([&] { got[1] = take_end_request(EndTaker::at_once); });
        // Each thread writes its own element, and got[1] is read only after the join, so the test
        // itself adds no race.
        got[0] = take_end_request(EndTaker::loop);
        watcher.join();
        // One winner gives 15 + 0 = 15; two would give 30, and none 0.
        ASSERT_EQ(got[0] + got[1], sigterm) << "round " << round;
        EndTaker winner = got[0] ? EndTaker::loop : EndTaker::at_once;
        ASSERT_EQ(end_request_taker(), winner) << "round " << round;
    }
    clear_end_request();
}
