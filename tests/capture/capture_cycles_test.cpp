// The cycle lengths that --help gives, against a run of the intro and the WAV of a
// capture: what they name comes round after them, and not a tick sooner.
#include "capture/intro_cycles.h"
#include "capture_fixture.h"
#include "display/display.h"
#include "effects/scroller.h"
#include "effects/writer.h"
#include "whole_run.h"

#include <string>

using namespace capture_test;

namespace {

struct Shown {
    std::string strip;         // the scroller's glyph row and the window's column on it
    int32_t page = 0, typed = 0;
};

std::vector<Shown> shown;

void note_frame(uint32_t, const Surface&, const Palette&, void*)
{
    Shown frame;
    frame.strip.assign(display.scroll_surface->pixels.begin(), display.scroll_surface->pixels.end());
    frame.strip += static_cast<char>(scroller.scroll_pixel);
    frame.page = writer.page_number;
    frame.typed = writer.typed_count;
    shown.push_back(std::move(frame));
}

} // namespace

TEST(CaptureCycles, TheScrollerAndTheWriterComeRound)
{
    const IntroCycles cycles = intro_cycles({60, 1});
    const uint32_t scroll = cycles.scroller_frames;
    shown.clear();
    // Long enough for the writer's pages to come round three times after the opening.
    run_whole_intro(1000000000, 3 * cycles.writer_max_frames + 300, note_frame);
    ASSERT_GT(3 * cycles.writer_max_frames, scroll + 400);
    // From the show on, the strip of frame t is the strip of frame t + the cycle; a
    // cell width sooner (one character short) it is not.
    uint32_t sooner_differs = 0;
    for (uint32_t t = 300; t < 300 + 400; ++t) {
        ASSERT_EQ(shown[t].strip, shown[t + scroll].strip) << "frame " << t;
        sooner_differs += shown[t].strip != shown[t + scroll - scroll_cell_width].strip;
    }
    EXPECT_GT(sooner_differs, 300u);
    // The first page begins again within the writer's range, each time round (its
    // first start, with the show's, is not seen: the opening holds the same state).
    std::vector<size_t> starts;
    for (size_t t = 1; t < shown.size(); ++t)
        if (shown[t].page == 1 && shown[t].typed <= 1 && !(shown[t - 1].page == 1 && shown[t - 1].typed <= 1))
            starts.push_back(t);
    ASSERT_GE(starts.size(), 3u);
    for (size_t k = 1; k < starts.size(); ++k) {
        EXPECT_GE(starts[k] - starts[k - 1], cycles.writer_min_frames) << k;
        EXPECT_LE(starts[k] - starts[k - 1], cycles.writer_max_frames) << k;
    }
}

// The WAV of a capture repeats, sample for sample, after the tune's loop, once its
// first pass is behind it; a tick (20 ms at the tune's tempo) sooner it does not.
TEST_F(CaptureRunTest, TheTuneComesRoundInTheWav)
{
    const IntroCycles cycles = intro_cycles({60, 1});
    ASSERT_GT(cycles.tune_loop_ms, 0u);
    ASSERT_LT(cycles.tune_loop_ms, cycles.tune_first_pass_ms);
    constexpr uint64_t rate = 44100, window = 5 * rate;
    const uint64_t loop = uint64_t{cycles.tune_loop_ms} * rate / 1000;
    const uint64_t intro_part = uint64_t{cycles.tune_first_pass_ms - cycles.tune_loop_ms} * rate / 1000;
    const uint32_t frames = (cycles.tune_first_pass_ms + 20'000) * 60 / 1000;
    ToolRun run = run_tool("--video /dev/null --audio m.wav --frames " + std::to_string(frames) + fixed_start);
    ASSERT_EQ(run.status, 0) << run.err;
    WavFile wav = read_wav(dir / "m.wav");
    ASSERT_TRUE(wav.valid);
    const std::vector<int16_t>& s = wav.samples;
    uint64_t start = 0; // the music's first sound
    while (2 * start + 1 < s.size() && s[2 * start] == 0 && s[2 * start + 1] == 0) ++start;
    const uint64_t at = start + intro_part + rate; // a second into the part that repeats
    ASSERT_LE(2 * (at + loop + window), s.size());
    auto same = [&](uint64_t shift) {
        return std::equal(s.begin() + 2 * at, s.begin() + 2 * (at + window), s.begin() + 2 * (at + shift));
    };
    EXPECT_TRUE(same(loop)) << "after " << cycles.tune_loop_ms << " ms";
    EXPECT_FALSE(same(loop - rate / 50));
}
