// The hand-over: the follow-on program replaces the process with an empty argument
// list, found only in the current working directory.
#include "platform/i_system.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct HandOverTest : ::testing::Test {
    fs::path dir;

    void SetUp() override
    {
        char pattern[] = "/tmp/marivane-handover-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    void write_follow_on(const std::string& body, fs::perms perms)
    {
        fs::path path = dir / "horaXXXX.exe";
        std::ofstream(path) << body;
        fs::permissions(path, perms);
    }

    // Runs the hand-over in a child whose working directory is `dir`.
    // Its exit status: what the follow-on returned, or 99 when the hand-over returned.
    int hand_over_in_child()
    {
        pid_t child = fork();
        if (child == 0) {
            if (chdir(dir.c_str()) != 0) _exit(98);
            i_exec_replace("horaXXXX.exe");
            _exit(99);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string read(const char* name)
    {
        std::ifstream in(dir / name);
        std::string text;
        std::getline(in, text);
        return text;
    }
};

} // namespace

TEST_F(HandOverTest, StartsTheFollowOnWithAnEmptyArgumentList)
{
    write_follow_on("#!/bin/sh\necho \"$# $(pwd)\" > record\nexit 7\n", fs::perms::owner_all);
    EXPECT_EQ(hand_over_in_child(), 7);
    EXPECT_EQ(read("record"), "0 " + fs::canonical(dir).string());
}

TEST_F(HandOverTest, ReturnsWhenThereIsNothingToStart)
{
    EXPECT_EQ(hand_over_in_child(), 99); // no file
    write_follow_on("#!/bin/sh\nexit 7\n", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(hand_over_in_child(), 99); // not executable
    fs::remove(dir / "horaXXXX.exe");
    fs::create_directory(dir / "horaXXXX.exe");
    EXPECT_EQ(hand_over_in_child(), 99); // a directory of that name
}

TEST_F(HandOverTest, LooksOnlyInTheWorkingDirectory)
{
    // A follow-on on the search path is not found.
    fs::create_directory(dir / "bin");
    std::ofstream(dir / "bin" / "horaXXXX.exe") << "#!/bin/sh\nexit 7\n";
    fs::permissions(dir / "bin" / "horaXXXX.exe", fs::perms::owner_all);
    std::string path = (dir / "bin").string() + ":" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(hand_over_in_child(), 99);
}
