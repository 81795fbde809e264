#include "bench/table.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, double> seconds_per_iteration;

struct Row {
    const char* name;
    const char* what;
    const char* ours_row = nullptr; // where our time is, when this row has none
};

constexpr Row rows[] = {
    {"frame_opening", "Opening frame (render_frame)"},
    {"frame_show", "Show frame, every element (render_frame)"},
    {"frame_show_memset_fills", "  SDL's blits, fills by memset", "frame_show"},
    {"frame_farewell", "Farewell frame (render_frame)"},
    {"clear_640x480", "clear 640x480"},
    {"keyed_logo_96x472", "keyed copy, logo 96x472"},
    {"keyed_bubble_64x64", "keyed copy, bubble 64x64"},
    {"keyed_fish_42x38", "keyed copy, fish frame 42x38"},
    {"opaque_writer_276x148", "opaque copy, writer box 276x148"},
    {"moire_window_256x180", "moire: copy + add 256x180"},
    {"convert_640x480", "present conversion 640x480 to ARGB"},
    {"convert_fade_640x480", "  the same after a palette change (fade)"},
    {"convert_noise_640x480", "  the same on noise (worst case)"},
};

double time_of(const std::string& row, const char* column)
{
    auto found = seconds_per_iteration.find(row + "/" + column);
    return found == seconds_per_iteration.end() ? 0.0 : found->second;
}

void print_time(double seconds)
{
    if (seconds > 0)
        std::printf(" %9.2f", seconds * 1e6);
    else
        std::printf(" %9s", "-");
}

void print_ratio(double numerator, double denominator)
{
    if (numerator > 0 && denominator > 0)
        std::printf(" %8.2fx", numerator / denominator);
    else
        std::printf(" %9s", "-");
}

// Ours may take at most `factor` times the `against` column's time.
struct Target {
    const char* what;
    const char* row;
    const char* against;
    double factor;
};

constexpr Target targets[] = {
    {"Show frame at least 2x faster than SDL's blitter", "frame_show", "peer", 0.5},
    {"Show frame within 3x of the memory floor", "frame_show", "floor", 3.0},
    {"present conversion within 2x of memcpy of its output", "convert_640x480", "floor", 2.0},
};

} // namespace

bool TableReporter::ReportContext(const Context& context)
{
    PrintBasicContext(&GetErrorStream(), context);
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
        const double seconds = run.real_accumulated_time / double(run.iterations);
        auto [known, added] = seconds_per_iteration.try_emplace(run.benchmark_name(), seconds);
        if (!added && seconds < known->second) known->second = seconds;
    }
}

bool print_table()
{
    std::printf("\n%-42s %9s %9s %9s %9s %9s\n", "microseconds per call", "ours", "SDL2", "floor", "SDL/ours",
                "ours/floor");
    for (const Row& row : rows) {
        const double ours = time_of(row.ours_row ? row.ours_row : row.name, "ours"),
                     peer = time_of(row.name, "peer"), floor = time_of(row.name, "floor");
        if (peer == 0 && floor == 0 && (row.ours_row || ours == 0)) continue;
        std::printf("%-42s", row.what);
        print_time(row.ours_row ? 0 : ours), print_time(peer), print_time(floor);
        print_ratio(peer, ours), print_ratio(ours, floor);
        std::printf("\n");
    }
    bool all_hold = true;
    std::printf("\n");
    for (const Target& t : targets) {
        const double ours = time_of(t.row, "ours"), against = time_of(t.row, t.against);
        if (ours == 0 || against == 0) continue;
        const bool holds = ours <= t.factor * against;
        all_hold = all_hold && holds;
        std::printf("%-56s %s\n", t.what, holds ? "holds" : "DOES NOT HOLD");
    }
    return all_hold;
}
