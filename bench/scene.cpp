/*
 * Brings the intro up from a fixed seed and steps it with render_frame, saving its state just
 * before three chosen frames. start_scene has to succeed before find_frames can step anything. The
 * show frame is found by recording the drawing calls of one candidate after another and checking
 * what they copied. save_scene and restore_scene move the same globals out and back, which is what
 * lets a frame be drawn repeatedly.
 */
#include "bench/scene.h"
#include "app/intro.h"
#include "app/transitions.h"
#include "bench/recorder.h"
#include "display/display.h"
#include "display/images.h"
#include "display/palette.h"
#include "effects/moire.h"
#include "effects/scroller.h"
#include "effects/waves.h"
#include "effects/writer.h"
#include "platform/headless/headless.h"
#include "platform/i_random.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t fixed_seed = 1000000000;
constexpr int32_t opening_box_step = 45;
constexpr int32_t farewell_fade_steps = 10;
constexpr int32_t max_show_frames = 20000;

bool is_fish(const Surface* surface)
{
    return std::find(std::begin(display.fish_surface), std::end(display.fish_surface), surface) !=
           std::end(display.fish_surface);
}

bool is_bubble(const Surface* surface)
{
    return std::find(std::begin(display.bubble_surface), std::end(display.bubble_surface), surface) !=
           std::end(display.bubble_surface);
}

// Whole bubbles and fish only: a part cut at an edge moves fewer bytes.
bool every_element_whole(const FrameOps& ops)
{
    // A bubble must match its surface's full size, but a fish only the width of one frame, since
    // its copy takes one frame out of the surface. Exactly one font copy into the writer is
    // wanted, so a frame that types no glyph fails.
    int32_t whole_bubbles = 0, whole_fish = 0, glyphs = 0;
    for (int32_t i = 0; i < ops.count; ++i) {
        const DrawOp& op = ops.ops[i];
        const int32_t width = op.rect.right - op.rect.left, height = op.rect.bottom - op.rect.top;
        if (op.kind != op_copy) continue;
        if (is_bubble(op.source) && width == op.source->width && height == op.source->height) ++whole_bubbles;
        if (is_fish(op.source) && width == fish_frame_width) ++whole_fish;
        if (op.source == display.font_surface && op.target == display.writer_surface) ++glyphs;
    }
    return whole_bubbles == bubble_count && whole_fish == fish_species_count && glyphs == 1 &&
           logo_slide.logo_hidden_columns <= 1 && tag_slide.tag_visible_columns >= 31;
}

// The next frame drawn, and whether it showed everything; the state stays before it.
bool next_frame_has_everything()
{
    SceneState before;
    save_scene(before);
    static FrameOps ops;
    start_recording(&ops);
    render_frame();
    stop_recording();
    const bool everything = every_element_whole(ops);
    // A candidate that fails is not undone: drawing it was the step forward to the next one.
    if (everything) restore_scene(before);
    return everything;
}

} // namespace

bool start_scene()
{
    headless_reset();
    headless.quiet = true;
    headless.start_time = fixed_seed;
    if (create_display().message) return false;
    create_display_palette();
    if (load_scene_images()) return false;
    set_colour_keys();
    IntroPhase = Opening;
    build_wave_tables();
    build_spiral();
    clear_writer();
    clear_scroller();
    // Seeded before the bubbles and fish are set up, so random numbers drawn from here on repeat
    // from run to run.
    i_srand(fixed_seed);
    init_bubbles();
    init_fish();
    prepare_rings();
    image_reloaded = image_reloaded_in_scene;
    return true;
}

void release_scene()
{
    release_display();
}

SceneFrames find_frames()
{
    SceneFrames frames{};
    while (opening.opening_line_stage || opening.opening_count < opening_box_step) render_frame();
    // Saved between two frames: after a restore, the next render_frame draws the wanted one.
    save_scene(frames.opening);
    while (IntroPhase == Opening) render_frame();
    // The body is empty because the check itself draws. On a match the state is back before that
    // frame; after 20000 misses the state reached is saved instead.
    for (int32_t i = 0; i < max_show_frames && !next_frame_has_everything(); ++i) {
    }
    save_scene(frames.show);
    render_frame();
    // The phase is switched by hand, so the fade starts right after the show frame.
    IntroPhase = Farewell;
    for (int32_t i = 0; i < farewell_fade_steps; ++i) render_frame();
    save_scene(frames.farewell);
    return frames;
}

// Fields here and in restore_scene must stay paired; one handled on a single side would make a
// redrawn frame start from a different state.
void save_scene(SceneState& s)
{
    s.phase = IntroPhase;
    s.moire = moire, s.bubbles = bubbles, s.fish = fish, s.scroller = scroller, s.writer = writer;
    s.opening = opening, s.fade = fade, s.logo_slide = logo_slide, s.tag_slide = tag_slide;
    s.random_state = random_state;
    s.presents = headless.presents;
    read_palette(s.palette);
}

void restore_scene(const SceneState& s)
{
    IntroPhase = s.phase;
    moire = s.moire, bubbles = s.bubbles, fish = s.fish, scroller = s.scroller, writer = s.writer;
    opening = s.opening, fade = s.fade, logo_slide = s.logo_slide, tag_slide = s.tag_slide;
    random_state = s.random_state;
    headless.presents = s.presents;
    write_palette(s.palette);
}
