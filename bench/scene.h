// The intro brought up on the headless backend with its real images (presents go
// nowhere), stepped to one frame of each phase, and the state that lets that same
// frame be drawn again and again.
#pragma once
#include "app/frame.h"
#include "app/transitions.h"
#include "effects/bubbles.h"
#include "effects/fish.h"
#include "effects/moire.h"
#include "effects/scroller.h"
#include "effects/writer.h"
#include "platform/i_surface.h"

#include <cstdint>

// Everything one frame reads and advances; the surfaces are left alone, since drawing
// the same frame again writes the same glyphs into them.
struct SceneState {
    Phase phase;
    MoireState moire;
    std::array<Bubble, bubble_count> bubbles;
    std::array<Fish, fish_species_count> fish;
    ScrollerState scroller;
    WriterState writer;
    OpeningState opening;
    FadeState fade;
    LogoSlideState logo_slide;
    TagSlideState tag_slide;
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
