// "Happy Birthday!": G major, 16 rows a bar of 4/4 at 187.5 beats a minute (4 ticks
// a row at 125 BPM), four bars a pattern. The birthday song is set straight in 4/4
// with "you" held; between its verses run a hook, a breakdown and a bridge of our own.
//
//   pos  0  pattern 0  intro: pads and pluck fade in, the beat gathers, "Hap-py"
//   pos  1  pattern 2  verse, first half of the birthday song
//   pos  2  pattern 1  verse, second half
//   pos  3  pattern 3  hook: Em C G D, 3-3-2 rhythm
//   pos  4  pattern 4  hook answered
//   pos  5  pattern 5  breakdown and snare build
//   pos  6  pattern 6  chorus: the song's first half with a twin lead a third above
//   pos  7  pattern 7  chorus: second half, back to the first
//   pos  8  pattern 6
//   pos  9  pattern 8  chorus: second half with a run up into the bridge
//   pos 10  pattern 9  bridge, half-time drums and chip chords
//   pos 11  pattern 10 bridge rising
//   pos 12  pattern 11 turnaround into position 1, ending on "Hap-py" like the intro
#include "tools/music/song.h"
#include "tools/music/instruments.h"
#include "tools/music/parts.h"
#include "tools/music/samples.h"

namespace {

const DrumVoice kick_voice{kick_instrument, note_number("C-4"), -1, 52, 30, 0, 0};
const DrumVoice snare_voice{snare_hat_instrument, note_number("C-4"), -1, 54, 18, 0, 0};
const DrumVoice hat_voice{snare_hat_instrument, note_number("A-4"), 38, 46, 18, 0x9, static_cast<uint8_t>(hat_offset_pages)};

constexpr std::string_view rest = "................";
constexpr std::string_view quiet = "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ...";

// Drums, one bar each.
constexpr std::string_view four_floor = "X...X...X...X...";
constexpr std::string_view half_time_kick = "X.........X.....";
constexpr std::string_view half_time_kick_push = "X.....x...X.....";
constexpr std::string_view backbeat = "....X.......X...";
constexpr std::string_view backbeat_pickup = "....X.......X..g";
constexpr std::string_view half_time_snare = "........X.......";
constexpr std::string_view offbeat_hats = "..x...x...x...x.";
constexpr std::string_view busy_hats = "g.x.g.x.g.x.g.xg";
constexpr std::string_view eighth_hats = "x.x.x.x.x.x.x.x.";
constexpr std::string_view snare_fill = "....X...5.6.789X";
constexpr std::string_view snare_build = "4.4.5.5.66778899";

// Bass and arpeggio rhythms.
constexpr std::string_view octave_bass = "L.H.L.H.L.H.L.H.";
constexpr std::string_view octave_bass_run = "L.H.L.H.L.H.LHLH";
constexpr std::string_view galloping_bass = "L.H.L.H.L.H.L.HH";
constexpr std::string_view tresillo_bass = "L..H..L.L..H..L.";
constexpr std::string_view half_time_bass = "L.....L...H.F...";
constexpr std::string_view held_bass = "L...............";
constexpr std::string_view rolling_arp = "0.1.2.3.4.3.2.1.";
constexpr std::string_view wide_arp = "0.2.4.3.1.3.5.3.";
constexpr std::string_view sixteenth_arp = "0123432101234321";
constexpr std::string_view chip_chords = "a---a---a-a-a---";

// The birthday song, one phrase of two bars each: "Hap-py birth-day to you".
constexpr std::string_view birthday_1a = "E-4 ... ... ... D-4 ... ... ... G-4 ... ... ... F#4 ... ... ...";
constexpr std::string_view birthday_1b = "... ... ... ... ... ... ... ... ... ... === ... D-4 ... ... D-4";
constexpr std::string_view birthday_2a = "E-4 ... ... ... D-4 ... ... ... A-4 ... ... ... G-4 ... ... ...";
constexpr std::string_view birthday_2b = "... ... ... ... ... ... ... ... ... ... === ... D-4 ... ... D-4";
constexpr std::string_view birthday_3a = "D-5 ... ... ... B-4 ... ... ... G-4 ... ... ... F#4 ... ... ...";
constexpr std::string_view birthday_3b = "E-4 ... ... ... ... ... ... ... ... ... === ... C-5 ... ... C-5";
constexpr std::string_view birthday_4a = "B-4 ... ... ... G-4 ... ... ... A-4 ... ... ... G-4 ... ... ...";
constexpr std::string_view birthday_4b_end = "... ... ... ... ... ... ... ... ... ... ... ... === ... ... ...";
constexpr std::string_view birthday_4b_again = "... ... ... ... ... ... ... ... ... ... === ... D-4 ... ... D-4";
constexpr std::string_view birthday_4b_run = "... ... ... ... ... ... ... ... B-4 ... D-5 ... G-5 ... ... ===";

// Our hook over Em C G D: its call, and the answer, which starts as the call does.
constexpr std::string_view hook_first_bar = "B-4 ... ... B-4 ... ... A-4 ... G-4 ... ... ... A-4 ... B-4 ...";
const std::initializer_list<std::string_view> hook_call = {
    hook_first_bar,
    "C-5 ... ... B-4 ... ... A-4 ... G-4 ... ... ... E-4 ... ... ===",
    "D-4 ... G-4 ... B-4 ... D-5 ... ... ... B-4 ... D-5 ... E-5 ...",
    "F#5 ... ... ... ... ... E-5 ... D-5 ... ... ... A-4 ... ... ==="};
const std::initializer_list<std::string_view> hook_answer = {
    hook_first_bar,
    "E-5 ... ... D-5 ... ... C-5 ... B-4 ... ... ... G-4 ... ... ===",
    "D-5 ... ... B-4 ... ... G-4 ... A-4 ... B-4 ... D-5 ... ... ...",
    "E-5 ... ... D-5 ... ... C-5 ... A-4 ... ... ... F#4 ... === ..."};

// A pattern as written: for each track its bars, which follow each other and repeat
// until they fill the rows (see parts.h). The arpeggio channel plays either
// arpeggios or chip chords.
struct PatternSheet {
    int rows = 64;
    using Bars = std::initializer_list<std::string_view>;
    Bars chords = {}, kick = {}, snare = {}, hat = {}, bass = {}, arp = {}, chip_chords = {}, lead = {};
    SecondLead second = SecondLead::echo;
};

// Every pattern's tracks from its sheet, each with its own instrument and voice.
PatternScore score_of(const PatternSheet& sheet)
{
    PatternScore score;
    score.rows = sheet.rows;
    auto chords = chord_rows(sheet.chords, score.rows);
    score.kick = drum_track(sheet.kick, score.rows, kick_voice);
    score.snare = drum_track(sheet.snare, score.rows, snare_voice);
    score.hat = drum_track(sheet.hat, score.rows, hat_voice);
    score.bass = bass_line(sheet.bass, chords);
    score.arp = sheet.chip_chords.size() > 0 ? chip_chord_line(sheet.chip_chords, chords) : arp_line(sheet.arp, chords);
    score.pad = pad_line(chords);
    score.lead = parse_rows(sheet.lead, lead_instrument);
    score.second = sheet.second;
    return score;
}

PatternScore intro()
{
    PatternScore score = score_of({.rows = 70,
                                   .chords = {"G", "Em", "C", "D", "D"},
                                   .kick = {rest, rest, "X.......X.......", four_floor, "X....."},
                                   .snare = {rest, rest, rest, "....x...4.5.6.7.", "7889XX"},
                                   .hat = {rest, "..2...2...3...3.", offbeat_hats, offbeat_hats, "..x..."},
                                   .bass = {rest, rest, held_bass, octave_bass, "L.H.LH"},
                                   .arp = {rolling_arp, rolling_arp, rolling_arp, rolling_arp, "0.2.4."},
                                   .lead = {quiet, quiet, quiet, quiet, "... ... D-4 ... ... D-4"}});
    ramp_volume(score.arp, 0, 63, 6, 26);
    ramp_volume(score.pad, 0, 48, 12, 30);
    return score;
}

PatternScore verse_first_half()
{
    return score_of({.chords = {"G", "D", "D", "G"},
                     .kick = {four_floor},
                     .snare = {backbeat, backbeat, backbeat, backbeat_pickup},
                     .hat = {offbeat_hats},
                     .bass = {octave_bass},
                     .arp = {rolling_arp},
                     .lead = {birthday_1a, birthday_1b, birthday_2a, birthday_2b}});
}

PatternScore verse_second_half()
{
    return score_of({.chords = {"G", "C", "G D", "G"},
                     .kick = {four_floor, four_floor, four_floor, four_floor},
                     .snare = {backbeat, backbeat, backbeat, snare_fill},
                     .hat = {offbeat_hats, offbeat_hats, offbeat_hats, "..x...x...x....."},
                     .bass = {octave_bass, octave_bass, octave_bass, octave_bass_run},
                     .arp = {rolling_arp},
                     .lead = {birthday_3a, birthday_3b, birthday_4a, birthday_4b_end}});
}

PatternScore hook(bool answer)
{
    return score_of({.chords = {"Em", "C", "G", "D"},
                     .kick = {four_floor},
                     .snare = {backbeat, backbeat, backbeat, answer ? snare_fill : backbeat},
                     .hat = {busy_hats},
                     .bass = {tresillo_bass},
                     .arp = {wide_arp},
                     .lead = answer ? hook_answer : hook_call});
}

PatternScore breakdown()
{
    PatternScore score = score_of({.chords = {"C", "D", "Em", "D"},
                                   .kick = {rest, rest, four_floor, four_floor},
                                   .snare = {rest, rest, "........3...4...", snare_build},
                                   .hat = {"....g.......g...", "....g.......g...", offbeat_hats, offbeat_hats},
                                   .bass = {held_bass, held_bass, octave_bass, "L.H.L.H.L.H.LLLL"},
                                   .arp = {rolling_arp},
                                   .lead = {"E-5 ... ... ... ... ... ... ... D-5 ... ... ... C-5 ... ... ...",
                                            "D-5 ... ... ... ... ... ... ... A-4 ... ... ... F#4 ... ... ...",
                                            "G-4 ... ... ... B-4 ... ... ... E-5 ... ... ... D-5 ... ... ...",
                                            "F#5 ... ... ... ... ... ... ... ... ... === ... D-4 ... ... D-4"}});
    ramp_volume(score.arp, 0, 63, 14, 26);
    return score;
}

PatternScore chorus_first_half()
{
    return score_of({.chords = {"G", "D", "D", "G"},
                     .kick = {four_floor},
                     .snare = {backbeat_pickup},
                     .hat = {busy_hats},
                     .bass = {galloping_bass},
                     .arp = {sixteenth_arp},
                     .lead = {birthday_1a, birthday_1b, birthday_2a, birthday_2b},
                     .second = SecondLead::third_above});
}

PatternScore chorus_second_half(std::string_view last_bar, std::string_view last_snare)
{
    return score_of({.chords = {"G", "C", "G D", "G"},
                     .kick = {four_floor},
                     .snare = {backbeat_pickup, backbeat_pickup, backbeat_pickup, last_snare},
                     .hat = {busy_hats},
                     .bass = {galloping_bass, galloping_bass, galloping_bass, octave_bass_run},
                     .arp = {sixteenth_arp},
                     .lead = {birthday_3a, birthday_3b, birthday_4a, last_bar},
                     .second = SecondLead::third_above});
}

PatternScore bridge()
{
    return score_of({.chords = {"C", "D", "Bm", "Em"},
                     .kick = {half_time_kick, half_time_kick_push},
                     .snare = {half_time_snare, half_time_snare, half_time_snare, "........X.....gg"},
                     .hat = {eighth_hats},
                     .bass = {half_time_bass},
                     .chip_chords = {chip_chords},
                     .lead = {"E-5 ... ... ... D-5 ... C-5 ... ... ... D-5 ... E-5 ... G-5 ...",
                              "F#5~310 ... ... ... E-5 ... D-5 ... ... ... A-4 ... ... ... ... ===",
                              "B-4 ... ... ... D-5 ... F#5 ... ... ... E-5 ... D-5 ... ... ...",
                              "E-5 ... ... ... ... ... ... ... B-4 ... ... ... G-4 ... ... ==="}});
}

PatternScore bridge_rising()
{
    return score_of({.chords = {"Am", "Bm", "C", "D"},
                     .kick = {half_time_kick, half_time_kick_push, four_floor, four_floor},
                     .snare = {half_time_snare, half_time_snare, backbeat, snare_build},
                     .hat = {eighth_hats, eighth_hats, busy_hats, busy_hats},
                     .bass = {half_time_bass, half_time_bass, octave_bass, octave_bass_run},
                     .chip_chords = {chip_chords},
                     .lead = {"C-5 ... ... ... E-5 ... A-5 ... ... ... G-5 ... E-5 ... ... ...",
                              "D-5 ... ... ... F#5 ... B-5 ... ... ... A-5 ... F#5 ... ... ...",
                              "E-5 ... ... ... G-5 ... C-6 ... ... ... B-5 ... G-5 ... ... ...",
                              "A-5 ... ... ... ... ... F#5 ... ... ... D-5 ... ... ... A-4 ..."}});
}

// Ends as the intro ends, so that the loop enters the verse as the intro does.
PatternScore turnaround()
{
    return score_of({.chords = {"G", "Em", "C", "D"},
                     .kick = {four_floor},
                     .snare = {backbeat, backbeat, backbeat, "....x...4.5.78XX"},
                     .hat = {offbeat_hats},
                     .bass = {tresillo_bass, tresillo_bass, tresillo_bass, octave_bass},
                     .arp = {wide_arp, wide_arp, wide_arp, rolling_arp},
                     .lead = {"D-5 ... ... B-4 ... ... G-4 ... B-4 ... ... ... D-5 ... E-5 ...",
                              "E-5 ... ... D-5 ... ... B-4 ... G-4 ... ... ... ... ... ... ===",
                              "C-5 ... ... B-4 ... ... A-4 ... G-4 ... ... ... E-4 ... G-4 ...",
                              "A-4 ... ... ... ... ... ... ... F#4 ... === ... D-4 ... ... D-4"}});
}

} // namespace

const std::vector<uint8_t>& song_orders()
{
    static const std::vector<uint8_t> orders = {0, 2, 1, 3, 4, 5, 6, 7, 6, 8, 9, 10, 11};
    return orders;
}

std::vector<PatternScore> song_patterns()
{
    return {intro(),
            verse_second_half(),
            verse_first_half(),
            hook(false),
            hook(true),
            breakdown(),
            chorus_first_half(),
            chorus_second_half(birthday_4b_again, snare_fill),
            chorus_second_half(birthday_4b_run, "....X...X.X.XXXX"),
            bridge(),
            bridge_rising(),
            turnaround()};
}
