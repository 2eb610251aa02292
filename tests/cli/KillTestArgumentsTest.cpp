// pelmora-killtest refuses what it cannot run: each bad argument list ends
// with status 2, a usage message on standard error and nothing run. Every
// list names a real case, so that a lenient parser would run it instead.
#include "cli/CliProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path KillTest =
    std::filesystem::path(PELMORA_BINARY_DIR) / "bin" / "pelmora-killtest";

struct BadArguments {
    const char* Name;
    const char* Arguments;
    const char* Named; // what the message names
};

// The arguments, as ctest lists the test.
void PrintTo(const BadArguments& b, std::ostream* out) {
    *out << b.Arguments;
}

class KillTestArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(KillTestArguments, AreRefusedWithUsageAndStatus2) {
    ASSERT_TRUE(std::filesystem::exists(KillTest)) << "build pelmora-killtest first";
    char errorFile[] = "/tmp/pelmora-killtest-stderr.XXXXXX";
    const int fd = mkstemp(errorFile);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const pelmora::test::CliResult r = pelmora::test::RunShell(
        "'" + KillTest.string() + "' " + GetParam().Arguments + " 2>'" + errorFile + "'");
    const std::string errors = pelmora::test::ReadWholeFile(errorFile);
    std::filesystem::remove(errorFile);
    EXPECT_EQ(r.Status, 2) << r.Output << errors;
    EXPECT_EQ(r.Output, "") << "nothing may run";
    EXPECT_NE(errors.find("usage: pelmora-killtest"), std::string::npos) << errors;
    EXPECT_NE(errors.find(GetParam().Named), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Bad, KillTestArguments,
    ::testing::Values(
        BadArguments{"NonNumericKills", "--kills abc --records 1 klienci", "'abc'"},
        BadArguments{"TrailingLetters", "--kills 3x --records 1 klienci", "'3x'"},
        BadArguments{"NegativeKills", "--kills -1 --records 1 klienci", "'-1'"},
        BadArguments{"NoRecords", "--kills 0 --records 0 klienci", "'0'"},
        BadArguments{"TooManyRecords", "--kills 0 --records 99999999999 klienci", "'99999999999'"},
        BadArguments{"EmptySeed", "--kills 0 --records 1 --seed '' klienci", "''"},
        BadArguments{"UnknownOption", "--kills 0 --records 1 --fast klienci", "--fast"},
        BadArguments{"UnknownCase", "--kills 0 --records 1 klienci bogus-case", "bogus-case"},
        BadArguments{"MissingValue", "klienci --kills", "--kills: no value"}),
    [](const ::testing::TestParamInfo<BadArguments>& info) {
        return std::string(info.param.Name);
    });

} // namespace
