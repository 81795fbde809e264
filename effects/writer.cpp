#include "effects/writer.h"
#include "display/display.h"
#include "effects/scroller.h"
#include "effects/waves.h"
#include "platform/i_timer.h"

SpiralCell spiral_order[page_cells];

const char writer_text[4 * page_cells + 1] =
    // The announcement.
    "----------------"
    ".              ."
    ".    OZINAR    ."
    ".     AND      ."
    ".    TERVIL    ."
    ".              ."
    "................"
    ".              ."
    ".   PRESENT    ."
    ".              ."
    ". * MARIVANE * ."
    ".              ."
    ".  SUMMER 99   ."
    ".              ."
    "................"
    "----------------"
    // The dedication.
    "----------------"
    ".              ."
    ". DEDICATED TO ."
    ". EVERYONE WHO ."
    ".EVER KNELT BY ."
    ". A TIDE POOL  ."
    ". AND WATCHED  ."
    ".  THE SMALL   ."
    ". THINGS MOVE  ."
    ".              ."
    ".AND TO ALL WHO."
    ".  STILL CODE  ."
    ". JUST FOR FUN ."
    ".              ."
    ".              ."
    "----------------"
    // The greetings.
    "----------------"
    ".              ."
    ". GREETINGS TO ."
    ".              ."
    ".  KELPWARDEN  ."
    ".  BRINEFOLK   ."
    ".  NACRELINE   ."
    ".  TORVELUND   ."
    ".MOSSGATE CREW ."
    ". PIXELSTRAND  ."
    ".   HALCYRA    ."
    ".              ."
    ". KEEP DIVING  ."
    ".              ."
    ".              ."
    "----------------"
    // Where to find us.
    "----------------"
    ".              ."
    ".   FOR NEWS   ."
    ". PICTURES AND ."
    ".  MORE TUNES  ."
    ". VISIT US AT  ."
    ".              ."
    ". WWW.OZINAR-  ."
    ".  TERVIL.ORG  ."
    ".              ."
    ".  SEE YOU IN  ."
    ". THE NEXT ONE ."
    ".              ."
    ".   *  *  *    ."
    ".              ."
    "----------------";

WriterState writer;

namespace {

constexpr uint8_t frame_index = 255;
constexpr int32_t box_left = 200; // the box's place before its wobble
constexpr int32_t box_top = 52;

enum Heading : int32_t { heading_right, heading_down, heading_left, heading_up };
constexpr int32_t step_column[4] = {1, 0, -1, 0};
constexpr int32_t step_row[4] = {0, 1, 0, -1};

// The first position outside the unvisited area in each heading; the top starts at
// 0 because the first run uses up row 0.
struct SpiralLimits {
    int32_t right = page_columns, bottom = page_columns, left = -1, top = 0;
};

bool at_limit(const SpiralLimits& limits, Heading heading, int32_t column, int32_t row)
{
    switch (heading) {
    case heading_right: return column == limits.right;
    case heading_down: return row == limits.bottom;
    case heading_left: return column == limits.left;
    case heading_up: return row == limits.top;
    }
    return false;
}

void narrow(SpiralLimits& limits, Heading heading)
{
    switch (heading) {
    case heading_right: --limits.right; break;
    case heading_down: --limits.bottom; break;
    case heading_left: ++limits.left; break;
    case heading_up: ++limits.top; break;
    }
}

int32_t box_x()
{
    return wave256_90[writer.box_wave_x];
}

int32_t box_y()
{
    return wave256_50[writer.box_wave_y];
}

void type_next_character()
{
    if (writer.typed_count >= page_cells) {
        writer.page_done = true;
        writer.page_done_time = static_cast<double>(i_time_seconds());
        return;
    }
    const SpiralCell& cell = spiral_order[writer.typed_count];
    const char character = writer_text[writer.page_offset + cell.index];
    // Keyed, so only the glyph's ink lands on the page; a failed copy leaves the cell empty.
    blit_to_surface(display.writer_surface, 16 * cell.column + 10, 8 * cell.row + 10, display.font_surface,
                    glyph_rect(static_cast<unsigned char>(character)), true);
    ++writer.typed_count;
}

void start_page(int32_t number)
{
    writer.page_number = number;
    writer.page_offset = page_cells * (number - 1);
    writer.wipe_row = 0;
    writer.page_done = false;
    writer.hold_seconds = 0;
    writer.typed_count = 0;
    clear_writer();
}

// The hold is measured in whole seconds of the wall clock, so it lasts more than
// four and at most five seconds.
void hold_or_wipe()
{
    if (writer.hold_seconds < hold_limit) {
        writer.hold_seconds = static_cast<int32_t>(static_cast<double>(i_time_seconds()) - writer.page_done_time);
        return;
    }
    if (writer.wipe_row <= last_wipe_row)
        wipe_step();
    else
        start_page(writer.page_number + 1);
    // After the last page the first one follows in the frame of the last wipe step.
    if (writer.page_number >= page_count && writer.wipe_row > last_wipe_row) start_page(1);
}

} // namespace

void build_spiral()
{
    SpiralLimits limits;
    Heading heading = heading_right;
    int32_t column = 0;
    int32_t row = 0;
    for (SpiralCell& entry : spiral_order) {
        entry = SpiralCell{static_cast<int16_t>(column), static_cast<int16_t>(row),
                           static_cast<int16_t>(page_columns * row + column)};
        column += step_column[heading];
        row += step_row[heading];
        if (!at_limit(limits, heading, column, row)) continue;
        column -= step_column[heading];
        row -= step_row[heading];
        narrow(limits, heading);
        heading = static_cast<Heading>((heading + 1) % 4);
        column += step_column[heading];
        row += step_row[heading];
    }
}

void clear_writer()
{
    fill_rect(display.writer_surface, nullptr, writer_background);
}

void wipe_step()
{
    const int32_t w = writer.wipe_row;
    writer.wipe_row = w + 2;
    const Rect upper{0, w + 1, writer_page_width, w + 2};
    // Just below the surface for w = 0: that fill draws nothing.
    const Rect lower{0, writer_page_height - w, writer_page_width, writer_page_height + 1 - w};
    const Rect rows[2] = {upper, lower};
    fill_rect_group(display.writer_surface, rows, 2, writer_background);
}

void draw_writer_frame()
{
    const int32_t left = box_left + box_x(), top = box_top + box_y();
    const Rect backdrop{left - 1, top - 1, left + writer_page_width + 1, top + writer_page_height + 1};
    fill_rect(display.back_buffer, &backdrop, frame_index);
}

void draw_writer()
{
    if (writer.page_done)
        hold_or_wipe();
    else
        type_next_character();
    blit_to_back(box_left + box_x(), box_top + box_y(), display.writer_surface, writer_rect, false);
    writer.box_wave_x = (writer.box_wave_x + 1) & 255;
    writer.box_wave_y = (writer.box_wave_y + 2) & 255;
}
