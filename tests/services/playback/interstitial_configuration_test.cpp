/*
 * Tests how an interstitial configuration is located, parsed and defaulted. The fixture gives a
 * test its own documents and package folders and records the log, so a test writes files, calls
 * read() and then checks both the values and the logged reasons. The tests without the fixture
 * hand JSON text straight to the parser and look at mistyped members, number ranges, colours,
 * attribute lists and keyframes. The last test reads the configuration in the source tree and
 * checks that it holds the layers and keyframes listed there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/playback/interstitial_configuration_file.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"

namespace fs = std::filesystem;
using namespace ovl;

namespace {

class ConfigurationFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folders.
        root = fs::temp_directory_path() / ("interstitial-configuration-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an aborted run with the same process id would otherwise be read as this
        // test's files.
        fs::remove_all(root);
        documents = root / "documents";
        package = root / "package";
        fs::create_directories(documents);
        fs::create_directories(package);
        // The line arrives as a view, so it is copied into a string that can be searched after the
        // call has returned.
        foundation::setLogCapture([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        // The capture holds a pointer to this fixture, so it has to be taken out before the
        // fixture is destroyed.
        foundation::setLogCapture({});
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // read() runs. Opening it truncates, which lets a test overwrite an earlier copy.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    OVLInterstitialConfigurationRef read() { return ovlReadInterstitialConfiguration(documents, package); }
    bool loggedContaining(const std::string& part) const
    {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root;
    fs::path documents;
    fs::path package;
    std::vector<std::string> logged;
};

// Builds a configuration from JSON text without touching any file. The text must be a JSON object.
// The check is an EXPECT because the fatal gtest assertions cannot be used in a function that
// returns a value.
OVLInterstitialConfigurationRef parse(const std::string& json)
{
    auto parsed = foundation::parseJson(json);
    EXPECT_TRUE(parsed && parsed.value->isDictionary()) << json;
    return OVLInterstitialConfiguration::initWithJSONDictionary(parsed.value->getDictionary());
}

}  // namespace

TEST_F(ConfigurationFiles, TheDocumentsCopyTakesThePlaceOfThePackageCopy)
{
    write(package / kOVLInterstitialConfigurationFileName, R"({"duration": 6.0})");
    write(documents / kOVLInterstitialConfigurationFileName, R"({"duration": 8.25})");
    auto configuration = read();
    EXPECT_DOUBLE_EQ(configuration->duration, 8.25);
    EXPECT_TRUE(configuration->loadedFromFile);

    // With the documents copy gone, the next read finds the package copy. This also shows that the
    // first result was not kept and handed out again.
    fs::remove(documents / kOVLInterstitialConfigurationFileName);
    EXPECT_DOUBLE_EQ(read()->duration, 6.0);
}

TEST_F(ConfigurationFiles, AMalformedDocumentsCopyFallsBackToThePackageCopyWithTheReasonLogged)
{
    write(package / kOVLInterstitialConfigurationFileName, R"({"duration": 6.0})");
    // These include an object cut off before its brace, which fails to parse, and an array, which
    // is valid JSON but not a dictionary. Both must be treated as a damaged copy.
    for (const char* damaged : {R"({"duration": 8.25)", "[1, 2]", ""}) {
        // Cleared in each round, so that a message from the round before cannot satisfy the log
        // checks.
        logged.clear();
        write(documents / kOVLInterstitialConfigurationFileName, damaged);
        auto configuration = read();
        EXPECT_DOUBLE_EQ(configuration->duration, 6.0) << damaged;
        // The flag stays true after the fallback, because the package copy is a file as well.
        EXPECT_TRUE(configuration->loadedFromFile) << damaged;
        EXPECT_TRUE(loggedContaining("Configuration JSON Error")) << damaged;
        EXPECT_TRUE(loggedContaining("reading " + (package / kOVLInterstitialConfigurationFileName).string())) << damaged;
    }
}

TEST_F(ConfigurationFiles, AMalformedOrMissingPackageCopyGivesAnEmptyConfigurationThatRendersNothing)
{
    // The null entry stands for a missing file, the others for a file with damaged content. The
    // documents folder stays empty throughout, so the package copy is the last resort.
    for (const char* damaged : {R"({"duration": )", "\"text\"", static_cast<const char*>(nullptr)}) {
        logged.clear();
        // Removes what the previous round wrote. In the first round nothing is there, which
        // fs::remove accepts without an error.
        fs::remove(package / kOVLInterstitialConfigurationFileName);
        if (damaged) write(package / kOVLInterstitialConfigurationFileName, damaged);
        auto configuration = read();
        // Even with nothing to read the result is an object, so callers tell the failure from
        // loadedFromFile and not from a null reference.
        ASSERT_TRUE(configuration);
        EXPECT_FALSE(configuration->loadedFromFile);
        EXPECT_EQ(configuration->duration, 0);
        EXPECT_FALSE(configuration->backgroundLayer);
        EXPECT_TRUE(configuration->videoImageBars.empty());
        EXPECT_FALSE(configuration->apiProvidedAttributes);
        // The two failures log different texts: a damaged file is a JSON error, a missing one a
        // data read error.
        EXPECT_TRUE(loggedContaining(damaged ? "Configuration JSON Error" : "Configuration JSON Data Read Error"));
        EXPECT_TRUE(loggedContaining("rendered interstitials are off"));
    }
}

TEST(InterstitialConfiguration, AbsentOrMistypedMembersKeepTheirDefaults)
{
    // A switch accepts a boolean or a number, so 1 is on and 0 is off, while the string "yes" is
    // ignored and leaves the bar disabled. The rest of a layer survives a mistyped member.
    auto configuration = parse(R"({
        "duration": "long",
        "background": {"identifier": "Background", "keyframes": {"tv": [{"time": 1}]}},
        "color_bars": [{"identifier": "A", "enabled": true, "text_image_enabled": 1, "tint_color": ""},
                       {"identifier": "B", "enabled": "yes", "tint_color": 42}],
        "image_slice": {"identifier": 7, "enabled": 0}
    })");
    EXPECT_EQ(configuration->duration, 0);
    ASSERT_TRUE(configuration->backgroundLayer);
    EXPECT_EQ(configuration->backgroundLayer->identifier, "Background");
    EXPECT_FALSE(configuration->backgroundLayer->enabled);
    ASSERT_EQ(configuration->colorBars.size(), 2u);
    EXPECT_TRUE(configuration->colorBars[0]->enabled);
    EXPECT_TRUE(configuration->colorBars[0]->textImageEnabled);
    EXPECT_FALSE(configuration->colorBars[0]->tintColor);
    EXPECT_FALSE(configuration->colorBars[1]->enabled);
    EXPECT_FALSE(configuration->colorBars[1]->tintColor);
    EXPECT_EQ(configuration->imageSliceLayer->identifier, "");
    EXPECT_FALSE(configuration->imageSliceLayer->enabled);
    // A layer whose key is absent stays null, whereas one that is present with bad members, like
    // image_slice, is still created.
    EXPECT_FALSE(configuration->horizonLineLayer);
}

TEST(InterstitialConfiguration, NumbersBeyondAFloatKeepTheDefault)
{
    // The largest float is about 3.4028e38, so 1e300 and -1e39 do not fit and leave the default 0,
    // while 3.4e38 fits and is kept.
    auto configuration = parse(R"({
        "left_text": {"font_alpha": 1e300, "font_size_ipad": -1e39, "font_size_iphone": 3.4e38,
                      "keyframes": {"ipad": [{"opacity": 1e300, "position_x": 12.5, "time": 1e300}]}}
    })");
    ASSERT_TRUE(configuration->leftTextItemLayer);
    const auto& layer = *configuration->leftTextItemLayer;
    EXPECT_EQ(layer.fontAlpha, 0);
    EXPECT_EQ(layer.fontSizeIPad, 0);
    EXPECT_EQ(layer.fontSizeIPhone, 3.4e38f);
    ASSERT_TRUE(layer.firstKeyframeForIdiom(OVLIdiomPad));
    EXPECT_EQ(layer.firstKeyframeForIdiom(OVLIdiomPad)->opacity, 0);
    // An opacity out of range does not discard its keyframe: the position beside it is still read.
    EXPECT_EQ(layer.firstKeyframeForIdiom(OVLIdiomPad)->positionX, 12.5f);
    EXPECT_EQ(layer.firstKeyframeForIdiom(OVLIdiomPad)->time, 1e300) << "a double member takes any finite number";
}

TEST(InterstitialConfiguration, ColourPrefixesGiveTheSameColour)
{
    auto configuration = parse(R"({"color_bars": [{"tint_color": "#DFAB24"}, {"tint_color": "0xDFAB24"},
                                                   {"tint_color": "DFAB24"}]})");
    ASSERT_EQ(configuration->colorBars.size(), 3u);
    // All three spellings must give red 223, green 171 and blue 36, whether the prefix is "#",
    // "0x" or left out.
    for (const auto& bar : configuration->colorBars) {
        ASSERT_TRUE(bar->tintColor);
        EXPECT_EQ(*bar->tintColor, ui::Color::rgb255(0xDF, 0xAB, 0x24));
    }
}

TEST(InterstitialConfiguration, AttributeListCases)
{
    // The count covers only the dictionaries in the list. In [3, {...}] the number is skipped, so
    // the count is 1 and the current set is the "NOW" entry. A dictionary in place of the list
    // gives no entries at all.
    struct Case {
        const char* json;
        std::size_t count;
        const char* currentLeftText;  // nullptr: no current set
    } cases[] = {
        {R"({"api_provided_attributes": [3, {"left_text_initial": "NOW"}]})", 1, "NOW"},
        {R"({"api_provided_attributes": []})", 0, nullptr},
        {R"({"api_provided_attributes": [3, "x"]})", 0, nullptr},
        {R"({"api_provided_attributes": {"left_text_initial": "NOW"}})", 0, nullptr},
        {R"({"api_provided_attributes": [{"left_text_initial": 5, "right_text_final": "B"}, {"left_text_initial": "C"}]})", 2, ""},
    };
    for (const auto& c : cases) {
        auto configuration = parse(c.json);
        EXPECT_EQ(configuration->allAPIProvidedAttributes.size(), c.count) << c.json;
        if (!c.currentLeftText) {
            EXPECT_FALSE(configuration->apiProvidedAttributes) << c.json;
            continue;
        }
        ASSERT_TRUE(configuration->apiProvidedAttributes) << c.json;
        // The current set is the first dictionary that was kept, even when one of its members was
        // mistyped, as in the last case.
        EXPECT_EQ(configuration->apiProvidedAttributes, configuration->allAPIProvidedAttributes.front());
        EXPECT_EQ(configuration->apiProvidedAttributes->leftTextInitial, c.currentLeftText) << c.json;
    }
}

TEST(InterstitialConfiguration, KeyframesByIdiomAndTheirFirstAndLast)
{
    // The phone list has three frames at x 10, 20 and 30, so returning the middle one by mistake
    // would be noticed at either end.
    auto configuration = parse(R"({"background": {"keyframes": {
        "iphone": [{"time": 0.5, "position_x": 10, "text_image_mask_position_y": 4.5, "outbound_animation_curve": "easeIn"},
                   {"time": 1, "position_x": 20}, {"time": 2, "position_x": 30, "mask_bounds_height": 90}],
        "ipad": [{"time": 3, "opacity": 0.5}],
        "tv": []}}})");
    const auto& layer = *configuration->backgroundLayer;
    const auto* first = layer.firstKeyframeForIdiom(OVLIdiomPhone);
    const auto* last = layer.lastKeyframeForIdiom(OVLIdiomPhone);
    ASSERT_TRUE(first && last);
    EXPECT_DOUBLE_EQ(first->time, 0.5);
    EXPECT_FLOAT_EQ(first->positionX, 10);
    EXPECT_FLOAT_EQ(first->textImageMaskPositionY, 4.5f);
    EXPECT_EQ(first->outboundAnimationCurve, "easeIn");
    EXPECT_DOUBLE_EQ(last->time, 2);
    EXPECT_FLOAT_EQ(last->positionX, 30);
    EXPECT_FLOAT_EQ(last->maskBoundsHeight, 90);
    // With a single keyframe, first and last are the same pointer.
    EXPECT_EQ(layer.firstKeyframeForIdiom(OVLIdiomPad), layer.lastKeyframeForIdiom(OVLIdiomPad));
    EXPECT_FLOAT_EQ(layer.firstKeyframeForIdiom(OVLIdiomPad)->opacity, 0.5f);
    // An empty list gives null, just like a missing one, so callers have to check before they
    // dereference.
    EXPECT_FALSE(layer.firstKeyframeForIdiom(OVLIdiomTV));
    // Values just outside the known device kinds must give null and not index past the collection.
    for (int idiom : {3, -1}) {
        EXPECT_FALSE(layer.keyframeCollection.keyframesForIdiom(idiom));
        EXPECT_FALSE(layer.firstKeyframeForIdiom(idiom));
        EXPECT_FALSE(layer.lastKeyframeForIdiom(idiom));
    }
}

TEST(InterstitialConfiguration, ThePackageCopyHoldsWhatTheDrawerReads)
{
    // The first folder is expected to hold no configuration, so the copy under resources is the
    // one read. OVL_SOURCE_DIR has to be set in the environment.
    auto configuration = ovlReadInterstitialConfiguration(fs::path(std::getenv("OVL_SOURCE_DIR")) / "no-documents",
                                                          fs::path(std::getenv("OVL_SOURCE_DIR")) / "resources");
    ASSERT_TRUE(configuration->loadedFromFile);
    // The drawer test expects the second text to be fully visible at 5.40 s, so a shorter duration
    // would end the movie before that.
    EXPECT_GT(configuration->duration, 5.4);
    ASSERT_TRUE(configuration->backgroundLayer);
    EXPECT_TRUE(configuration->backgroundLayer->enabled);
    bool fifthBar = false;
    for (const auto& bar : configuration->videoImageBars) fifthBar |= bar->identifier == "Video_Image_Bar_5" && bar->enabled;
    EXPECT_TRUE(fifthBar);
    // Each flag collects one kind of bar over the whole list: enabled with a text image, enabled
    // without one, and disabled. The configuration must contain at least one of each.
    bool withText = false, withoutText = false, disabled = false;
    for (const auto& bar : configuration->colorBars) {
        withText |= bar->enabled && bar->textImageEnabled;
        withoutText |= bar->enabled && !bar->textImageEnabled;
        disabled |= !bar->enabled;
    }
    EXPECT_TRUE(withText && withoutText && disabled);
    ASSERT_TRUE(configuration->imageSliceLayer);
    EXPECT_EQ(configuration->imageSliceLayer->identifier, "Background_Image_Slice");
    // The background needs a first keyframe and each colour bar, disabled ones included, a last
    // keyframe on all three device kinds.
    for (int idiom : {OVLIdiomPhone, OVLIdiomPad, OVLIdiomTV}) {
        EXPECT_TRUE(configuration->backgroundLayer->firstKeyframeForIdiom(idiom)) << idiom;
        for (const auto& bar : configuration->colorBars) EXPECT_TRUE(bar->lastKeyframeForIdiom(idiom)) << idiom;
    }
    EXPECT_GE(configuration->allAPIProvidedAttributes.size(), 1u);
}
