// The capture tool's arguments: the sets it takes, the problem it names in each it
// refuses, the values it keeps, its help, and how the tool ends on them.
#include "capture/intro_cycles.h"
#include "capture_fixture.h"

using namespace capture_test;

// Lists of words go through parse, which fills a CaptureOptions and returns the problem as text,
// empty when the set is accepted. The tests in front work on that function alone: accepted sets,
// refused sets with a part of their message, the stored values, the chosen output, and the help
// text checked against the parser in both directions. The last test starts the tool itself and
// checks what a caller sees of the same rules: the exit status, standard output and standard
// error. A changed option or message therefore usually touches both kinds of test.
TEST(CaptureArguments, AcceptedSets)
{
    // Several sets sit on a limit: scale 8 and 16 threads are the largest allowed. A press without
    // --frames is enough, because the farewell it starts ends the run. With --from 90f the first
    // frame kept is number 91, so --frames 91 just leaves one. A press may also lie before the
    // kept span, as 1:00 does before 1:30.
    const std::vector<std::vector<const char*>> accepted = {
        {"--out", "d", "--frames", "10"},
        {"--out", "d", "--press", "300"},
        {"--out", "d", "--frames", "5", "--fps", "50", "--start-time", "1000000000", "--press", "1", "--press", "3"},
        {"--video", "v.y4m", "--frames", "1"},
        {"--video", "-", "--frames", "1", "--scale", "8", "--threads", "16"},
        {"--out", "d", "--frames", "2", "--press", "2", "--audio", "m.wav", "--scale", "1"},
        {"--out=d", "--frames=2", "--press=1", "--press", "2", "--audio=m.wav", "--fps=60000/1001", "-y"},
        {"--video=-", "--frames", "1", "--overwrite", "--overwrite"}, // a flag twice says the same thing
        {"--out", "=d", "--frames", "1"},                              // a value may start with "="
        {"--video", "v.y4m", "--from", "1:30", "--duration", "20", "--press-at", "1:00", "--size", "1080p"},
        {"--out", "d", "--from", "90f", "--frames", "91"},
        {"--video", "-", "--press-at", "0", "--press-at", "2.5", "--size", "640x480"},
    };
    for (const auto& words : accepted) {
        CaptureOptions options;
        EXPECT_EQ(parse(words, options), "") << words[1];
    }
}

