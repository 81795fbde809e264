#include "effects/fish.h"
#include "platform/i_random.h"
#include "platform/i_timer.h"

const FishSpecies fish_species[fish_species_count] = {
    {fish_p, fish_p_left, 20},
    {fish_y, fish_y_left, 25},
    {fish_t, fish_t_left, 38},
};

std::array<Fish, fish_species_count> fish = fish_at_start;

namespace {

constexpr int32_t right_spawn_column = 642;
constexpr int32_t right_clip_column = 598; // 598 + 42 = 640
constexpr uint32_t tail_step_ms = 100;

struct Columns {
    int32_t left, right; // in the image strip, right exclusive
};

// 0, 1, 2, 1, 0, ...: one step after more than 100 ms. The difference is taken
// unsigned so that the counter's wrap does not stall the tail.
void step_tail(Fish& f)
{
    const uint32_t now = i_tick_count();
    if (now - f.anim_tick <= tail_step_ms) return;
    f.anim_tick = now;
    if (f.anim_rising) {
        if (++f.anim_frame >= 2) f.anim_rising = false;
    } else if (--f.anim_frame <= 0) {
        f.anim_rising = true;
    }
}

void draw_columns(const Fish& f, const FishSpecies& species, Columns columns, int32_t x)
{
    if (columns.right <= columns.left) return; // not on screen yet
    const FishImage image = f.direction == 1 ? species.right_image : species.left_image;
    blit_to_back(x, f.y, display.fish_surface[image], Rect{columns.left, 0, columns.right, species.height}, true);
}

// Returns true when the fish has left at the right edge.
bool swim_right(Fish& f, const FishSpecies& species, int32_t frame_left)
{
    const int32_t frame_right = frame_left + fish_frame_width;
    Columns columns{frame_left, frame_right};
    if (f.nose_x > right_clip_column && f.x > right_clip_column)
        columns.right = frame_left + screen_width - f.x;
    else if (f.nose_x < fish_frame_width)
        columns.left = frame_right - f.nose_x; // only the head has come in
    f.nose_x += f.speed;
    if (f.nose_x <= fish_frame_width) {
        draw_columns(f, species, columns, 0);
    } else {
        draw_columns(f, species, columns, f.x);
        f.x += f.speed;
    }
    return f.x > screen_width;
}

// Returns true when the fish has left at the left edge.
bool swim_left(Fish& f, const FishSpecies& species, int32_t frame_left)
{
    const int32_t frame_right = frame_left + fish_frame_width;
    Columns columns{frame_left, frame_right};
    if (f.nose_x > right_clip_column) {
        columns.right = frame_left + screen_width - f.x;
    } else if (f.nose_x < 0 || f.x < 0) {
        columns.left = frame_left + f.exit_offset; // the head is past the edge
        f.exit_offset += f.speed;
    }
    if (f.x >= 0) {
        draw_columns(f, species, columns, f.x);
        f.x -= f.speed;
    } else {
        draw_columns(f, species, columns, 0);
    }
    f.nose_x -= f.speed;
    return f.x <= 0 && f.exit_offset >= fish_frame_width;
}

} // namespace

void init_fish()
{
    for (Fish& f : fish) {
        f.speed = 1 + i_rand() % 3;
        f.exit_offset = f.speed;
    }
    for (Fish& f : fish) {
        f.direction = i_rand() % 2;
        if (f.direction == 1) f.x = f.nose_x = 0;
    }
}

void respawn_fish(int32_t species)
{
    if (species < 1 || species > fish_species_count) return;
    Fish& f = fish[species - 1];
    f.y = 100 + i_rand() % 300;
    f.exit_offset = 0;
    f.speed = 1 + i_rand() % 3;
    f.direction = i_rand() % 2;
    f.x = f.nose_x = f.direction == 1 ? 0 : right_spawn_column;
}

void draw_fish(int32_t species)
{
    if (species < 1 || species > fish_species_count) return;
    Fish& f = fish[species - 1];
    step_tail(f);
    const int32_t frame_left = fish_frame_width * f.anim_frame;
    const FishSpecies& kind = fish_species[species - 1];
    const bool left_screen = f.direction == 1 ? swim_right(f, kind, frame_left) : swim_left(f, kind, frame_left);
    if (left_screen) respawn_fish(species);
}
