#include "engine/core/OutputFile.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/EventLog.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testing_support::FileSizeLimit;
using testing_support::TempDir;

TEST(OutputFile, AFailedWriteIsKeptLaterWritesAreSkippedAndCloseReportsIt) {
    TempDir folder;
    engine::OutputFile file;
    ASSERT_EQ(file.Open(folder / "out.txt"), std::nullopt);
    {
        FileSizeLimit full;
        EXPECT_TRUE(file.Write("0123456789"));
        EXPECT_FALSE(file.Write("abcdefghij")) << "only part of it fits";
        EXPECT_EQ(file.Failure(), std::strerror(EFBIG));
        EXPECT_FALSE(file.Write("x")) << "nothing is written after a failure";
    }
    EXPECT_FALSE(file.Write("x")) << "not even once there is room again";
    EXPECT_EQ(file.Close(), std::strerror(EFBIG));
    EXPECT_EQ(engine::ReadTextFile(folder / "out.txt"), "0123456789abcdef");
}

TEST(OutputFile, OpensAFileFromItsStartAndDevNullButNeverAFifoOrAnotherDevice) {
    TempDir folder;
    folder.Write("old.txt", "an old and longer text");
    engine::OutputFile file;
    ASSERT_EQ(file.Open(folder / "old.txt"), std::nullopt);
    EXPECT_TRUE(file.Write("new"));
    EXPECT_EQ(file.Close(), std::nullopt);
    EXPECT_EQ(engine::ReadTextFile(folder / "old.txt"), "new");

    ASSERT_EQ(file.Open("/dev/null"), std::nullopt);
    EXPECT_TRUE(file.Write("thrown away"));
    EXPECT_EQ(file.Close(), std::nullopt);

    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(file.Open(folder / "fifo"), "a FIFO (named pipe), not a regular file")
        << "at once, with no reader waiting";
    EXPECT_EQ(file.Open("/dev/full"), "a device, not a regular file");
}

TEST(EventLog, AFailedWriteIsSaidOnceAndCloseReportsIt) {
    TempDir folder;
    engine::EventLog events;
    ASSERT_EQ(events.Open(folder / "events.jsonl"), std::nullopt);
    engine::LogCapture log;
    {
        FileSizeLimit full;
        events.Write(1.0, "box_collected", {{"score", 1}});
        events.Write(2.0, "box_collected", {{"score", 2}});
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Cannot write events to " + (folder / "events.jsonl").string()),
              std::string::npos)
        << log.Errors()[0];
    EXPECT_EQ(events.Close(), std::strerror(EFBIG));
}

} // namespace
