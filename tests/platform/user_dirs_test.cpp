// The pictures folder as a desktop's user-dirs.dirs names it.
#include "platform/shared/user_dirs.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(pictures_dir_in_user_dirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "") << "no home";
}
