#include <gtest/gtest.h>

#include <cstdint>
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

// A timestamp map in either spelling places the cue at 00:02.000 on the item's time line: the
// stream time the map gives, less the stream time of the item's 0 s, across the 33-bit wrap too.
TEST(WebVttCaptions, TimestampMapsPlaceCuesOnTheItemsTimeLine)
{
    const double secondBeforeWrap = double((std::int64_t{1} << 33) - 90000) / 90000;
    const struct {
        std::string header;
        double streamStart, cueStart;
    } cases[] = {
        {"X-TIMESTAMP-MAP=MPEGTS:126000,LOCAL:00:00:00.000", 1.4, 2.0},
        {"X-TIMESTAMP-MAP=MPEGTS:126000,LOCAL:00:00:00.000", 0, 3.4},
        {"X-TIMESTAMP-MAP=LOCAL:00:00:01.000,MPEGTS:900000", 8, 3.0},
        {"X-TIMESTAMP-MAP=MPEGTS=900000,LOCAL=00:00.000", 1, 11.0},
        {"X-TIMESTAMP-MAP=MPEGTS:450000,LOCAL:00:00:00.000", secondBeforeWrap, 8.0},
        {"X-TIMESTAMP-MAP=MPEGTS:" + std::to_string(std::int64_t{1} << 33) + ",LOCAL:00:00:00.000", 1.4, 2.0},
        {"X-TIMESTAMP-MAP=MPEGTS:126000", 1.4, 2.0},
        {"", 1.4, 2.0},
    };
    for (const auto& c : cases) {
        const auto cues = parseWebVtt("WEBVTT\n" + c.header + "\n\n" + kGoodCue, c.streamStart);
        ASSERT_EQ(cues.size(), 1u) << c.header;
        EXPECT_NEAR(cues[0].start, c.cueStart, 1e-6) << c.header << " from " << c.streamStart;
        EXPECT_NEAR(cues[0].end - cues[0].start, 1.5, 1e-6) << c.header;
    }
}
