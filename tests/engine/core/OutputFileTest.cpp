/*
 * Checks that file output keeps its first failure and reports it again on closing, for plain text
 * and for the event log built on the same idea. FileSizeLimit makes writes fail partway while it
 * is in scope. Another test covers which kinds of path may be opened at all.
 */
#include "engine/core/OutputFile.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/EventLog.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testing_support::ErrorText;
using testing_support::Succeeded;

using testing_support::FileSizeLimit;
using testing_support::TempDir;

TEST(OutputFile, AFailedWriteIsKeptLaterWritesAreSkippedAndCloseReportsIt) {
    TempDir folder;
    engine::OutputFile file;
    ASSERT_TRUE(Succeeded(file.Open(folder / "out.txt")));
    {
        FileSizeLimit full;
        // The limit lets 16 bytes through: these ten fit, then only "abcdef" of the next ten, as
        // the file's final content shows.
        EXPECT_TRUE(file.Write("0123456789"));
        EXPECT_FALSE(file.Write("abcdefghij")) << "only part of it fits";
        EXPECT_EQ(file.Failure(), std::strerror(EFBIG));
        EXPECT_FALSE(file.Write("x")) << "nothing is written after a failure";
    }
    EXPECT_FALSE(file.Write("x")) << "not even once there is room again";
    EXPECT_EQ(ErrorText(file.Close()), std::strerror(EFBIG));
    EXPECT_EQ(engine::ReadTextFile(folder / "out.txt"), "0123456789abcdef");
}

TEST(OutputFile, OpensAFileFromItsStartAndDevNullButNeverAFifoOrAnotherDevice) {
    TempDir folder;
    // The old text is longer than the new one, so any part of it left behind would show in the
    // comparison.
    folder.Write("old.txt", "an old and longer text");
    engine::OutputFile file;
    ASSERT_TRUE(Succeeded(file.Open(folder / "old.txt")));
    EXPECT_TRUE(file.Write("new"));
    EXPECT_TRUE(Succeeded(file.Close()));
    EXPECT_EQ(engine::ReadTextFile(folder / "old.txt"), "new");

    // The same object is opened again here, which works because it was closed first.
    ASSERT_TRUE(Succeeded(file.Open("/dev/null")));
    EXPECT_TRUE(file.Write("thrown away"));
    EXPECT_TRUE(Succeeded(file.Close()));

    // Opening a FIFO for writing normally blocks until a reader appears, so a missing check would
    // hang this test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ErrorText(file.Open(folder / "fifo")), "a FIFO (named pipe), not a regular file")
        << "at once, with no reader waiting";
    EXPECT_EQ(ErrorText(file.Open("/dev/full")), "a device, not a regular file");
}

TEST(EventLog, AFailedWriteIsSaidOnceAndCloseReportsIt) {
    TempDir folder;
    engine::EventLog events;
    ASSERT_TRUE(Succeeded(events.Open(folder / "events.jsonl")));
    engine::LogCapture log;
    {
        FileSizeLimit full;
        events.Write(1.0, "box_collected", {{"score", 1}});
        events.Write(2.0, "box_collected", {{"score", 2}});
    }
    // Two events failed, but only the first failure is logged.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Cannot write events to " + (folder / "events.jsonl").string()),
              std::string::npos)
        << log.Errors()[0];
    EXPECT_EQ(ErrorText(events.Close()), std::strerror(EFBIG));
}

} // namespace
