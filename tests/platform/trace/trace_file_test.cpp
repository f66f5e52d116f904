#include "platform/trace/trace_file.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

using platform::trace::open_trace_file;

TEST(TraceFile, WritesOneEventALine) {
    const testing_support::TemporaryFolder folder("vantrel-trace-");
    const auto file = folder.path() / "trace.jsonl";
    auto opened = open_trace_file(file);
    ASSERT_TRUE(opened.ok()) << opened.error();
    (*opened)->write({{"event", "boot"}});
    (*opened)->write({{"event", "exit"}, {"code", 0}});
    EXPECT_EQ((*opened)->close(), "");

    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(), "{\"event\":\"boot\"}\n{\"event\":\"exit\",\"code\":0}\n");
}

TEST(TraceFile, AFailedWriteIsKeptUntilTheClose) {
    auto opened = open_trace_file("/dev/full");
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ((*opened)->error(), "");

    (*opened)->write({{"event", "boot"}});
    const std::string error = "cannot write the trace file /dev/full: No space left on device";
    EXPECT_EQ((*opened)->error(), error);
    (*opened)->write({{"event", "exit"}});
    EXPECT_EQ((*opened)->close(), error);
}

TEST(TraceFile, AFolderThatIsNotThereNamesTheFile) {
    const auto opened = open_trace_file("/nonexistent-vantrel/trace.jsonl");
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(),
              "cannot write the trace file /nonexistent-vantrel/trace.jsonl: No such file or "
              "directory");
}

}  // namespace
