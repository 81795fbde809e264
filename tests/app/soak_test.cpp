// The show for a long time on the headless backend, with the faults a real display
// and desktop bring: every surface lost, the device busy, the font's restore refused,
// the program switched away and back, stray input, a millisecond counter that wraps
// and a wall clock that jumps. A fault-free twin of the run, forked before either
// starts, says what every frame should be: after each fault the frames must match it
// again at once outside the scroller band and the writer box, and wholly once the
// strip and the page have been rebuilt. Memory must not grow, and the intro must
// still end cleanly with nothing left behind.
//
//   soak_test [--frames N] [--seed S]     (or MARIVANE_SOAK_FRAMES, MARIVANE_SOAK_SEED)
#include "app/frame.h"
#include "app/intro.h"
#include "app/window.h"
#include "display/display.h"
#include "effects/scroller.h"
#include "effects/waves.h"
#include "effects/writer.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/i_timer.h"
#include "platform/shared/sound/sound_drive.h"
#include "seam/headless_faults.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

uint32_t soak_frames = 100'000; // frames of opening and show before the farewell
uint64_t soak_seed = 1;

constexpr int64_t soak_start_time = 1'000'000'000;
constexpr uint32_t ms_before_wrap = 30'000;
constexpr uint32_t farewell_allowance = 1'000;
constexpr uint32_t strip_rebuild_frames = 15;

// ---------------------------------------------------------------------------------
// The fault schedule: fixed losses every 1000 frames, the rest at seeded random
// frames. Both runs read the same schedule; the fault-free one applies only what
// a fault-free run also meets (the clock, switching away and back).

enum class Fault : uint8_t {
    lost_on_schedule,
    lost_at_random,
    font_restore_refused, // with every surface lost; amount: frames refused
    busy,                 // amount: calls that report still-drawing; detail: which surface
    switched_away,        // amount: milliseconds away; detail: surfaces lost meanwhile
    clock_jump,           // amount: milliseconds
    stray_message,        // detail: which message
};

struct Event {
    uint32_t frame; // applied right after this frame is presented
    Fault fault;
    uint32_t amount;
    uint32_t detail;
};

using Schedule = std::vector<Event>;

struct Chance {
    Fault fault;
    uint32_t one_in;                   // frames
    uint32_t amount_min, amount_max;
    uint32_t details;
};

constexpr Chance chances[] = {
    {Fault::lost_at_random, 2'000, 0, 0, 1},
    {Fault::font_restore_refused, 5'000, 1, 10, 1},
    {Fault::busy, 50, 1, 30, 15},
    {Fault::switched_away, 3'000, 500, 120'000, 4},
    {Fault::clock_jump, 500, 1'000, 15'000, 1},
    {Fault::stray_message, 200, 0, 0, 5},
};

Schedule make_schedule(uint64_t seed, uint32_t last_frame)
{
    std::mt19937_64 random(seed);
    Schedule schedule;
    for (uint32_t frame = 1; frame <= last_frame; ++frame) {
        if (frame % 1000 == 500) schedule.push_back({frame, Fault::lost_on_schedule, 0, 0});
        for (const Chance& c : chances) {
            if (random() % c.one_in != 0) continue;
            uint32_t amount = c.amount_min + static_cast<uint32_t>(random() % (c.amount_max - c.amount_min + 1));
            schedule.push_back({frame, c.fault, amount, static_cast<uint32_t>(random() % c.details)});
        }
    }
    return schedule;
}

// 0 to 24 ms more on every frame, the same in both runs: the clocks never step evenly.
uint32_t clock_jitter_ms(uint64_t seed, uint32_t frame)
{
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + frame;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) % 25);
}

// ---------------------------------------------------------------------------------
// Recovery bookkeeping of the faulted run: which frames must match the reference.

enum Expect : uint8_t {
    expect_nothing = 0, // the frame that met the loss: its background was not cleared
    expect_outside = 1, // everything outside the writer box and the scroller band
    expect_strip = 2,
    expect_page = 4,
};