// Each set is meant to fail for one reason, so where a rule is checked on its own the other words
// form a complete command. The sets with two faults, such as -h beside --frames 0, fix which of
// the two is reported.
TEST(CaptureArguments, EachProblemIsNamed)
{
    struct Case {
        std::vector<const char*> words;
        const char* message_part;
    };
    // Times turn into frames at 60 fps unless --fps says otherwise, and messages name the derived
    // frame: --press-at 1 falls on the start of frame 61, one past the 60 frames of --duration 1.
    // From 0.001 for 0.001 seconds is refused because frames start at 0 and about 0.0167 seconds,
    // neither inside the span. A duration of 99999999f from 2f ends at 100000001, one over the
    // limit. An empty value after "=" stays empty: --frames= does not take the 1 that follows.
    // Only long options are split at "=", so -y=1 is named whole.
    const Case cases[] = {
        {{}, "--out DIR for PNG files or --video"},
        {{"--frames", "10"}, "--out DIR"},
        {{"--out", "d"}, "only ends after a --press"},
        {{"--audio", "m.wav"}, "only ends after a --press"}, // the music alone has no end of its own either
        {{"--audio", "m.flac", "--frames", "1", "--manifest", "m.txt"}, "--manifest lists frames"},
        {{"--video", "-", "--audio", "m.flac", "--frames", "1"}, "give a .wav"},
        {{"--out", "d", "--frames", "0"}, "--frames takes a frame count from 1 to 100000000, not '0'"},
        {{"--out", "d", "--frames", "-3"}, "not '-3'"},
        {{"--out", "d", "--frames", "ten"}, "not 'ten'"},
        {{"--video", "v.mp4", "--frames", "9", "--quality", "best"}, "--quality takes web, high or archive, not 'best'"},
        {{"--video", "v.mp4", "--frames", "9", "--poster", ""}, "--poster needs a file name"},
        {{"--out", "d", "--frames", "10x"}, "not '10x'"},
        {{"--out", "d", "--frames", ""}, "not ''"},
        {{"--out", "d", "--frames", "10", "--fps", "0"}, "--fps takes frames per second from 1 to 1000"},
        {{"--out", "d", "--frames", "10", "--fps", "1001"}, "not '1001'"},
        {{"--out", "d", "--frames", "10", "--fps=1/2"}, "not '1/2'"},
        {{"--out", "d", "--frames", "10", "--start-time", "-1"}, "--start-time takes seconds since 1970"},
        {{"--out", "d", "--press", "0"}, "--press takes a frame number"},
        {{"--out", "d", "--frames", "1", "--scale", "0"}, "--scale takes a whole number from 1 to 8, not '0'"},
        {{"--out", "d", "--frames", "1", "--scale", "9"}, "not '9'"},
        {{"--out", "d", "--frames", "1", "--scale", "2.5"}, "not '2.5'"},
        {{"--out", "d", "--frames", "1", "--threads", "0"}, "--threads takes a whole number from 1 to 16"},
        {{"--out", "d", "--frames", "1", "--threads", "17"}, "not '17'"},
        {{"--out", "d", "--frames"}, "--frames needs a value"},
        {{"--out", "d", "--frames", "1", "--colour", "x"}, "unknown option '--colour'"},
        {{"--out", "d", "--frames", "1", "frames"}, "unknown option 'frames'"},
        {{"--out", ""}, "--out needs a folder name"},
        {{"--out", "d", "--out", "e", "--frames", "1"}, "--out is given twice"},
        {{"--out", "d", "--out=d", "--frames", "1"}, "--out is given twice"},
        {{"--out", "d", "--frames", "1", "--frames=2"}, "--frames is given twice"},
        {{"--out", "d", "--frames", "1", "--fps", "60", "--fps", "60"}, "--fps is given twice"},
        {{"--out", "d", "--frames", "1", "--scale", "2", "--scale", "3"}, "--scale is given twice"},
        {{"--out", "d", "--frames", "1", "--threads", "2", "--threads", "2"}, "--threads is given twice"},
        {{"--out", "d", "--frames", "1", "--start-time", "1", "--start-time", "2"}, "--start-time is given twice"},
        {{"--out", "d", "--frames", "1", "--audio", "a.wav", "--audio", "b.wav"}, "--audio is given twice"},
        {{"--video", "a", "--video", "b", "--frames", "1"}, "--video is given twice"},
        {{"--out", "d", "--frames=", "1"}, "--frames takes a frame count from 1 to 100000000, not ''"},
        {{"--out", "d", "--frames", "1", "--overwrite=yes"}, "--overwrite takes no value"},
        {{"--out", "d", "--frames", "1", "-y=1"}, "unknown option '-y=1'"},
        {{"--version=2"}, "--version takes no value"},
        {{"-V"}, "unknown option '-V'"},
        {{"--mute", "--out", "d", "--frames", "1"}, "unknown option '--mute'"}, // leaving out --audio mutes
        {{"--out", "d", "--frames", "1", "--colour=red"}, "unknown option '--colour'"},
        {{"--out=", "--frames", "1"}, "--out needs a folder name"},
        {{"--video", "", "--frames", "1"}, "--video needs a file name, or - for standard output"},
        {{"--out", "d", "--video", "v.y4m", "--frames", "1"}, "alternatives"},
        {{"--out", "d", "--frames", "1", "--audio", ""}, "--audio needs a file name"},
        {{"--out", "d", "--frames", "1", "--audio", "-"}, "not to a pipe"},
        {{"--video", "x", "--frames", "1", "--audio", "x"}, "the same file"},
        {{"--out", "d", "--frames", "10", "--press", "11"}, "--press 11 comes after the last frame (--frames 10)"},
        {{"--out", "d", "--frames", "1", "--from", "1:5"}, "--from takes a time: seconds (12.5), m:ss (1:30, 1:30.5) or frames (90f), not '1:5'"},
        {{"--out", "d", "--duration", "-2"}, "--duration takes a time"},
        {{"--out", "d", "--press-at", "1m"}, "--press-at takes a time"},
        {{"--out", "d", "--from", "1", "--from", "2", "--frames", "100"}, "--from is given twice"},
        {{"--out", "d", "--duration", "1", "--duration", "2"}, "--duration is given twice"},
        {{"--out", "d", "--duration", "1", "--frames", "60"}, "--frames and --duration are alternatives"},
        {{"--out", "d", "--duration", "0"}, "--duration holds the start of no frame at 60 fps"},
        {{"--out", "d", "--from", "0.001", "--duration", "0.001"}, "--duration holds the start of no frame"},
        {{"--out", "d", "--duration", "0f", "--fps", "30"}, "no frame at 30 fps"},
        {{"--out", "d", "--from", "10", "--frames", "600"}, "--from (frame 601) comes after the last frame (--frames 600)"},
        {{"--out", "d", "--from", "100000000f", "--press", "1"}, "--from is past frame 100000000"},
        {{"--out", "d", "--duration", "99999999f", "--from", "2f"}, "--duration ends past frame 100000000"},
        {{"--out", "d", "--press-at", "99999999.99"}, "--press-at is past frame 100000000"},
        {{"--out", "d", "--duration", "1", "--press-at", "1"}, "--press 61 comes after the last frame (the end of --duration, frame 60)"},
        {{"--video", "v", "--frames", "1", "--size", "1920x479"}, "--size takes WIDTHxHEIGHT from 640x480 to 7680x4320, 1080p or 4k, not '1920x479'"},
        {{"--video", "v", "--frames", "1", "--size", "8k"}, "not '8k'"},
        {{"--video", "v", "--frames", "1", "--size", "4k", "--scale", "1"}, "--size and --scale are alternatives"},
        {{"--video", "v", "--frames", "1", "--size", "4k", "--size", "4k"}, "--size is given twice"},
        // H.264 in 4:2:0 codes whole colour pairs: an odd side is refused before the run, not at its first frame.
        {{"--video", "v.mp4", "--frames", "3", "--size", "641x481"},
         "--size 641x481 does not suit an .mp4: its H.264 (4:2:0) takes an even width and height"},
        {{"--video", "V.MP4", "--frames", "3", "--size", "1920x1081"}, "--size 1920x1081 does not suit an .mp4"},
        {{"--video", ".mp4", "--size", "641x480", "--frames", "3"}, "--size 641x480 does not suit an .mp4"},
        // A text asked for is the whole command: beside any other word, in any order, a mistake.
        {{"--help", "--bogus"}, "--help takes no other argument"},
        {{"-h", "--frames", "0"}, "-h takes no other argument"},
        {{"--version", "extra"}, "--version takes no other argument"},
        {{"--out", "o", "--frames", "2", "--help"}, "--help takes no other argument"},
        {{"--out", "d", "--version"}, "--version takes no other argument"},
        {{"--help", "--help"}, "--help takes no other argument"},
        {{"extra", "--version"}, "unknown option 'extra'"},
    };
    for (const Case& c : cases) {
        // A new object for each set keeps values stored by one parse out of the next.
        CaptureOptions options;
        std::string problem = parse(c.words, options);
        // Only a part is looked for, so the wording around it may change without touching the
        // table. A set that is wrongly accepted fails here as well, since no part can be found in
        // an empty text.
        EXPECT_NE(problem.find(c.message_part), std::string::npos)
            << "got '" << problem << "', wanted '" << c.message_part << "'";
    }
}

