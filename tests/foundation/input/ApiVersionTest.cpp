/*
 * Checks how an API level is read from an operating system description and how that level decides
 * whether vibration is available. Parsing and the threshold are tested with given values, and the
 * last test reads the real platform.
 */
#include "foundation/input/ApiVersion.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using quorvel::Runtime::ApiVersion;
using quorvel::Runtime::ApiVersionFormatError;

namespace {

TEST(ApiVersionTest, ReadsTheThreeCharactersAfterTheFirstDash) {
    const struct {
        const char* description;
        int want;
    } cases[] = {
        {"Android OS 8.0.0 / API-26 (OPR6.170623.013/4283548)", 26},
        {"Android OS 13 / API-33 (TP1A.220624.014)", 33},
        {"Android OS 15 / API-100 (future)", 100},
    };
    // The slice after the dash is "26 " in the first case and "100" in the last, so a trailing
    // space has to be accepted.
    for (const auto& c : cases)
        EXPECT_EQ(ApiVersion::Parse(c.description), c.want) << c.description;
}

TEST(ApiVersionTest, DescriptionsWithoutALevelAreAFormatError) {
    // These fail for different reasons: no dash at all, "13-" and "2x " not being plain numbers,
    // and too few characters after the dash in "API-2".
    for (const char* description : {"Linux 6.1.0", "Linux 6.1.0-13-amd64", "API-2", "API-2x (x)", ""})
        EXPECT_THROW(ApiVersion::Parse(description), ApiVersionFormatError) << description;
}

TEST(ApiVersionTest, VibrationNeedsALevelAbove26) {
    EXPECT_FALSE(ApiVersion::VibrationEnabled(26));
    EXPECT_TRUE(ApiVersion::VibrationEnabled(27));
}

TEST(ApiVersionTest, TheDesktopReportsZeroAndNoVibration) {
    // The capture must be in place before the first read, because later reads report nothing.
    engine::LogCapture log;
    EXPECT_EQ(ApiVersion::currentApiVersion(), 0);
    EXPECT_FALSE(ApiVersion::VibrationEnabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "API: 0"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    ApiVersion::currentApiVersion();
    EXPECT_EQ(log.Lines().size(), 1u) << "read and reported once";
}

} // namespace
