/*
 * Checks which file and folder names count as logs, using tables of names alone, with no files on
 * disk.
 */
#include <sorvane/core/LogFiles.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(LogFiles, FileNames) {
    struct Case {
        const char* name;
        bool isLog;
    };
    // A name needs something before ".log", in any letter case, and may carry one further suffix,
    // either all digits or "gz". So "app.log.12" passes, while "app.log.1a" and "app.log.1.gz" do
    // not.
    const Case cases[] = {
        {"app.log", true},     {"APP.LOG", true},
        {"app.log.1", true},   {"app.log.12", true},
        {"app.log.gz", true},  {"app.LOG.GZ", true},
        {".log", false},       {".log.1", false},
        {".log.gz", false},    {"app.log.", false},
        {"app.log.1a", false}, {"app.logs", false},
        {"catalog", false},    {"app.log.1.gz", false},
        {"app.txt", false},    {"log", false},
        {"1", false},          {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logfiles::isLogFileName(c.name), c.isLog) << c.name;
    }
}

TEST(LogFiles, FolderNames) {
    for (const char* name : {"log", "logs", "Logs", "LOG"}) {
        EXPECT_TRUE(logfiles::isLogFolderName(name)) << name;
    }
    // The whole name has to match, so containing or starting with "log" is not enough.
    for (const char* name : {"logger", "blog", "catalog", "", "logs.d"}) {
        EXPECT_FALSE(logfiles::isLogFolderName(name)) << name;
    }
}

} // namespace
} // namespace sorvane
