// The window procedure and the message loop: what each message does, and that a
// waiting message always comes before a frame.
#include "app/transitions.h"
#include "app/window.h"
#include "display/display.h"
#include "intro_fixture.h"
#include "platform/headless/headless_end.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t opening_frames = 220;

Message press()
{
    return {msg_lbutton_down, 0};
}

// Runs the whole intro with the scripted messages; returns the recorded presents.
IntroRun run_with(std::initializer_list<std::pair<uint32_t, Message>> script, bool keep_pixels = false)
{
    IntroRun run;
    run.keep_pixels = keep_pixels;
    start_headless(run);
    for (auto& [after, message] : script) headless_post_after(after, message);
    EXPECT_EQ(run_intro(), 0);
    return run;
}

} // namespace

TEST(WindowProcedure, ActivationFollowsTheFlag)
{
    struct Case {
        uint32_t wparam;
        bool active;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        app_active = !c.active;
        EXPECT_EQ(window_procedure({msg_activate_app, c.wparam}), 0);
        EXPECT_EQ(app_active, c.active) << "wparam " << c.wparam;
    }
}

TEST(WindowProcedure, CursorMessageIsHandled)
{
    EXPECT_EQ(window_procedure({msg_set_cursor, 0}), 1);
}

TEST(WindowProcedure, PressesMoveShowAndFarewellToFarewell)
{
    for (Phase phase : {Show, Farewell}) {
        for (Message m : {Message{msg_lbutton_down, 0}, Message{msg_key_down, key_escape}}) {
            IntroPhase = phase;
            window_procedure(m);
            EXPECT_EQ(IntroPhase, Farewell);
        }
    }
}

TEST(WindowProcedure, OtherKeysChangeNothing)
{
    IntroPhase = Show;
    window_procedure({msg_key_down, 'A'});
    window_procedure({msg_key_down, 13});
    EXPECT_EQ(IntroPhase, Show);
}

TEST(MessageLoop, PressInTheOpeningClosesAtOnce)
{
    for (Message m : {Message{msg_lbutton_down, 0}, Message{msg_key_down, key_escape}}) {
        IntroRun run = run_with({{10, m}});
        EXPECT_EQ(run.presents.size(), 10u);
        EXPECT_FALSE(headless.window_exists);
    }
}

TEST(MessageLoop, PressDuringShowMakesTheNextFrameAFarewellFrame)
{
    IntroRun run = run_with({{opening_frames + 5, press()}});
    ASSERT_GT(run.presents.size(), opening_frames + 6);
    EXPECT_EQ(run.presents[opening_frames - 1].phase, Show); // the last opening frame switched
    EXPECT_EQ(run.presents[opening_frames + 4].phase, Show);
    EXPECT_EQ(run.presents[opening_frames + 5].phase, Farewell);
    EXPECT_EQ(run.presents.size(), opening_frames + 5 + 128);
}

TEST(MessageLoop, FurtherPressesInTheFarewellChangeNothing)
{
    IntroRun run = run_with({{opening_frames + 5, press()},
                             {opening_frames + 6, press()},
                             {opening_frames + 50, {msg_key_down, key_escape}},
                             {opening_frames + 120, press()}});
    EXPECT_EQ(run.presents.size(), opening_frames + 5 + 128);
}

TEST(MessageLoop, SystemCloseEndsEveryPhaseAtOnce)
{
    for (uint32_t after : {1u, 100u, opening_frames + 10, opening_frames + 60}) {
        bool farewell = after > opening_frames + 20;
        IntroRun run = farewell ? run_with({{opening_frames + 20, press()}, {after, {msg_close, 0}}})
                                : run_with({{after, {msg_close, 0}}});
        EXPECT_EQ(run.presents.size(), after);
        EXPECT_FALSE(headless.window_exists);
    }
}

TEST(MessageLoop, NoFrameIsDrawnWhileInactive)
{
    // Were a frame drawn while inactive, the close due after frame 6 would come
    // after six presents; as it is, the loop waits and the close arrives first.
    IntroRun run = run_with({{5, {msg_activate_app, 0}}, {6, {msg_close, 0}}});
    EXPECT_EQ(run.presents.size(), 5u);
}

TEST(MessageLoop, InactivityFreezesTheShowWhereItStood)
{
    IntroRun run = run_with({{opening_frames + 10, {msg_activate_app, 0}},
                             {opening_frames + 11, {msg_activate_app, 1}},
                             {opening_frames + 20, press()}});
    // Every frame advanced the show by one step, the pause included.
    EXPECT_EQ(run.presents.size(), opening_frames + 20 + 128);
}

TEST(MessageLoop, AMessageComesBeforeEachFrame)
{
    // A close and a press waiting together: both are handled before any frame.
    IntroRun run = run_with({{3, {msg_key_down, 'X'}}, {3, {msg_close, 0}}});
    EXPECT_EQ(run.presents.size(), 3u);
}

TEST(MessageLoop, TheOpeningRunsTwoHundredTwentyFrames)
{
    IntroRun run = run_with({{opening_frames + 1, {msg_close, 0}}});
    ASSERT_EQ(run.presents.size(), opening_frames + 1);
    for (uint32_t i = 0; i + 1 < opening_frames; ++i) ASSERT_EQ(run.presents[i].phase, Opening) << i;
    EXPECT_EQ(run.presents[opening_frames].phase, Show);
}

// The message that destroys the window only destroys it; the release and the quit
// come with the destroy message that the loop hands over next, never from inside
// the first message's handling.
TEST(MessageLoop, TheDestroyMessageFollowsTheHandlerThatDestroyedTheWindow)
{
    constexpr uint32_t sigterm = 15;
    for (Message m : {Message{msg_close, 0}, Message{msg_end_request, sigterm}}) {
        for (bool through_loop : {false, true}) {
            IntroRun run;
            start_headless(run);
            ASSERT_EQ(init_intro(), 0);
            if (m.id == msg_end_request) headless_request_end(sigterm);
            if (through_loop)
                dispatch_message(m);
            else
                window_procedure(m);
            EXPECT_FALSE(headless.window_exists) << m.id;
            EXPECT_EQ(display.device, !through_loop) << m.id << " released: " << through_loop;
            Message next{msg_activate_app, 0};
            bool quit_waits = false;
            while (i_peek_message(&next) && !quit_waits) quit_waits = i_get_message().id == msg_quit;
            EXPECT_EQ(quit_waits, through_loop) << m.id;
            if (!through_loop) window_procedure({msg_destroy, 0});
            headless_request_end(0);
        }
    }
}
