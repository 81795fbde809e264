// The pictures folder as a desktop's user-dirs.dirs names it, and as the system finds it.
#include "platform/i_pictures.h"
#include "platform/shared/user_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Checks the reading of user-dirs.dirs text first on literal strings, then the whole folder lookup
// against a real tree under the temporary directory. The first test passes both the text and the
// home folder in, so it depends on neither files nor the environment. The second points the
// process's own variables at a scratch home and adds one folder or setting at a time, so its
// checks build on each other and must stay in order.
TEST(UserDirs, ThePicturesFolderIsReadAsTheFileIsWritten)
{
    struct Case {
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u/Bilder"},
        {"XDG_PICTURES_DIR=\"/data/pictures\"", "/data/pictures"},          // absolute, no last newline
        {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\r\n", "/home/u/My \"Shots\""}, // escapes, CRLF
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/u/b"}, // the last one counts
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},                            // relative: not allowed
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},                           // unquoted
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},                         // unclosed
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pictures_dir_in_user_dirs(c.text, "/home/u"), c.folder) << c.text;
    // With an empty home, plain substitution would give "/Pictures", a folder at the root; the
    // expected answer is no folder.
    EXPECT_EQ(pictures_dir_in_user_dirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "") << "no home";
}

namespace {

// HOME, XDG_CONFIG_HOME and XDG_PICTURES_DIR as a case sets them, back as they were after.
struct Environment {
    std::string saved[3];
    // Tells a variable that was unset from one set to an empty string, since saved is empty for
    // both.
    bool had[3] = {};
    static constexpr const char* names[3] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    Environment()
    {
        // The values are copied into strings because a later setenv may invalidate what getenv
        // returned.
        for (int i = 0; i < 3; ++i)
            if (const char* value = std::getenv(names[i])) saved[i] = value, had[i] = true;
    }
    ~Environment()
    {
        for (int i = 0; i < 3; ++i) had[i] ? ::setenv(names[i], saved[i].c_str(), 1) : ::unsetenv(names[i]);
    }
};

} // namespace

// The first of these that is a folder: the environment's, user-dirs.dirs', ~/Pictures, ".".
TEST(PicturesFolder, TheFirstFolderThereIsInTheDesktopsOrder)
{
    namespace fs = std::filesystem;
    // Must stand before the first setenv, or it would save the test's values as the old ones.
    Environment environment;
    const fs::path home = fs::temp_directory_path() / ("marivane-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "config");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    // The lookup is called repeatedly in one process, so a result cached from this call would fail
    // the later checks.
    EXPECT_EQ(i_pictures_folder(), ".") << "nothing there";
    fs::create_directories(home / "Pictures");
    EXPECT_EQ(i_pictures_folder(), (home / "Pictures").string());
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the next lookup.
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(i_pictures_folder(), (home / "Pictures").string()) << "named, but not there";
    fs::create_directories(home / "Bilder");
    EXPECT_EQ(i_pictures_folder(), (home / "Bilder").string());
    ::setenv("XDG_PICTURES_DIR", (home / "shots").c_str(), 1);
    EXPECT_EQ(i_pictures_folder(), (home / "Bilder").string()) << "named, but not there";
    fs::create_directories(home / "shots");
    EXPECT_EQ(i_pictures_folder(), (home / "shots").string());
    fs::remove_all(home);
}
