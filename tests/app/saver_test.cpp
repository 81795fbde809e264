// The intro as the system's screensaver: what ends it, what does not, and that it
// never hands over; its preview draws whatever comes, until the host's close.
#include "app/saver.h"
#include "app/saver_start.h"
#include "intro_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr uint32_t in_the_show = 230; // frames: the opening is 220

Message pointer_at(int32_t x, int32_t y)
{
    return {msg_pointer_move, pointer_position(x, y)};
}

// The screensaver or its preview as the system starts it, with the scripted messages.
IntroRun run_saver_with(SaverRequest request, std::initializer_list<std::pair<uint32_t, Message>> script)
{
    IntroRun run;
    start_headless(run);
    for (auto& [after, message] : script) headless_post_after(after, message);
    EXPECT_EQ(run_saver({request, 42}), 0);
    return run;
}

} // namespace

TEST(Saver, EveryKeyAndButtonEndsItAtOnceWithoutTheFollowOn)
{
    // A follow-on in the working folder that the screensaver must leave alone.
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    char folder[] = "/tmp/marivane-saver-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    fs::current_path(folder);
    std::ofstream("horaXXXX.exe") << "#!/bin/sh\n";
    for (Message m : {Message{msg_key_down, 'A'}, Message{msg_key_down, key_escape}, Message{msg_lbutton_down, 0},
                      Message{msg_button_down, 0}}) {
        for (uint32_t after : {10u, in_the_show}) {
            testing::internal::CaptureStderr();
            IntroRun run = run_saver_with(SaverRequest::full_screen, {{after, m}});
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(run.presents.size(), after) << "message " << m.id << " after " << after;
            EXPECT_EQ(run.presents.back().phase, after < 220 ? Opening : Show); // no farewell
            EXPECT_FALSE(headless.window_exists);
            EXPECT_EQ(said.find("follow-on"), std::string::npos) << said;
        }
    }
    fs::current_path(before);
    fs::remove_all(folder);
    EXPECT_TRUE(music_muted);
}

// The pointer is measured from where it was first seen, on either axis.
TEST(Saver, OnlyAPointerMovedMoreThanTheSlackEndsIt)
{
    struct Case {
        std::initializer_list<std::pair<uint32_t, Message>> script;
        size_t presents; // when it ended
    };
    const Case cases[] = {
        // A jitter within four pixels of the first place, then a move of five.
        {{{5, pointer_at(100, 100)}, {6, pointer_at(104, 96)}, {7, pointer_at(96, 104)}, {40, pointer_at(105, 100)}},
         40},
        {{{5, pointer_at(100, 100)}, {40, pointer_at(100, 95)}}, 40},
        // The first report is only the place it stands, wherever that is; the window may
        // lie right of it or below.
        {{{5, pointer_at(-30, 3000)}, {6, pointer_at(-27, 2997)}, {40, pointer_at(-36, 3000)}}, 40},
    };
    for (const Case& c : cases) {
        IntroRun run = run_saver_with(SaverRequest::full_screen, c.script);
        EXPECT_EQ(run.presents.size(), c.presents);
    }
}

TEST(Saver, ThePreviewDrawsThroughInputAndInactivityUntilItsHostCloses)
{
    IntroRun run = run_saver_with(SaverRequest::preview, {{10, {msg_activate_app, 0}},
                                                          {20, {msg_key_down, key_escape}},
                                                          {30, {msg_lbutton_down, 0}},
                                                          {40, pointer_at(0, 0)},
                                                          {41, pointer_at(500, 500)},
                                                          {in_the_show + 5, {msg_close, 0}}});
    EXPECT_EQ(headless.window_mode, window_inside);
    ASSERT_EQ(run.presents.size(), in_the_show + 5);
    EXPECT_EQ(run.presents.back().phase, Show);
    EXPECT_TRUE(music_muted);
}
