// The intro's command line: which words run the show and how, what is printed where,
// the exit status; and the framed window's size for the usable desktop area.
#include "app/options.h"
#include "app/window.h"
#include "music/music.h"
#include "platform/headless/headless.h"
#include "platform/window_size.h"
#include "seam/headless_faults.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads from the start wherever the stream stands, so it can be called right after the code under
// test has written.
std::string contents(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    // c is an int because EOF has to stay distinct from every byte value.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

struct Answer {
    int status;
    std::string out, err;
};

// Runs the command line on the headless backend, whose window cannot be made: a show
// asks for one and ends at once.
Answer answer(std::vector<const char*> words)
{
    // Element 0 is the program's name, as in argv; the tables list only the words after it.
    words.insert(words.begin(), "marivane");
    headless_reset();
    // Set after the reset, so that the fault holds for this run. A show that gets no window still
    // ends with status 0, so the tables can tell accepted words from refused ones by the status
    // alone.
    headless_faults.fail_window = true;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = run_command_line(static_cast<int>(words.size()), words.data(), out, err);
    // Both files are read before they are closed, because a tmpfile is deleted on closing.
    Answer result{status, contents(out), contents(err)};
    std::fclose(out);
    std::fclose(err);
    return result;
}

// Compared character for character: a new or renamed option changes this text too, and with it
// each expected refusal that ends in it.
const std::string usage =
    "usage: marivane [--window] [--mute] [--display N] | (--window-id ID | -root) [--sound] | --list-displays | --help | --version\n";

} // namespace

TEST(CommandLine, EachWordHasItsAnswer)
{
    struct Case {
        std::vector<const char*> words;
        int status;
        bool shows;             // a window was asked for
        WindowMode mode;
        bool muted;
        std::string out_starts; // what standard output begins with
        std::string err;        // all of standard error
    };
    const std::string help = usage + "A 640x480 demo intro";
    const std::string version = std::string("marivane ") + MARIVANE_VERSION + "\n";
    const WindowMode full = window_full_screen;
    // Status 0 goes with a show, the help or the version, and 2 with a refusal, which asks for no
    // window and prints only on standard error. Words must match exactly, so "--mute=1" and "--h"
    // are unknown. Control bytes come back as question marks, one for each byte, and an overlong
    // word is cut and ended with three dots. With several mistakes only one is reported.
    const Case cases[] = {
        {{}, 0, true, full, false, "", ""},
        {{"--window"}, 0, true, window_framed, false, "", ""},
        {{"--mute"}, 0, true, full, true, "", ""},
        {{"--window", "--mute"}, 0, true, window_framed, true, "", ""},
        {{"--mute", "--window"}, 0, true, window_framed, true, "", ""},
        {{"--help"}, 0, false, full, false, help, ""},
        {{"-h"}, 0, false, full, false, help, ""},
        {{"--version"}, 0, false, full, false, version, ""},
        {{"--fullscreen"}, 2, false, full, false, "", "marivane: unknown argument '--fullscreen'; " + usage},
        {{"-v"}, 2, false, full, false, "", "marivane: unknown argument '-v'; " + usage},
        {{"--h"}, 2, false, full, false, "", "marivane: unknown argument '--h'; " + usage},
        {{"--window=yes"}, 2, false, full, false, "", "marivane: unknown argument '--window=yes'; " + usage},
        {{"--mute=1"}, 2, false, full, false, "", "marivane: unknown argument '--mute=1'; " + usage},
        {{""}, 2, false, full, false, "", "marivane: unknown argument ''; " + usage},
        {{"--window", "extra"}, 2, false, full, false, "", "marivane: unknown argument 'extra'; " + usage},
        // An unknown word is named before what is wrong with the known ones.
        {{"--help", "--version", "x"}, 2, false, full, false, "", "marivane: unknown argument 'x'; " + usage},
        {{"--help", "--version"}, 2, false, full, false, "", "marivane: '--help' takes no other argument; " + usage},
        {{"--mute", "-h"}, 2, false, full, false, "", "marivane: '-h' takes no other argument; " + usage},
        {{"--version", "--window"}, 2, false, full, false, "", "marivane: '--version' takes no other argument; " + usage},
        {{"--window", "--window"}, 2, false, full, false, "", "marivane: '--window' is given twice; " + usage},
        {{"--mute", "--window", "--mute"}, 2, false, full, false, "", "marivane: '--mute' is given twice; " + usage},
        // What a terminal would act on is not passed through, nor a page of text.
        {{"\x1b]0;title\x07"}, 2, false, full, false, "", "marivane: unknown argument '?]0;title?'; " + usage},
        {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, 2, false, full, false, "",
         "marivane: unknown argument '--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'; " + usage},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make an empty word visible: the case {""} is traced as "marivane []".
        for (const char* word : c.words) shown += std::string(" [") + word + "]";
        SCOPED_TRACE("marivane" + shown);
        // An earlier case with --mute leaves this global set, which would make the next case look
        // muted.
        music_muted = false;
        Answer result = answer(c.words);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(headless_test.windows_asked, c.shows ? 1u : 0u);
        // Without a window the table's mode is only a filler, so it is not compared.
        if (c.shows) {
            EXPECT_EQ(headless.window_mode, c.mode);
        }
        EXPECT_EQ(music_muted, c.muted);
        EXPECT_EQ(result.out.substr(0, c.out_starts.size()), c.out_starts);
        // An empty prefix matches any output, so the check above proves nothing for these cases;
        // here the whole output has to be empty.
        if (c.out_starts.empty()) {
            EXPECT_EQ(result.out, "");
        }
        EXPECT_EQ(result.err, c.err);
    }
    music_muted = false;
}