TEST(CaptureArguments, ValuesAreKept)
{
    CaptureOptions options;
    ASSERT_EQ(parse({"--out", "dir", "--frames", "7", "--fps", "30", "--start-time", "99", "--press", "4", "--scale",
                     "3", "--threads", "2", "--audio", "m.wav"},
                    options),
              "");
    EXPECT_EQ(options.out_dir, "dir");
    EXPECT_EQ(options.frames, 7u);
    // The rate is kept as a fraction of frames over seconds, so 30 becomes 30/1 and a rate such as
    // 24000/1001 stays exact instead of being rounded.
    EXPECT_EQ(options.fps.frames, 30u);
    EXPECT_EQ(options.fps.seconds, 1u);
    EXPECT_FALSE(options.overwrite);
    EXPECT_EQ(options.start_time, 99);
    EXPECT_EQ(options.scale, 3);
    EXPECT_EQ(options.threads, 2u);
    EXPECT_EQ(options.audio_path, "m.wav");
    ASSERT_EQ(options.presses.size(), 1u);
    EXPECT_EQ(options.presses[0], 4u);
    CaptureOptions video;
    ASSERT_EQ(parse({"--video", "-", "--frames", "1"}, video), "");
    EXPECT_EQ(video.video_path, "-");
    EXPECT_TRUE(video.out_dir.empty());
    // The scale was not given here, so this is its default.
    EXPECT_EQ(video.scale, 1);
    CaptureOptions equals;
    ASSERT_EQ(parse({"--out=a=b", "--frames=3", "--fps=24000/1001", "-y"}, equals), "");
    EXPECT_EQ(equals.out_dir, "a=b"); // only the first "=" splits
    EXPECT_EQ(equals.frames, 3u);
    EXPECT_EQ(equals.fps.frames, 24000u);
    EXPECT_EQ(equals.fps.seconds, 1001u);
    EXPECT_TRUE(equals.overwrite);
    // Times become frame numbers at the rate, wherever --fps stands.
    CaptureOptions times;
    ASSERT_EQ(parse({"--video", "v", "--from", "10", "--duration", "0:05", "--press-at", "12", "--press", "700"}, times), "");
    // The 10 seconds of --from are 600 frames at 60 fps, and skip counts the frames left out
    // before the span.
    EXPECT_EQ(times.skip, 600u);
    // This is the number of the last frame of the run, not the count that is written: 600 skipped
    // and 300 for five seconds make 900.
    EXPECT_EQ(times.frames, 900u);
    // Twelve seconds have 720 whole frames before them, so the press goes to frame 721. The list
    // comes out in ascending order, although 700 was given after the time.
    EXPECT_EQ(times.presses, (std::vector<uint32_t>{700, 721}));
    CaptureOptions ntsc;
    ASSERT_EQ(parse({"--video", "v", "--from", "10", "--duration", "90f", "--press-at", "0:11", "--fps", "59.94"}, ntsc),
              "");
    EXPECT_EQ(ntsc.skip, 600u); // 599.4 frames start before 10 s
    // A duration in frames does not depend on the rate: the 90 are added to the 600 skipped.
    EXPECT_EQ(ntsc.frames, 690u);
    // Eleven seconds at 59.94 are 659.34 frames. The first frame that starts no earlier than that
    // has 660 before it, which makes it number 661.
    EXPECT_EQ(ntsc.presses, (std::vector<uint32_t>{661}));
    CaptureOptions sized;
    ASSERT_EQ(parse({"--video", "v", "--frames", "1", "--size", "4k"}, sized), "");
    EXPECT_EQ(sized.size_width, 3840);
    EXPECT_EQ(sized.size_height, 2160);
    EXPECT_EQ(sized.skip, 0u);
    // What asks only for a text, alone.
    for (const char* word : {"--help", "-h", "--version"}) {
        CaptureOptions asked;
        // No output and no end of the run are asked for here, though an empty command is refused
        // for lack of an output.
        EXPECT_EQ(parse({word}, asked), "") << word;
        EXPECT_TRUE(asked.help || asked.version) << word;
    }
    // The other sizes of the odd edge suit the formats whose pictures take them.
    for (const char* name : {"v.webm", "v.mkv", "v.y4m", "-"}) {
        CaptureOptions odd;
        EXPECT_EQ(parse({"--video", name, "--size", "641x481", "--frames", "3"}, odd), "") << name;
    }
}

