#include <gtest/gtest.h>

#include <filesystem>

#include "utils/FileIO.h"
#include "common/TempDir.h"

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
    EXPECT_EQ(FileIO::ReadFile(file).value(), std::string("second\0binary", 13));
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
    EXPECT_FALSE(FileIO::ReadFile(file, &error).has_value());
    EXPECT_FALSE(error.empty());
}