// The headless backend has one monitor, 640x480, named "headless".
TEST(CommandLine, TheMonitorIsChosenByItsNumber)
{
    struct Case {
        std::vector<const char*> words;
        int status;
        int display_index; // as the backend was given it; -1: the pointer's
        std::string out, err;
    };
    const std::string no_second = "marivane: there is no display 2: this desktop has 1 (--list-displays shows them)\n";
    // Numbers on the command line count from 1 and the backend's index from 0, so "--display 1"
    // gives index 0. There are two kinds of refusal: 2 and 9999 are well-formed numbers without a
    // monitor and get the count of displays, while 0, -1, 1x and 10000 are not accepted as numbers
    // and get the usage text. The word after --display is taken as its value whatever it looks
    // like, so "--window" there is a bad number and not an option.
    const Case cases[] = {
        {{"--display", "1"}, 0, 0, "", ""},
        {{"--window", "--display", "1", "--mute"}, 0, 0, "", ""},
        {{"--display", "2"}, 2, -1, "", no_second},
        {{"--display", "9999"}, 2, -1, "", "marivane: there is no display 9999: this desktop has 1 (--list-displays shows them)\n"},
        {{"--display"}, 2, -1, "", "marivane: '--display' needs a display's number; " + usage},
        {{"--display", "0"}, 2, -1, "", "marivane: '--display 0' is not a display's number; " + usage},
        {{"--display", "-1"}, 2, -1, "", "marivane: '--display -1' is not a display's number; " + usage},
        {{"--display", "1x"}, 2, -1, "", "marivane: '--display 1x' is not a display's number; " + usage},
        {{"--display", "10000"}, 2, -1, "", "marivane: '--display 10000' is not a display's number; " + usage},
        {{"--display", "--window"}, 2, -1, "", "marivane: '--display --window' is not a display's number; " + usage},
        {{"--display", "1", "--display", "1"}, 2, -1, "", "marivane: '--display' is given twice; " + usage},
        {{"--list-displays"}, 0, -1, "1: 640x480 at 0,0 (headless)\n", ""},
        {{"--list-displays", "--mute"}, 2, -1, "", "marivane: '--list-displays' takes no other argument; " + usage},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* word : c.words) shown += std::string(" [") + word + "]";
        SCOPED_TRACE("marivane" + shown);
        Answer result = answer(c.words);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(headless.display_index, c.display_index);
        // Status 0 alone does not mean a show: --list-displays also ends with 0, but it prints its
        // list and asks for no window.
        EXPECT_EQ(headless_test.windows_asked, c.status == 0 && c.out.empty() ? 1u : 0u);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    // One of the cases passes --mute, and later tests read the same global.
    music_muted = false;
}

