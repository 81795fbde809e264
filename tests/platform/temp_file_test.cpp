// The private temporary file: made whole or not at all, and removable at once by
// whoever ends the process without the ordinary release.
#include "platform/i_system.h"
#include "platform/posix/temp_files_posix.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TempFileTest : ::testing::Test {
    fs::path folder;
    std::string saved_tmpdir;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(5000, 0x5a);

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "temp_file_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        if (const char* before = std::getenv("TMPDIR")) saved_tmpdir = before;
        setenv("TMPDIR", folder.c_str(), 1);
        i_name_program("marivane"); // as the intro is; a capture run in this process named itself
    }

    void TearDown() override
    {
        if (saved_tmpdir.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        fs::remove_all(folder);
    }

    bool folder_empty() const { return fs::is_empty(folder); }
};

TEST_F(TempFileTest, IsWrittenWholeAndRemoved)
{
    std::string path;
    ASSERT_TRUE(i_write_temp_file("tidepool", bytes.data(), bytes.size(), path));
    EXPECT_EQ(fs::path(path).parent_path(), folder);
    EXPECT_EQ(fs::file_size(path), bytes.size());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    i_remove_file(path);
    EXPECT_TRUE(folder_empty());
}

// A file size limit below the file (SIGXFSZ ignored, as the intro has it): no part
// of it stays, no path is given, one line says why. In a child, which keeps the limit.
TEST_F(TempFileTest, PastTheFileSizeLimitLeavesNothing)
{
    // A fresh process for the child (it then removes its own folder): a fork would
    // copy the state of whatever threads other tests left.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto write_past_limit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string path = "before";
        bool written = i_write_temp_file("tidepool", bytes.data(), bytes.size(), path);
        bool as_expected = !written && path.empty() && folder_empty();
        fs::remove_all(folder);
        std::_Exit(as_expected ? 0 : 1);
    };
    EXPECT_EXIT(write_past_limit(), ::testing::ExitedWithCode(0),
                "^marivane: the temporary file cannot be made \\(File too large\\)\n$");
}

TEST_F(TempFileTest, AFolderThatIsNotThereGivesNoPath)
{
    setenv("TMPDIR", (folder / "none").c_str(), 1);
    std::string path = "before";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(i_write_temp_file("tidepool", bytes.data(), bytes.size(), path));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "marivane: the temporary file cannot be made (No such file or directory)\n");
    EXPECT_TRUE(path.empty());
}

// What a fault's handler or a watchdog does: every file made and not yet removed goes;
// one already removed is not looked for again, so a new file that took its name stays.
TEST_F(TempFileTest, RemovedAtOnceWithoutTheOrdinaryRelease)
{
    std::string first, second;
    ASSERT_TRUE(i_write_temp_file("tidepool", bytes.data(), bytes.size(), first));
    ASSERT_TRUE(i_write_temp_file("tidepool", bytes.data(), bytes.size(), second));
    i_remove_file(first);
    std::FILE* other = std::fopen(first.c_str(), "w");
    ASSERT_NE(other, nullptr);
    std::fclose(other);
    remove_temp_files_now();
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(first));
    fs::remove(first);
    i_remove_file(second); // the ordinary release after it finds nothing to do
    EXPECT_TRUE(folder_empty());
}

} // namespace
