// Runs the intro on the headless backend and records what every present showed.
#pragma once
#include "app/frame.h"
#include "app/intro.h"
#include "app/saver.h"
#include "app/transitions.h"
#include "app/window.h"
#include "music/music.h"
#include "platform/headless/headless.h"

#include <cstdint>
#include <vector>

struct PresentRecord {
    Phase phase;
    std::vector<uint8_t> pixels;   // kept only when asked for
    PaletteEntry palette[256];
};

struct IntroRun {
    std::vector<PresentRecord> presents;
    bool keep_pixels = false;
};

inline void record_present(uint32_t, const Surface& shown, const Palette& palette, void* user)
{
    auto& run = *static_cast<IntroRun*>(user);
    PresentRecord record{IntroPhase, {}, {}};
    if (run.keep_pixels) record.pixels = shown.pixels;
    for (int i = 0; i < 256; ++i) record.palette[i] = palette.entries[i];
    run.presents.push_back(std::move(record));
}

// The shell's own state back at its start values, for a second run in one process.
inline void reset_app_state()
{
    IntroPhase = Opening;
    opening = {};
    fade = {};
    logo_slide = {};
    tag_slide = {};
    app_active = false;
    main_window = false;
    end_reported = false;
    music_muted = false;
    in_given_window = false;
    saver = {};
}

// A fresh headless process whose presents are recorded into `run`.
inline void start_headless(IntroRun& run, int64_t start_time = 1000000000)
{
    reset_app_state();
    headless_reset();
    headless.quiet = true;
    headless.start_time = start_time;
    headless.present_hook = record_present;
    headless.present_user = &run;
}
