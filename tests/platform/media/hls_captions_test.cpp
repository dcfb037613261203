#include <gtest/gtest.h>

#include <string>

#include "platform/media/hls_captions.h"

using media::parseWebVtt;

namespace {

const std::string kGoodCue = "00:02.000 --> 00:03.500\nThe lighthouse keeper waves.\n\n";

}  // namespace

// Cue times and timestamp maps (read as NAME=VALUE pairs) that are not numbers a double or the 90 kHz
// clock can hold: the cue (or the map) is skipped, the good cue stays.
TEST(WebVttCaptions, MalformedNumbersSkipTheCueAndKeepTheRest)
{
    const std::string badCues[] = {
        ". --> 00:01.000",
        "00:00.000 --> 1.2.",
        "00:00.000 --> " + std::string(400, '9'),
        "00:" + std::string(400, '1') + ".5 --> 00:01.000",
        "..:.. --> 00:01.000",
    };
    for (const auto& bad : badCues) {
        const auto cues = parseWebVtt("WEBVTT\n\n" + bad + "\nlost\n\n" + kGoodCue, 0);
        ASSERT_EQ(cues.size(), 1u) << bad;
        EXPECT_DOUBLE_EQ(cues[0].start, 2.0) << bad;
        EXPECT_EQ(cues[0].text, "The lighthouse keeper waves.") << bad;
    }
}

TEST(WebVttCaptions, TimestampMapsOutsideTheClockAreIgnored)
{
    const std::string badMaps[] = {
        "X-TIMESTAMP-MAP=MPEGTS=" + std::string(40, '9') + ",LOCAL=00:00.000",
        "X-TIMESTAMP-MAP=MPEGTS=-90000,LOCAL=00:00.000",
        "X-TIMESTAMP-MAP=MPEGTS=900000,LOCAL=1.2.",
    };
    for (const auto& bad : badMaps) {
        const auto cues = parseWebVtt("WEBVTT\n" + bad + "\n\n" + kGoodCue, 0);
        ASSERT_EQ(cues.size(), 1u) << bad;
        EXPECT_DOUBLE_EQ(cues[0].start, 2.0) << bad;
    }
    const auto mapped = parseWebVtt("WEBVTT\nX-TIMESTAMP-MAP=MPEGTS=900000,LOCAL=00:00.000\n\n" + kGoodCue, 1);
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_DOUBLE_EQ(mapped[0].start, 11.0);
    EXPECT_DOUBLE_EQ(mapped[0].end, 12.5);
}