// The parser decides the output once, from --out or the --video name's ending.
TEST(CaptureArguments, TheOutputIsDecidedOnce)
{
    // The container only matters for an encoded video. With the other outputs it is expected to
    // stay at y4m, even where the music is FLAC.
    struct Case {
        std::vector<const char*> words;
        OutputKind output;
        VideoFormat container;
    };
    // The ending is compared without regard to case, and a name that is nothing but an ending, as
    // in d/.mkv, still counts. A --video name without a known ending, such as /dev/null, is
    // written as y4m. Only the exact word - means standard output, so ./- is a file. When --out
    // and --audio are both given the frames decide the output; audio_only is for the music by
    // itself.
    const Case cases[] = {
        {{"--out", "d"}, OutputKind::png_frames, VideoFormat::y4m},
        {{"--out", "v.mp4"}, OutputKind::png_frames, VideoFormat::y4m}, // a folder's name says nothing
        {{"--video", "v.y4m"}, OutputKind::y4m_file, VideoFormat::y4m},
        {{"--video", "/dev/null"}, OutputKind::y4m_file, VideoFormat::y4m},
        {{"--video", "-"}, OutputKind::y4m_stdout, VideoFormat::y4m},
        {{"--video", "./-"}, OutputKind::y4m_file, VideoFormat::y4m},
        {{"--video", "v.mp4"}, OutputKind::encoded_video, VideoFormat::mp4},
        {{"--video", "v.WebM"}, OutputKind::encoded_video, VideoFormat::webm},
        {{"--video=d/.mkv"}, OutputKind::encoded_video, VideoFormat::mkv},
        {{"--audio", "m.wav"}, OutputKind::audio_only, VideoFormat::y4m},
        {{"--audio", "m.FLAC", "--scale", "2"}, OutputKind::audio_only, VideoFormat::y4m},
        {{"--out", "d", "--audio", "m.wav"}, OutputKind::png_frames, VideoFormat::y4m},
    };
    for (const Case& c : cases) {
        std::vector<const char*> words = c.words;
        // The sets in the table have no end of their own and would be refused, so each gets one
        // frame. The words go into a copy, which leaves c.words.back() as the telling word for the
        // failure messages.
        words.insert(words.end(), {"--frames", "1"});
        CaptureOptions options;
        // A refusal ends the test here, because the fields checked below mean something only after
        // an accepted parse.
        ASSERT_EQ(parse(words, options), "") << c.words[0];
        EXPECT_EQ(options.output, c.output) << c.words.back();
        EXPECT_EQ(options.container, c.container) << c.words.back();
    }
}