// --window-id, -root and the daemon's XSCREENSAVER_WINDOW: which window, the sound,
// and a window that is not there or not a number ending it with status 2.
TEST(CommandLine, AScreensaversWindow)
{
    struct Case {
        std::vector<const char*> words;
        const char* daemon;    // the daemon's window, or null
        bool window_missing;
        int status;
        uint64_t given;        // the window asked for when one was
        bool muted;
        std::string err;
    };
    // Begins with the quote that closes the refused text, so a case is written as "marivane:
    // window id 'zz" followed by this.
    const std::string not_number = "' is not a window's number (decimal, or hexadecimal after 0x)\n";
    // In another program's window the sound is off unless --sound is given, and --mute wins when
    // both are. A given id of 0 stands for the root window. The daemon's window is used when the
    // command line names none or names the root, but an explicit id goes before it: 5 is used
    // although the daemon says 0x42. The daemon's text has to be a number too, so "screen" is
    // refused just as "zz" is.
    const Case cases[] = {
        {{"--window-id", "0x1c00004"}, nullptr, false, 0, 0x1c00004, true, ""},
        {{"-window-id", "4194308"}, nullptr, false, 0, 4194308, true, ""},
        {{"--sound", "--window-id", "77"}, nullptr, false, 0, 77, false, ""},
        {{"--window-id", "77", "--sound", "--mute"}, nullptr, false, 0, 77, true, ""},
        {{"-root"}, nullptr, false, 0, 0, true, ""},
        {{"--root"}, nullptr, false, 0, 0, true, ""},
        {{"-root", "--sound"}, nullptr, false, 0, 0, false, ""},
        // The daemon's window stands for the root window, and the command line for it.
        {{}, "0x42", false, 0, 0x42, true, ""},
        {{"-root"}, "0x42", false, 0, 0x42, true, ""},
        {{"--root", "--sound"}, "0x42", false, 0, 0x42, false, ""}, // as the daemon starts it
        {{"--window-id", "5"}, "0x42", false, 0, 5, true, ""},
        {{"--window-id", "0x2a"}, nullptr, true, 2, 0, false,
         "marivane: window 0x2a cannot be drawn into: no such window\n"},
        {{"-root"}, nullptr, true, 2, 0, false, "marivane: the root window cannot be drawn into: no such window\n"},
        {{"--window-id", "zz"}, nullptr, false, 2, 0, false, "marivane: window id 'zz" + not_number},
        {{"--window-id", "0"}, nullptr, false, 2, 0, false, "marivane: window id '0" + not_number},
        {{}, "screen", false, 2, 0, false, "marivane: window id 'screen" + not_number},
        {{"--window-id"}, nullptr, false, 2, 0, false, "marivane: '--window-id' needs a window's number; " + usage},
        {{"--window-id", "1", "-window-id", "2"}, nullptr, false, 2, 0, false,
         "marivane: '-window-id' is given twice; " + usage},
        {{"-root", "-root"}, nullptr, false, 2, 0, false, "marivane: '-root' is given twice; " + usage},
        {{"-root", "--root"}, nullptr, false, 2, 0, false, "marivane: '--root' is given twice; " + usage},
        {{"--window", "-root"}, nullptr, false, 2, 0, false,
         "marivane: '--window' is a window of its own, not another program's; " + usage},
        // The value is no word of its own: "--help" here is the window id.
        {{"--window-id", "--help"}, nullptr, false, 2, 0, false, "marivane: window id '--help" + not_number},
    };
    for (const Case& c : cases) {
        std::string shown = c.daemon ? std::string("XSCREENSAVER_WINDOW=") + c.daemon + " marivane" : "marivane";
        for (const char* word : c.words) shown += std::string(" [") + word + "]";
        SCOPED_TRACE(shown);
        // Cleared for each case, so that finding it true afterwards is the work of this run and
        // not of the one before.
        in_given_window = false;
        std::vector<const char*> words = c.words;
        words.insert(words.begin(), "marivane");
        headless_reset();
        // Two different faults: with this one alone the show is accepted and ends with status 0,
        // while a missing given window, set on the next line, is reported and ends with status 2.
        headless_faults.fail_window = true;
        headless_faults.no_given_window = c.window_missing;
        headless_test.daemon_window_text = c.daemon;
        // Starts as false, so a muted result must have been set by the run itself, including where
        // no --mute was given.
        music_muted = false;
        std::FILE* err = std::tmpfile();
        ::testing::internal::CaptureStderr();
        int status = run_command_line(static_cast<int>(words.size()), words.data(), stdout, err);
        // A message may go to the process's standard error or to the stream passed in. Joining the
        // two checks the whole text whichever way it went, and shows any message that came out
        // twice.
        std::string said = ::testing::internal::GetCapturedStderr() + contents(err);
        std::fclose(err);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(said, c.err);
        EXPECT_EQ(headless_test.windows_asked, c.status == 0 ? 1u : 0u);
        // For a refused case the table's window and mute values are fillers, so only the status,
        // the message and the absence of a window are checked.
        if (c.status == 0) {
            EXPECT_EQ(headless.window_mode, window_given);
            EXPECT_EQ(headless.given_window, c.given);
            EXPECT_TRUE(in_given_window);
            EXPECT_EQ(music_muted, c.muted);
        }
    }
    // The last case's faults and daemon window are not meant for the tests that follow, nor are
    // the two globals below.
    headless_reset();
    in_given_window = false;
    music_muted = false;
}

