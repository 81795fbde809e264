// The intro brought up on the headless backend with its real images (presents go
// nowhere), stepped to one frame of each phase, and the state that lets that same
// frame be drawn again and again.
#pragma once
#include "app/frame.h"
#include "effects/bubbles.h"
#include "effects/fish.h"
#include "platform/i_surface.h"

#include <cstdint>

// Everything one frame reads and advances; the surfaces are left alone, since drawing
// the same frame again writes the same glyphs into them.
struct SceneState {
    Phase phase;
    int32_t moire_phases[4];
    Bubble bubbles[bubble_count];
    Fish fish[fish_species_count];
    int32_t scroll_index, scroll_pixel, scroll_wave_index;
    int32_t typed_count, hold_seconds, wipe_row, page_number, page_offset, page_count;
    bool page_done;
    double page_done_time;
    int32_t box_wave_x, box_wave_y;
    Rect writer_rect;
    bool opening_line_stage;
    int32_t opening_count, fade_count, logo_hidden_columns;
    uint32_t tag_visible_columns;
    uint32_t random_state;
    uint32_t presents;
    PaletteEntry palette[256];
};

struct SceneFrames {
    SceneState opening;  // the box opening, half way
    SceneState show;     // every element on screen: 20 bubbles, 3 fish, logo, tag, typing
    SceneState farewell; // early in the fade, logo and tag sliding out
};

// Display, palette, images and effects at their start values. False when the
// images cannot be loaded.
bool start_scene();
void release_scene();
// Steps the intro from its start to the three frames.
SceneFrames find_frames();

void save_scene(SceneState& state);
void restore_scene(const SceneState& state);