// Every option the help names is one the parser knows, and the help names them all.
TEST(CaptureArguments, HelpAndParserAgree)
{
    std::string usage = capture_usage();
    // This loop goes from the option to the help and is the only one that covers the short forms,
    // as the scan below looks for double hyphens. The last entry is no option but a phrase the
    // help has to contain.
    for (const char* option : {"--out", "--video", "--frames", "--press", "--fps", "--scale", "--audio",
                               "--start-time", "--threads", "--overwrite", "-y", "--help", "-h", "--version", "--from",
                               "--duration", "--press-at", "--size", "--fit", "not a seek"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        // The name runs on over small letters and single hyphens, so --start-time is taken whole,
        // and it stops at a space, a bracket or "=". If the help ended in an option, end would be
        // npos and substr would take the rest of the text.
        size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        std::string option = usage.substr(at, end - at);
        CaptureOptions options;
        // Other problems are allowed, since a lone option with the value 1 is rarely a complete
        // command: --frames 1 still lacks an output. Only a message that calls this very option
        // unknown fails. The added 1 stands in for the value that many options need.
        EXPECT_EQ(parse({option.c_str(), "1"}, options).find("unknown option '" + option + "'"), std::string::npos)
            << option;
    }
}

// The statuses keep three outcomes apart: 0 when the text was written, 1 when writing it failed, 2
// when the arguments were refused. A script can rely on them without reading the message.
TEST_F(CaptureRunTest, BadArgumentsAndHelp)
{
    ToolRun bad = run_tool("--out x --frames 10 --scale 12");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--scale takes a whole number from 1 to 8, not '12'"), std::string::npos) << bad.err;
    // The arguments are refused before the output folder is created, so a mistyped command leaves
    // nothing behind.
    EXPECT_FALSE(fs::exists(dir / "x"));
    // One line for a log or a script; the hint to --help is for a terminal (capture_report_test).
    EXPECT_EQ(bad.err, "marivane-capture: --scale takes a whole number from 1 to 8, not '12'\n");
    // A text asked for beside anything else, in any order: status 2, no text, one line.
    for (const char* arguments : {"--version extra", "--out o --frames 2 --help", "extra --version", "-h -h"}) {
        ToolRun mixed = run_tool(arguments);
        EXPECT_EQ(mixed.status, 2) << arguments;
        EXPECT_EQ(mixed.out, "") << arguments;
        EXPECT_EQ(mixed.err.find('\n'), mixed.err.size() - 1) << arguments << ": " << mixed.err;
    }
    struct Case {
        const char* arguments;
        std::string out;
    };
    // The help is the usage followed by the cycles text for 60/1, the rate used when no --fps is
    // given. Both parts come from the functions the test calls itself, so new wording needs no
    // change here.
    const Case answers[] = {
        {"--help", capture_usage() + cycles_text({60, 1})},
        {"-h", capture_usage() + cycles_text({60, 1})},
        {"--version", std::string("marivane-capture ") + MARIVANE_VERSION + "\n"},
    };
    for (const Case& c : answers) {
        ToolRun run = run_tool(c.arguments);
        // Standard output has to match to the last byte and standard error has to be empty, so the
        // text can be piped on without anything mixed in.
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
        EXPECT_EQ(run.err, "") << c.arguments;
        // Where the text cannot go, one line says so.
        ToolRun full = run_tool(c.arguments, "> /dev/full");
        // On Linux, writes to /dev/full fail with ENOSPC, whose system text is the part in
        // brackets. A short text can wait in a stream's buffer, so such an error may show only at
        // the flush, and a tool that ignored the result there would end with 0.
        EXPECT_EQ(full.status, 1) << c.arguments;
        EXPECT_EQ(full.err, "marivane-capture: standard output cannot be written (No space left on device)\n")
            << c.arguments;
    }
}