struct Recovery {
    uint32_t loss_frame = 0;     // the frame that starts on lost surfaces
    uint32_t settle_frame = 0;   // the last frame in which a restore may still run
    uint32_t refused_until = 0;  // the font's restore fails up to this frame
    bool page_pending = false;   // the page shows the fault until a new page starts
    int32_t last_page = 1;
    uint32_t pages_rebuilt = 0;
};

struct FaultCounts {
    uint32_t lost_on_schedule = 0, lost_at_random = 0, lost_on_return = 0;
    uint32_t restores_refused = 0, refused_frames = 0;
    uint32_t busy = 0, busy_calls = 0;
    uint32_t switched_away = 0, clock_jumps = 0, stray_messages = 0;
};

// What frame `frame` must match, given the faults before it.
uint8_t expectation_for(Recovery& r, uint32_t frame, int32_t page)
{
    if (frame == r.loss_frame) return expect_nothing;
    uint8_t e = expect_outside;
    // A restore clears the strip; the scroller writes it anew within 15 frames.
    if (r.settle_frame == 0 || frame >= r.settle_frame + strip_rebuild_frames) e |= expect_strip;
    // A restore clears the page; the next page is typed whole.
    if (r.page_pending && page != r.last_page && frame > r.settle_frame) {
        r.page_pending = false;
        ++r.pages_rebuilt;
    }
    r.last_page = page;
    if (!r.page_pending) e |= expect_page;
    return e;
}

void lose_everything(Recovery& r, uint32_t frame)
{
    i_mark_all_lost();
    r.loss_frame = frame + 1;
    r.settle_frame = std::max(r.settle_frame, frame + 1);
    r.page_pending = true;
}

void refuse_font_restore(Recovery& r, uint32_t frame, uint32_t frames)
{
    lose_everything(r, frame);
    headless_refuse_restore(display.font_surface, true);
    r.refused_until = std::max(r.refused_until, frame + frames);
    r.settle_frame = std::max(r.settle_frame, r.refused_until + 1);
}

void end_refused_restores(Recovery& r, uint32_t frame)
{
    if (r.refused_until == frame && display.font_surface) headless_refuse_restore(display.font_surface, false);
}

// Surfaces whose every use retries while busy; a busy back buffer is taken up by the
// clear that starts every frame. (A busy font or text surface would lose a glyph,
// which is how those copies are meant to behave.)
Surface* busy_target(uint32_t which)
{
    Surface* const retried[] = {display.primary_surface,   display.back_buffer,       display.ring_surface,
                                display.bubble_surface[0], display.bubble_surface[1], display.bubble_surface[2],
                                display.bubble_surface[3], display.logo_surface,      display.tag_surface,
                                display.fish_surface[0],   display.fish_surface[1],   display.fish_surface[2],
                                display.fish_surface[3],   display.fish_surface[4],   display.fish_surface[5]};
    return retried[which % std::size(retried)];
}

Message stray_message(uint32_t which)
{
    const Message strays[] = {{msg_set_cursor, 0}, {msg_key_down, 'A'}, {msg_key_down, 13},
                              {msg_key_down, ' '}, {msg_activate_app, 2}};
    return strays[which % std::size(strays)];
}

void switch_away(const Event& e, bool faults, Recovery& r, FaultCounts& counts)
{
    headless_post_after(e.frame, {msg_activate_app, 0});
    // Never due by frames, since none are drawn while inactive: it comes when the loop waits.
    headless_post_after(e.frame + 1, {msg_activate_app, 1});
    headless_test.extra_ms += e.amount;
    ++counts.switched_away;
    if (faults && e.detail != 0) {
        lose_everything(r, e.frame);
        ++counts.lost_on_return;
    }
}

