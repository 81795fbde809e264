#include "effects/bubbles.h"
#include "display/display.h"
#include "effects/waves.h"
#include "platform/i_random.h"

std::array<Bubble, bubble_count> bubbles;

namespace {

constexpr int32_t last_row = 479; // never drawn by a bubble

// Each table takes two bands of ten, so every table comes up equally often.
const int32_t* const sway_by_band[10] = {
    wave128_10, wave128_8, wave128_12, wave128_6, wave128_16,
    wave128_8, wave128_10, wave128_16, wave128_6, wave128_12,
};

// The rows of the image still on screen: cut at the bottom while entering, at the
// top while leaving.
Rect visible_part(const Bubble& bubble, int32_t size)
{
    if (bubble.y > last_row - size) return Rect{0, 0, size, last_row - bubble.y};
    if (bubble.y <= 0) return Rect{0, -bubble.y, size, size};
    return Rect{0, 0, size, size};
}

void draw_bubble(const Bubble& bubble)
{
    const int32_t size = bubble_size(bubble);
    const Rect source = visible_part(bubble, size);
    if (source.bottom <= 0) return; // still wholly below the screen
    const int32_t column = bubble.x + sway_table(bubble.sway_choice)[bubble.sway_index & 127];
    const int32_t row = bubble.y > 0 ? bubble.y : 0;
    blit_to_back(column, row, display.bubble_surface[bubble.size_class & 3], source, true);
}

void move_bubble(Bubble& bubble)
{
    if (bubble.y > 0) {
        --bubble.y;
    } else if (++bubble.top_count >= bubble_size(bubble)) {
        respawn_bubble(bubble); // its new row is not stepped this frame
    } else {
        --bubble.y;
    }
    bubble.sway_index = (bubble.sway_index + 1) & 127;
}

} // namespace

int32_t bubble_size(const Bubble& bubble)
{
    return 8 << (bubble.size_class & 3);
}

const int32_t* sway_table(int32_t sway_choice)
{
    return sway_by_band[static_cast<uint32_t>(sway_choice) / 10 % 10];
}

void init_bubbles()
{
    for (Bubble& bubble : bubbles) {
        bubble.x = 100 + i_rand() % 439;
        bubble.y = 479 + i_rand() % 500; // the first lives come in over 500 frames
        bubble.size_class = i_rand() % 4;
        bubble.top_count = 0;
        bubble.sway_choice = i_rand() % 100;
        bubble.sway_index = i_rand() % 127;
    }
}

void respawn_bubble(Bubble& bubble)
{
    bubble.y = 479 + i_rand() % 200;
    bubble.top_count = 0;
    bubble.x = 100 + i_rand() % 439;
    bubble.sway_choice = i_rand() % 100;
    bubble.sway_index = i_rand() % 127;
    bubble.size_class = i_rand() % 4;
}

void draw_bubbles()
{
    for (Bubble& bubble : bubbles) {
        draw_bubble(bubble);
        move_bubble(bubble);
    }
}
