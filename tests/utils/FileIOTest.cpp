#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/TempDir.h"
#include "utils/FileIO.h"

namespace fs = std::filesystem;
using namespace Mahjong;

class FileIOTest : public ::testing::Test {
protected:
    Mahjong::Testing::TempDir folder_{"fileio"};
    fs::path dir_ = folder_.path();
};

TEST_F(FileIOTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    const auto file = dir_ / "save";
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, "first version, long"));
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, std::string("second\0binary", 13)));
    EXPECT_EQ(FileIO::ReadFile(file, 1024).value(), std::string("second\0binary", 13));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(FileIOTest, FailedWriteReportsAndKeepsNothing) {
    const auto file = dir_ / "missing-folder" / "save";
    const auto r = FileIO::WriteFileAtomic(file, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("missing-folder"), std::string::npos);
    std::string error;
    EXPECT_FALSE(FileIO::ReadFile(file, 1024, &error).has_value());
    EXPECT_FALSE(error.empty());
}

// The crash test's probe: at each point of a write, what is on the disk is what a crash
// there would leave: the temporary file with the bytes up to the split, then all of them,
// the old file untouched until the rename.
TEST_F(FileIOTest, TheWriteProbeSeesEachPointOfAWriteAsACrashWouldLeaveIt) {
    struct Seen {
        FileIO::WriteStage stage;
        std::size_t written;
        std::string temporary;  // the temporary file's bytes, "" when there is none
        std::string file;
    };
    static std::vector<Seen> seen;
    static fs::path folder;
    folder = dir_;
    const auto file = dir_ / "playerInfo";
    struct Case {
        std::size_t splitAt;
        std::size_t written;
    };
    for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{10, 10}, Case{99, 10}}) {
        ASSERT_TRUE(FileIO::WriteFileAtomic(file, "old record"));
        seen.clear();
        FileIO::SetWriteProbe({[](const fs::path& path, FileIO::WriteStage stage, std::size_t written) {
                                   std::string temporary;
                                   for (const auto& e : fs::directory_iterator(folder))
                                       if (e.path().filename().string().find(".tmp") != std::string::npos)
                                           temporary = FileIO::ReadFile(e.path(), 1024).value_or("<unreadable>");
                                   seen.push_back(
                                       {stage, written, temporary, FileIO::ReadFile(path, 1024).value_or("")});
                               },
                               c.splitAt});
        const bool ok = bool(FileIO::WriteFileAtomic(file, "new record"));
        FileIO::SetWriteProbe({});
        ASSERT_TRUE(ok);
        ASSERT_EQ(seen.size(), 3u) << c.splitAt;
        EXPECT_EQ(seen[0].stage, FileIO::WriteStage::TemporaryPart);
        EXPECT_EQ(seen[0].written, c.written);
        EXPECT_EQ(seen[0].temporary, std::string("new record").substr(0, c.written));
        EXPECT_EQ(seen[1].stage, FileIO::WriteStage::TemporaryComplete);
        EXPECT_EQ(seen[1].temporary, "new record");
        EXPECT_EQ(seen[2].stage, FileIO::WriteStage::Replaced);
        EXPECT_EQ(seen[2].temporary, "") << "renamed away";
        EXPECT_EQ(seen[2].file, "new record");
        // Before the rename the file is the one written before.
        EXPECT_EQ(seen[0].file, "old record") << c.splitAt;
        EXPECT_EQ(seen[1].file, "old record") << c.splitAt;
    }
}

// The browser build copies its save folder to the browser's storage after each write: the
// listener hears of every replaced file, once, after its new bytes are in place, and of no
// write that failed.
TEST_F(FileIOTest, WriteListenerHearsOfEachReplacedFileOnlyOnceItIsThere) {
    static std::vector<std::pair<fs::path, std::string>> heard;
    heard.clear();
    FileIO::SetWriteListener([](const fs::path& path) {
        heard.emplace_back(path, FileIO::ReadFile(path, 1024).value_or("<unreadable>"));
    });
    const auto file = dir_ / "playerInfo";
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, "one"));
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, "two"));
    EXPECT_FALSE(FileIO::WriteFileAtomic(dir_ / "missing-folder" / "save", "x"));
    FileIO::SetWriteListener(nullptr);
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, "three"));  // nobody listens any more
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(file, std::string("one")));
    EXPECT_EQ(heard[1], std::make_pair(file, std::string("two")));
}

// What no reader may take: each is refused at once, with the problem named, without
// waiting on a writer or reading more than the limit.
TEST_F(FileIOTest, ReadRefusesWhatIsNotABoundedRegularFile) {
    const auto fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto big = dir_ / "big";
    {
        // 100 MB, sparse: refused by its size before a byte of it is read.
        std::FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(f), 100 << 20), 0);
        std::fclose(f);
    }
    const auto zeroLink = dir_ / "zero-link";
    fs::create_symlink("/dev/zero", zeroLink);
    struct Case {
        fs::path path;
        const char* problem;
    };
    const Case cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {zeroLink, "is not a regular file"},
        {big, "is larger than 1048576 bytes"},
        {dir_, "is a directory"},
        {dir_ / "missing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FileIO::ReadFile(c.path, 1 << 20, &error).has_value()) << c.path;
        EXPECT_EQ(error, c.problem) << c.path;
    }
}

TEST_F(FileIOTest, ReadTakesExactlyItsLimitAndNotOneByteMore) {
    const auto file = dir_ / "data";
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, std::string(100, 'x')));
    EXPECT_EQ(FileIO::ReadFile(file, 100).value(), std::string(100, 'x'));
    std::string error;
    EXPECT_FALSE(FileIO::ReadFile(file, 99, &error).has_value());
    EXPECT_EQ(error, "is larger than 99 bytes");
    // An empty file is a file.
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, ""));
    EXPECT_EQ(FileIO::ReadFile(file, 0).value(), "");
}

TEST_F(FileIOTest, OnlyRegularFilesOrNothingMayBeReplaced) {
    const auto file = dir_ / "picture.png";
    EXPECT_FALSE(FileIO::ExistsAndIsNotRegular(file));  // missing: fine to create
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, "png"));
    EXPECT_FALSE(FileIO::ExistsAndIsNotRegular(file));
    EXPECT_TRUE(FileIO::ExistsAndIsNotRegular(dir_));
    EXPECT_TRUE(FileIO::ExistsAndIsNotRegular("/dev/null"));
}
