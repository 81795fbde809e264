#include "tools/music/compose.h"
#include "tools/music/instruments.h"
#include "tools/music/parts.h"
#include "tools/music/samples.h"
#include "tools/music/song.h"
#include "tools/music/xm_writer.h"

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr int channel_count = 8;
// How the eighth channel plays the second lead voice: quieter than the lead and
// panned aside.
struct SecondVoiceMix {
    int volume;
    uint8_t panning;
};
constexpr SecondVoiceMix echo_mix{16, 0xc8};
constexpr SecondVoiceMix twin_mix{22, 0xb0};

// The patterns heard right before each appearance of pattern, the loop included.
std::set<int> patterns_before(int pattern)
{
    const std::vector<uint8_t>& orders = song_orders();
    std::set<int> before;
    for (size_t position = 0; position < orders.size(); ++position) {
        if (orders[position] != pattern) continue;
        if (position > 0) before.insert(orders[position - 1]);
        if (position == static_cast<size_t>(song_restart_position)) before.insert(orders.back());
    }
    return before;
}

// The end of the lead heard before pattern: the same whichever way it is entered,
// or the echo would jump at the join.
Track lead_before(const std::vector<PatternScore>& scores, int pattern)
{
    Track tail(echo_delay_rows);
    bool first = true;
    for (int before : patterns_before(pattern)) {
        const Track& lead = scores[static_cast<size_t>(before)].lead;
        Track end(lead.end() - echo_delay_rows, lead.end());
        if (!first && end != tail)
            throw std::runtime_error("pattern " + std::to_string(pattern) + " is entered from leads that end apart");
        tail = end;
        first = false;
    }
    return tail;
}

Track second_lead(const std::vector<PatternScore>& scores, int pattern)
{
    const PatternScore& score = scores[static_cast<size_t>(pattern)];
    if (score.second == SecondLead::third_above) return third_above(score.lead, twin_mix.volume, twin_mix.panning);
    return echo_of(score.lead, lead_before(scores, pattern), echo_delay_rows, echo_mix.volume, echo_mix.panning);
}

void check_length(const Track& track, int rows, int pattern, const char* part)
{
    if (static_cast<int>(track.size()) != rows)
        throw std::runtime_error("pattern " + std::to_string(pattern) + ": the " + part + " has " +
                                 std::to_string(track.size()) + " rows, not " + std::to_string(rows));
}

XmPattern interleave(const std::vector<PatternScore>& scores, int pattern)
{
    const PatternScore& score = scores[static_cast<size_t>(pattern)];
    Track second = second_lead(scores, pattern);
    const std::pair<const Track*, const char*> channels[channel_count] = {
        {&score.kick, "kick"}, {&score.snare, "snare"}, {&score.hat, "hat"}, {&score.bass, "bass"},
        {&score.arp, "arpeggio"}, {&score.pad, "pad"}, {&score.lead, "lead"}, {&second, "second lead"}};
    for (auto [track, part] : channels) check_length(*track, score.rows, pattern, part);
    XmPattern out;
    out.rows = score.rows;
    for (int row = 0; row < score.rows; ++row)
        for (auto [track, part] : channels) out.cells.push_back((*track)[static_cast<size_t>(row)]);
    return out;
}

XmModule module_without_instruments()
{
    XmModule module;
    module.name = "Happy Birthday!";
    module.tracker_name = "FastTracker v2.00";
    module.channels = channel_count;
    module.restart_position = song_restart_position;
    module.linear_frequencies = false;
    module.tempo = 4;
    module.bpm = 125;
    module.orders = song_orders();
    std::vector<PatternScore> scores = song_patterns();
    for (int pattern = 0; pattern < static_cast<int>(scores.size()); ++pattern)
        module.patterns.push_back(interleave(scores, pattern));
    return module;
}

} // namespace

XmModule compose_module(size_t file_size)
{
    XmModule module = module_without_instruments();
    module.instruments = make_instruments(pad_minimum_length);
    size_t used = size_before_last_sample_data(module);
    if (used + pad_minimum_length > file_size)
        throw std::runtime_error("the composition does not fit in " + std::to_string(file_size) + " bytes: " +
                                 std::to_string(used) + " are used before the pad, which needs " +
                                 std::to_string(pad_minimum_length));
    module.instruments = make_instruments(file_size - used);
    return module;
}

std::vector<uint8_t> make_module_file()
{
    std::vector<uint8_t> bytes = write_module(compose_module(module_file_size));
    if (bytes.size() != module_file_size) throw std::runtime_error("the module came out at the wrong size");
    return bytes;
}
