/*
 * Collects benchmark times silently and prints them as one table at the end. ReportRuns stores the
 * best time under each benchmark's full name, "row/column", and print_table, called after the
 * runs, looks those names up for the rows and then for the targets. A missing time reads as 0
 * throughout, which prints as a dash or skips the line, so a run of only some benchmarks still
 * gives a table.
 */
#include "bench/table.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, double> seconds_per_iteration;

// `name` must equal the registered row exactly, or the lookup finds nothing and the row is not
// printed.
struct Row {
    const char* name;
    const char* what;
    const char* floor = "floor"; // the column the floor's time is in
    const char* ours_row = nullptr; // where our time is, when this row shows another floor
};

constexpr Row rows[] = {
    {"frame_opening", "Opening frame (render_frame)"},
    {"frame_show", "Show frame, every element (render_frame)"},
    {"frame_farewell", "Farewell frame (render_frame)"},
    {"clear_640x480", "clear 640x480"},
    {"keyed_logo_96x472", "keyed copy, logo 96x472"},
    {"keyed_bubble_64x64", "keyed copy, bubble 64x64"},
    {"keyed_fish_42x38", "keyed copy, fish frame 42x38"},
    {"opaque_writer_276x148", "opaque copy, writer box 276x148"},
    {"moire_window_256x180", "moire: copy + add 256x180"},
    {"convert_640x480", "present conversion 640x480 to ARGB"},
    {"convert_640x480", "  floor: memcpy of its output instead", "memcpy", "convert_640x480"},
    {"convert_fade_640x480", "  after a palette change (fade)"},
    {"convert_noise_640x480", "  on noise (worst case)"},
};

// Returns seconds, or 0 when that benchmark did not run; callers treat 0 as no result.
double time_of(const std::string& row, const char* column)
{
    auto found = seconds_per_iteration.find(row + "/" + column);
    return found == seconds_per_iteration.end() ? 0.0 : found->second;
}

void print_time(double seconds)
{
    if (seconds > 0)
        std::printf(" %8.2f", seconds * 1e6);
    else
        std::printf(" %8s", "-");
}

void print_ratio(double numerator, double denominator)
{
    if (numerator > 0 && denominator > 0)
        std::printf(" %7.2fx", numerator / denominator);
    else
        std::printf(" %8s", "-");
}

void print_row(const Row& row)
{
    // With ours_row set, the ours, fair and naive columns show dashes, while our time, read under
    // `name`, still goes into the ratio to the other floor.
    const bool floor_only = row.ours_row != nullptr;
    const double ours = time_of(row.name, "ours"), fair = floor_only ? 0 : time_of(row.name, "fair"),
                 naive = floor_only ? 0 : time_of(row.name, "naive"), floor = time_of(row.name, row.floor);
    if (ours == 0) return;
    std::printf("%-40s", row.what);
    print_time(floor_only ? 0 : ours), print_time(fair), print_time(naive), print_time(floor);
    print_ratio(fair, ours), print_ratio(naive, ours), print_ratio(ours, floor);
    std::printf("\n");
}

// The intro's time against the `against` column's: at least `factor` times faster
// (a peer) or at most `factor` times slower (a floor).
struct Target {
    const char* what;
    const char* row;
    const char* against;
    double factor;
    bool faster;
};

constexpr Target targets[] = {
    {"Show frame at least 2x faster than the fair peer", "frame_show", "fair", 2.0, true},
    {"Show frame within 1.5x of the floor", "frame_show", "floor", 1.5, false},
    {"Farewell frame at least 1.5x faster than the fair peer", "frame_farewell", "fair", 1.5, true},
    {"present conversion within 1.5x of the write-only floor", "convert_640x480", "floor", 1.5, false},
};

} // namespace

bool TableReporter::ReportContext(const Context& context)
{
    // Goes to the error stream, so it stays out of the table on standard output. Returning true
    // lets the benchmarks run.
    PrintBasicContext(&GetErrorStream(), context);
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Skips aggregates such as mean and median, and runs without iterations, which would
        // divide by zero.
        if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
        const double seconds = run.real_accumulated_time / double(run.iterations);
        // Repetitions share a name and the fastest is kept: 3 us followed by 2 us leaves 2 us.
        auto [known, added] = seconds_per_iteration.try_emplace(run.benchmark_name(), seconds);
        if (!added && seconds < known->second) known->second = seconds;
    }
}

bool print_table()
{
    std::printf("\nmicroseconds per call; fair and naive: SDL2's software surfaces used well and used plainly\n");
    std::printf("%-40s %8s %8s %8s %8s %8s %8s %8s\n", "", "ours", "fair", "naive", "floor", "fair/us", "naive/us",
                "us/floor");
    for (const Row& row : rows) print_row(row);
    bool all_hold = true;
    std::printf("\n");
    for (const Target& t : targets) {
        const double ours = time_of(t.row, "ours"), against = time_of(t.row, t.against);
        // A target without both times is passed over and does not count as missed, so the result
        // is true when none could be checked.
        if (ours == 0 || against == 0) continue;
        // Ours 120 us against a fair 300 us gives 2.50x, which holds for at least 2.0; against a
        // floor of 100 us it gives 1.20x, which holds for at most 1.5. Meeting the factor exactly
        // also holds.
        const double ratio = t.faster ? against / ours : ours / against;
        const bool holds = t.faster ? ratio >= t.factor : ratio <= t.factor;
        all_hold = all_hold && holds;
        std::printf("%-58s %5.2fx %s\n", t.what, ratio, holds ? "holds" : "DOES NOT HOLD");
    }
    return all_hold;
}