TEST(CommandLine, AWindowsNumberIsDecimalOrHexadecimal)
{
    struct Case {
        const char* text;
        bool read;
        uint64_t id;
    };
    // The whole text must be digits: signs, spaces and trailing letters are refused, and so is
    // zero in either base. A leading 0 does not mean octal, so "0010" is ten, and 0x1A is 16 + 10
    // = 26. The limit is 64 bits: sixteen f's are the largest value accepted, while a 1 followed
    // by sixteen zeros in hexadecimal, or twenty decimal nines, would overflow and are refused
    // rather than wrapped.
    const Case cases[] = {
        {"1", true, 1}, {"0x1A", true, 26}, {"0X1a", true, 26}, {"4294967295", true, 4294967295u},
        {"0xffffffffffffffff", true, UINT64_MAX}, {"0010", true, 10},
        {"", false, 0}, {"0x", false, 0}, {"0", false, 0}, {"0x0", false, 0}, {"-1", false, 0},
        {"+1", false, 0}, {" 1", false, 0}, {"1 ", false, 0}, {"12a", false, 0}, {"0x1g", false, 0},
        {"1e3", false, 0}, {"0x10000000000000000", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        uint64_t id = 0;
        EXPECT_EQ(read_window_number(c.text, id), c.read) << "'" << c.text << "'";
        // What a refused text leaves in id is not part of the contract checked here.
        if (c.read) {
            EXPECT_EQ(id, c.id) << "'" << c.text << "'";
        }
    }
}

TEST(CommandLine, HelpNamesEveryOption)
{
    std::string help = answer({"--help"}).out;
    // Each name is looked for at the start of an indented line and, for most, with the space after
    // it. Without that space "--window" would also be found in "--window-id", and a missing entry
    // would go unnoticed.
    for (const char* option : {"--window ", "--mute ", "--display N ", "--list-displays ", "--window-id ID, -window-id ID",
                               "-root, --root", "--sound ", "--help, -h ", "--version "})
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, OutputThatCannotBeWrittenFails)
{
    // On Linux each write to this device fails as if the disk were full. The stream buffers short
    // text, so the error can show only when it is flushed, and the expected status therefore needs
    // a flush before run_command_line returns.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    for (const char* word : {"--help", "-h", "--version"}) {
        std::FILE* err = std::tmpfile();
        const char* words[] = {"marivane", word};
        // Status 1 is for output that failed, apart from the 2 that a wrong command line gives.
        EXPECT_EQ(run_command_line(2, words, full, err), 1) << word;
        // The error flag stays on a stream until it is cleared, and the next word uses the same
        // stream; a leftover flag could pass for a new failure.
        std::clearerr(full);
        EXPECT_EQ(contents(err), "marivane: standard output cannot be written (No space left on device)\n") << word;
        std::fclose(err);
    }
    std::fclose(full);
}

TEST(FramedWindow, LargestWholeMultipleUpToTwiceThatFitsElseTheScreen)
{
    struct Case {
        int usable_width, usable_height, width, height;
    };
    // Twice the picture needs 1280x960, so 1279 columns or 959 rows already drop it to 640x480.
    // Below one picture the tighter side decides and the other is rounded down: 600x400 is bound
    // by its height, 400 * 4 / 3 = 533, and 400x600 by its width, 400 * 3 / 4 = 300. Losing a
    // single column gives 639 * 3 / 4 = 479 rows. An area of 0x0 counts as unknown and gets the
    // plain picture size, not an empty window.
    const Case cases[] = {
        {3840, 2160, 1280, 960}, // never larger than twice
        {1920, 1040, 1280, 960},
        {1280, 960, 1280, 960},  // exactly
        {1279, 960, 640, 480},   // one column short
        {1920, 959, 640, 480},   // one row short
        {1024, 768, 640, 480},
        {640, 480, 640, 480},
        // Smaller than one picture: the largest 4:3 window inside it.
        {600, 400, 533, 400},
        {320, 200, 266, 200},
        {639, 480, 639, 479},    // one column short
        {640, 479, 638, 479},    // one row short
        {400, 600, 400, 300},
        {0, 0, 640, 480},        // not known
    };
    for (const Case& c : cases) {
        WindowSize size = framed_window_size(c.usable_width, c.usable_height);
        EXPECT_EQ(size.width, c.width) << c.usable_width << "x" << c.usable_height;
        EXPECT_EQ(size.height, c.height) << c.usable_width << "x" << c.usable_height;
    }
}
