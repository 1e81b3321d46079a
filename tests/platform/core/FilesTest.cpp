/*
 * Checks atomic writing, capped reading and log files in a real temporary folder. The fixture
 * gives each test its own folder and removes it afterwards; counting the entries shows whether a
 * temporary file was left behind. Failures are forced with real system objects such as /dev/full,
 * a pipe and a lowered file size limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
protected:
    FilesTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the folder's real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyrotor-files-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        dir_ = pattern;
    }
    ~FilesTest() override { std::filesystem::remove_all(dir_); }

    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t entries() const {
        return std::size_t(std::distance(std::filesystem::directory_iterator(dir_),
                                         std::filesystem::directory_iterator()));
    }

    std::filesystem::path dir_;
};

TEST_F(FilesTest, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
    const auto file = dir_ / "report.json";
    std::string error;
    // Longer than the second text, so a write that only overwrote the beginning would leave a tail
    // behind.
    ASSERT_TRUE(writeFileAtomically(file, "a much longer first version\n", error)) << error;
    ASSERT_TRUE(writeFileAtomically(file, "second\n", error)) << error;
    EXPECT_EQ(contents(file), "second\n");
    EXPECT_EQ(entries(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 the file must end up as 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "not the temporary file's private mode";
}

// A write that fails half-way (the disk fills) leaves the previous file as it was: the new bytes
// only ever went to the temporary file. The size limit fails writes for root too.
TEST_F(FilesTest, AFailedWriteLeavesThePreviousFileWhole) {
    const auto file = dir_ / "report.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "previous\n", error)) << error;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. When it is ignored
    // the write fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. At 64 bytes it
    // stops the 4096-byte write part-way.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. The checks wait until limit and handler are restored, since
    // a test report written to a file would meet the same limit.
    const bool written = writeFileAtomically(file, std::string(4096, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, file.string() + ": File too large");
    EXPECT_EQ(contents(file), "previous\n");
    EXPECT_EQ(entries(), 1u) << "the temporary file is removed";
}

TEST_F(FilesTest, FailuresNameThePathAndTheReason) {
    std::ofstream(dir_ / "plain") << "a file";
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {dir_ / "plain" / "report.json", "Not a directory"},
        {dir_ / "missing" / "report.json", "No such file or directory"},
        {dir_, "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.file, "text", error)) << c.file;
        EXPECT_EQ(error, c.file.string() + ": " + c.reason);
    }
    struct stat info {};
    // A rename over /dev/full, which root may do, would leave an ordinary file there.
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "a device is written in place, never replaced";
}

TEST_F(FilesTest, ReadingRefusesWhatIsNotARegularFileOrTooLarge) {
    std::ofstream(dir_ / "small") << "12345";
    // Opening a pipe that has no writer normally blocks, so a reader that did so before checking
    // the type would hang here.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        std::size_t cap;
        const char* error;
    };
    // The cap is inclusive: the five-byte file is read with a cap of 5 and refused with 4.
    const Case cases[] = {
        {dir_ / "small", 5, ""},
        {dir_ / "small", 4, "larger than 4 bytes"},
        {dir_ / "pipe", 100, "not a regular file"},
        {"/dev/zero", 100, "not a regular file"},
        {dir_, 100, "a directory, not a file"},
        {dir_ / "none", 100, "No such file or directory"},
    };
    for (const Case& c : cases) {
        // The marker shows that a failed read leaves the caller's text alone.
        std::string text = "untouched", error;
        const bool read = readRegularFile(c.file, c.cap, text, error);
        EXPECT_EQ(read, *c.error == 0) << c.file;
        EXPECT_EQ(read ? std::string() : error, c.error) << c.file;
        EXPECT_EQ(text, read ? "12345" : "untouched") << c.file;
    }
}

TEST_F(FilesTest, TheLogKeepsThePreviousRunsFileAndSaysWhenItCannotWrite) {
    const auto file = dir_ / "log.txt";
    std::ofstream(file) << "[error] the last lines before a crash\n";
    {
        // The inner scope destroys the log before the files are compared, so its output is
        // complete by then.
        Log log;
        log.setEchoToStderr(false);
        ASSERT_TRUE(log.openFile(file));
        log.info("new run");
        EXPECT_TRUE(log.fileError().empty());
    }
    EXPECT_EQ(contents(dir_ / "log.1.txt"), "[error] the last lines before a crash\n");
    EXPECT_EQ(contents(file), "[info] new run\n");

    Log full;
    full.setEchoToStderr(false);
    full.startCapture();
    // Opening this device succeeds and only writing fails, so the fault appears with the first
    // message. The second message must not raise the error count above 1.
    ASSERT_TRUE(full.openFile("/dev/full"));
    full.info("lost");
    full.info("not tried again");
    EXPECT_EQ(full.fileError(), "/dev/full: No space left on device");
    EXPECT_EQ(full.errorCount(), 1);
    EXPECT_TRUE(full.capturedContains("cannot write the log file /dev/full"));

    Log blocked;
    blocked.setEchoToStderr(false);
    std::filesystem::create_directory(dir_ / "taken");
    // A folder cannot be opened for writing, so here openFile itself fails, and it too counts one
    // error.
    EXPECT_FALSE(blocked.openFile(dir_ / "taken"));
    EXPECT_EQ(blocked.fileError(), (dir_ / "taken").string() + ": Is a directory");
    EXPECT_EQ(blocked.errorCount(), 1);
}

}  // namespace