void apply_event(const Event& e, bool faults, Recovery& r, FaultCounts& counts)
{
    switch (e.fault) {
    case Fault::switched_away: switch_away(e, faults, r, counts); return;
    case Fault::clock_jump:
        headless_test.extra_ms += e.amount;
        ++counts.clock_jumps;
        return;
    default: break;
    }
    if (!faults) return;
    switch (e.fault) {
    case Fault::lost_on_schedule:
        lose_everything(r, e.frame);
        ++counts.lost_on_schedule;
        break;
    case Fault::lost_at_random:
        lose_everything(r, e.frame);
        ++counts.lost_at_random;
        break;
    case Fault::font_restore_refused:
        // In the opening nothing touches the font or the page, so they would stay
        // lost until the show: left to the show and the farewell.
        if (IntroPhase == Opening) break;
        refuse_font_restore(r, e.frame, e.amount);
        ++counts.restores_refused;
        counts.refused_frames += e.amount;
        break;
    case Fault::busy:
        if (Surface* s = busy_target(e.detail)) headless_make_busy(s, static_cast<int32_t>(e.amount));
        ++counts.busy;
        counts.busy_calls += e.amount;
        break;
    case Fault::stray_message:
        headless_post_after(e.frame, stray_message(e.detail));
        ++counts.stray_messages;
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------
// What each presented frame showed, as digests.

struct FrameRecord {
    uint64_t outside; // the frame outside the two text areas, and its palette
    uint64_t inside;  // the writer box and the scroller band
    uint64_t strip;   // scroll_surface
    uint64_t page;    // writer_surface
};

uint64_t digest(const uint8_t* bytes, size_t size, uint64_t h)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
    return h;
}

uint64_t digest_surface(const Surface* s)
{
    return s ? digest(s->pixels.data(), s->pixels.size(), 1) : 0;
}

// Where the writer box and the scroller band were drawn in the frame just shown:
// both effects have already moved their wave index on by then.
void text_areas(Rect areas[2])
{
    int32_t box_x = wave256_90[(writer.box_wave_x - 1) & 255];
    int32_t box_y = wave256_50[(writer.box_wave_y - 2) & 255];
    areas[0] = {200 + box_x, 52 + box_y, 476 + box_x, 200 + box_y};
    int32_t band = scroll_band_row + wave128_16[(scroller.scroll_wave_index - 1) & 127];
    areas[1] = {0, band, scroll_band_width, band + 8};
}

Rect clipped(Rect r, const Surface& s)
{
    return {std::clamp(r.left, 0, s.width), std::clamp(r.top, 0, s.height), std::clamp(r.right, 0, s.width),
            std::clamp(r.bottom, 0, s.height)};
}

uint8_t frame_copy[screen_width * screen_height];

FrameRecord record_frame(const Surface& shown, const Palette& palette)
{
    FrameRecord record{};
    const size_t bytes = static_cast<size_t>(shown.pitch) * static_cast<size_t>(shown.height);
    if (bytes > sizeof frame_copy) return record;
    std::memcpy(frame_copy, shown.pixels.data(), bytes);
    Rect areas[2];
    text_areas(areas);
    record.inside = 1;
    for (Rect r : areas) {
        r = clipped(r, shown);
        for (int32_t row = r.top; row < r.bottom; ++row) {
            uint8_t* at = frame_copy + static_cast<size_t>(row) * shown.pitch + r.left;
            record.inside = digest(at, static_cast<size_t>(r.right - r.left), record.inside);
            std::memset(at, 0, static_cast<size_t>(r.right - r.left));
        }
    }
    record.outside = digest(frame_copy, bytes, digest(reinterpret_cast<const uint8_t*>(palette.entries),
                                                      sizeof palette.entries, 1));
    record.strip = digest_surface(display.scroll_surface);
    record.page = digest_surface(display.writer_surface);
    return record;
}

struct Comparison {
    uint32_t outside = 0, strips = 0, pages = 0, whole = 0, skipped = 0, after_loss = 0;
    uint32_t mismatched = 0;
    std::vector<std::string> mismatches; // the first few
};

void mismatch(Comparison& c, uint32_t frame, const char* what)
{
    if (++c.mismatched <= 20)
        c.mismatches.push_back("frame " + std::to_string(frame) + ": " + what + " differs from the fault-free run");
}

Comparison compare_runs(const FrameRecord* faulted, const uint8_t* expected, const FrameRecord* reference,
                        uint32_t last_frame)
{
    Comparison c;
    for (uint32_t f = 1; f <= last_frame; ++f) {
        const uint8_t e = expected[f];
        const FrameRecord &a = faulted[f], &b = reference[f];
        if (e == expect_nothing) {
            ++c.skipped;
            continue;
        }
        if (f > 1 && expected[f - 1] == expect_nothing) ++c.after_loss;
        ++c.outside;
        if (a.outside != b.outside) mismatch(c, f, "the picture outside the text");
        if (e & expect_strip) ++c.strips;
        if ((e & expect_strip) && a.strip != b.strip) mismatch(c, f, "the scroller's strip");
        if (e & expect_page) ++c.pages;
        if ((e & expect_page) && a.page != b.page) mismatch(c, f, "the writer's page");
        if ((e & expect_strip) && (e & expect_page)) {
            ++c.whole;
            if (a.inside != b.inside) mismatch(c, f, "the writer box or the scroller band");
        }
    }
    return c;
}

// The strip and the page hold only their paper and the font's ink: a restore that
// left them as the device gave them back would show here, even while the page waits
// for its rebuild.
struct Ink {
    bool in_font[256] = {};
};

Ink font_ink()
{
    Ink ink;
    if (const Surface* font = display.font_surface)
        for (uint8_t pixel : font->pixels) ink.in_font[pixel] = true;
    return ink;
}

bool only_ink_and(const Surface* s, const Ink& ink, uint8_t paper)
{
    if (!s) return true;
    for (uint8_t pixel : s->pixels)
        if (pixel != paper && !ink.in_font[pixel]) return false;
    return true;
}

size_t resident_bytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    int got = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return got == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// ---------------------------------------------------------------------------------
// The two runs.

enum class RunKind { reference, faulted };

// Everything one run keeps while it goes; the present hook works on it.
struct SoakRun {
    RunKind kind = RunKind::reference;
    const Schedule* schedule = nullptr;
    size_t next_event = 0;
    FrameRecord* records = nullptr;
    uint8_t* expected = nullptr; // faulted run only
    uint32_t capacity = 0;
    bool overflowed = false;
    uint32_t inactive_frames = 0;
    Recovery recovery;
    FaultCounts counts;
    uint32_t last_tick = 0;
    uint32_t wrapped_at = 0;
    uint32_t baseline_frame = 0;
    size_t baseline_rss = 0;
    size_t end_rss = 0;
    Ink ink;
    uint32_t foreign_pixels_at = 0; // the first frame whose strip or page held something else
};

// The first tick: just below the wrap for the faulted run; for the reference far
// from it, so that a tail animation that stalls at the wrap would show.
uint32_t tick_offset_for(RunKind kind)
{
    uint32_t first_tick = kind == RunKind::faulted ? 0u - ms_before_wrap : 0x80000000u - ms_before_wrap;
    return first_tick - static_cast<uint32_t>(static_cast<uint64_t>(soak_start_time) * 1000u);
}

void note_wrap(SoakRun& run, uint32_t frame)
{
    uint32_t tick = i_tick_count();
    if (frame > 1 && tick < run.last_tick && run.wrapped_at == 0) run.wrapped_at = frame;
    run.last_tick = tick;
}

void check_text_surfaces(SoakRun& run, uint32_t frame)
{
    if (frame == 1) run.ink = font_ink();
    if (run.foreign_pixels_at != 0) return;
    if (!only_ink_and(display.scroll_surface, run.ink, 0) || !only_ink_and(display.writer_surface, run.ink, writer_background))
        run.foreign_pixels_at = frame;
}

void note_memory(SoakRun& run, uint32_t frame)
{
    if (frame == run.baseline_frame) run.baseline_rss = resident_bytes();
    if (frame == soak_frames) run.end_rss = resident_bytes();
}

void on_present(uint32_t frame, const Surface& shown, const Palette& palette, void* user)
{
    SoakRun& run = *static_cast<SoakRun*>(user);
    if (!app_active) ++run.inactive_frames;
    if (frame >= run.capacity) {
        run.overflowed = true;
        return;
    }
    run.records[frame] = record_frame(shown, palette);
    note_wrap(run, frame);
    const bool faults = run.kind == RunKind::faulted;
    if (faults) {
        run.expected[frame] = expectation_for(run.recovery, frame, writer.page_number);
        check_text_surfaces(run, frame);
        note_memory(run, frame);
    }
    sound_drive_to(sound_frames_for_presents(frame, headless.rate));
    headless_test.extra_ms += clock_jitter_ms(soak_seed, frame);
    const Schedule& schedule = *run.schedule;
    while (run.next_event < schedule.size() && schedule[run.next_event].frame == frame)
        apply_event(schedule[run.next_event++], faults, run.recovery, run.counts);
    end_refused_restores(run.recovery, frame);
    if (frame == soak_frames) headless_post_after(frame, {msg_lbutton_down, 0});
}

// One whole run of the intro, from its start to its end; the exit code.
int run_soak(SoakRun& run)
{
    headless_reset();
    headless.quiet = true;
    headless.start_time = soak_start_time;
    headless_test.tick_offset = tick_offset_for(run.kind);
    headless.present_hook = on_present;
    headless.present_user = &run;
    // The music is mixed as it would be heard, into nothing.
    headless_audio_write_wav("/dev/null");
    int code = run_intro();
    if (!headless_audio_finish()) code = 90;
    return code;
}

struct SharedRecords {
    uint32_t* presents = nullptr;
    FrameRecord* records = nullptr;
    size_t bytes = 0;
};

SharedRecords map_shared(uint32_t capacity)
{
    SharedRecords shared;
    shared.bytes = sizeof(FrameRecord) * (static_cast<size_t>(capacity) + 1);
    void* memory = mmap(nullptr, shared.bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return {};
    // The first record is never a frame's: it carries the count of presents.
    shared.presents = static_cast<uint32_t*>(memory);
    shared.records = static_cast<FrameRecord*>(memory);
    return shared;
}

// The reference runs in a child, from the program's load state like the faulted run.
pid_t start_reference(const Schedule& schedule, const SharedRecords& shared, uint32_t capacity)
{
    std::fflush(stdout);
    pid_t child = fork();
    if (child != 0) return child;
    SoakRun run;
    run.kind = RunKind::reference;
    run.schedule = &schedule;
    run.records = shared.records;
    run.capacity = capacity;
    int code = run_soak(run);
    *shared.presents = headless.presents;
    _exit(code == 0 && !run.overflowed && run.inactive_frames == 0 ? 0 : 1);
}

double megabytes(size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void print_figures(const SoakRun& run, const Comparison& c, uint32_t presents, double seconds)
{
    const FaultCounts& n = run.counts;
    std::printf("soak: %u frames of opening and show, then the farewell: %u presented, seed %llu, %.1f s\n",
                soak_frames, presents, static_cast<unsigned long long>(soak_seed), seconds);
    std::printf("faults: surfaces lost %u (on schedule %u, at random %u, while away %u); font restore refused "
                "%u times (%u frames); device busy %u times (%u calls); switched away %u; clock jumps %u; "
                "stray messages %u; millisecond counter wrapped at frame %u\n",
                n.lost_on_schedule + n.lost_at_random + n.lost_on_return, n.lost_on_schedule, n.lost_at_random,
                n.lost_on_return, n.restores_refused, n.refused_frames, n.busy, n.busy_calls, n.switched_away,
                n.clock_jumps, n.stray_messages, run.wrapped_at);
    std::printf("compared with the fault-free run: %u frames outside the text (%u right after a loss), %u strips, "
                "%u pages, %u whole frames; %u loss frames skipped; %u pages rebuilt after a fault; %u mismatches\n",
                c.outside, c.after_loss, c.strips, c.pages, c.whole, c.skipped, run.recovery.pages_rebuilt,
                c.mismatched);
    std::printf("memory: resident %.1f MB after %u frames, %.1f MB after %u\n", megabytes(run.baseline_rss),
                run.baseline_frame, megabytes(run.end_rss), soak_frames);
    std::fflush(stdout);
}

// A private temporary folder for both runs' module files.
struct PrivateTemp {
    fs::path path;
    PrivateTemp()
    {
        char pattern[] = "/tmp/marivane-soak-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~PrivateTemp()
    {
        unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    bool empty() const { return fs::is_empty(path); }
};

} // namespace

TEST(Soak, TheShowSurvivesItsFaultsAndMatchesAFaultFreeRun)
{
    ASSERT_GE(soak_frames, 1000u) << "too short for the fault schedule";
    PrivateTemp temp;
    ASSERT_FALSE(temp.path.empty());
    const uint32_t capacity = soak_frames + farewell_allowance;
    const Schedule schedule = make_schedule(soak_seed, capacity);
    SharedRecords shared = map_shared(capacity);
    ASSERT_NE(shared.records, nullptr);
    pid_t reference = start_reference(schedule, shared, capacity);
    ASSERT_GT(reference, 0);

    std::vector<FrameRecord> records(capacity);
    std::vector<uint8_t> expected(capacity, expect_nothing);
    SoakRun run;
    run.kind = RunKind::faulted;
    run.schedule = &schedule;
    run.records = records.data();
    run.expected = expected.data();
    run.capacity = capacity;
    run.baseline_frame = std::min<uint32_t>(10'000, soak_frames / 2);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run_soak(run), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const uint32_t presents = headless.presents;

    int status = 0;
    ASSERT_EQ(waitpid(reference, &status, 0), reference);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the fault-free run failed: status " << status;

    EXPECT_FALSE(run.overflowed);
    EXPECT_EQ(presents, *shared.presents) << "both runs present the same number of frames";
    EXPECT_EQ(run.inactive_frames, 0u) << "frames drawn while inactive";
    EXPECT_EQ(IntroPhase, Farewell);
    EXPECT_FALSE(headless.window_exists);
    EXPECT_EQ(i_live_surface_count(), 0);
    EXPECT_TRUE(temp.empty()) << "a module file was left behind";
    EXPECT_GT(run.wrapped_at, 0u) << "the millisecond counter never wrapped";
    EXPECT_EQ(run.foreign_pixels_at, 0u) << "the strip or the page held more than paper and ink";

    Comparison comparison =
        compare_runs(records.data(), expected.data(), shared.records, std::min(presents, capacity - 1));
    print_figures(run, comparison, presents, seconds);
    for (const std::string& line : comparison.mismatches) ADD_FAILURE() << line;
    EXPECT_EQ(comparison.mismatched, 0u);
    EXPECT_GT(run.counts.lost_on_schedule, 0u);
    EXPECT_GT(comparison.after_loss, 0u);
    EXPECT_GT(run.recovery.pages_rebuilt, 0u) << "no page was seen rebuilt after a fault";
    // Nothing is allocated per frame, and what a restore allocates is given back.
    EXPECT_LE(run.end_rss, run.baseline_rss + run.baseline_rss / 50 + (2u << 20))
        << "resident size grew from " << megabytes(run.baseline_rss) << " MB to " << megabytes(run.end_rss) << " MB";
    munmap(shared.presents, shared.bytes);
}

namespace {

bool parse_count(const char* text, uint64_t& out)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') return false;
    out = value;
    return true;
}

// Arguments win over the environment; false for anything not understood.
bool read_options(int argc, char** argv)
{
    uint64_t value = 0;
    if (parse_count(std::getenv("MARIVANE_SOAK_FRAMES"), value)) soak_frames = static_cast<uint32_t>(value);
    if (parse_count(std::getenv("MARIVANE_SOAK_SEED"), value)) soak_seed = value;
    for (int i = 1; i < argc; i += 2) {
        std::string word = argv[i];
        if (i + 1 >= argc || !parse_count(argv[i + 1], value)) return false;
        if (word == "--frames" && value <= 50'000'000)
            soak_frames = static_cast<uint32_t>(value);
        else if (word == "--seed")
            soak_seed = value;
        else
            return false;
    }
    return true;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// Every restore decodes the pictures again; the sanitizer's default quarantine of
// freed blocks (256 MB) would fill with them and look like growth in the resident
// size. A small one still catches a use soon after a free.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=2";
}
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!read_options(argc, argv)) {
        std::fprintf(stderr, "usage: soak_test [--frames N] [--seed S]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
