/*
 * Drives the interstitial layer drawer through its timeline on a virtual clock and inspects the
 * layers and pixels it produces. A test builds a drawer from the JSON fixture, starts it, moves
 * the time forward and reads the animated values from the presentation layers. The image name
 * decides the path: without one the main animation starts at once, and with one a loading phase of
 * 3.0 s comes first, which a fetched image or a failed fetch cuts short. Completions are counted
 * in the fixture, so a missing call and a repeated one both show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "services/playback/interstitial_layer_drawer.h"
#include "platform/foundation/json.h"
#include "platform/foundation/run_loop_virtual_time.h"

using namespace ovl;

namespace {

// A configuration with one layer of every kind: keyframes for all three device kinds.
const char* kFixture = R"({
  "duration": 6.5,
  "background": {"identifier": "Background", "enabled": true,
    "keyframes": {"iphone": [{"time": 0.4, "position_x": 284, "position_y": 160, "image_scale": 1, "mask_width_multiplier": 1},
                             {"time": 1.5, "position_x": 284, "position_y": 160, "image_scale": 1.1, "mask_bounds_width": 40, "mask_bounds_height": 320}],
                  "ipad": [{"time": 0.4}, {"time": 1.5}], "tv": [{"time": 0.4}, {"time": 1.5}]}},
  "video_image_bars": [
    {"identifier": "Video_Image_Bar_1", "enabled": true,
     "keyframes": {"iphone": [{"time": 0.2, "position_x": 284, "position_y": 160, "image_scale": 1, "mask_position_x": 40, "mask_position_y": 160},
                              {"time": 1.0, "position_x": 300, "position_y": 160, "image_scale": 1.05, "mask_position_x": 40, "mask_position_y": 160, "mask_bounds_width": 100, "mask_bounds_height": 320}]}},
    {"identifier": "Video_Image_Bar_5", "enabled": true,
     "keyframes": {"iphone": [{"time": 0.2, "position_x": 284, "position_y": 160, "image_scale": 1},
                              {"time": 1.0, "position_x": 320, "position_y": 160, "image_scale": 1.05}]}},
    {"identifier": "Video_Image_Bar_Off", "keyframes": {"iphone": [{"time": 0}]}}],
  "color_bars": [
    {"identifier": "Title_Bar", "enabled": true, "tint_color": "#FFFFFF", "text_image_enabled": true,
     "keyframes": {"iphone": [{"time": 1.0, "opacity": 0.5, "position_x": 0, "position_y": 118, "bounds_height": 50},
                              {"time": 2.0, "position_x": 40, "position_y": 118, "bounds_width": 400, "bounds_height": 50}]}},
    {"identifier": "Rule_Bar", "enabled": true, "tint_color": "#FFFFFF",
     "keyframes": {"iphone": [{"time": 1.5, "opacity": 1, "position_x": 40, "position_y": 150, "bounds_height": 4},
                              {"time": 2.5, "position_x": 40, "position_y": 150, "bounds_width": 170, "bounds_height": 4}]}}],
  "image_slice": {"identifier": "Background_Image_Slice", "enabled": true,
                  "keyframes": {"iphone": [{"time": 0.66}, {"time": 1.33}]}}
})";

// Parses the text afresh on each call. The result is used without a check, so kFixture has to stay
// valid JSON with an object at the top.
OVLInterstitialConfigurationRef fixture()
{
    auto parsed = foundation::parseJson(kFixture);
    return OVLInterstitialConfiguration::initWithJSONDictionary(parsed.value->getDictionary());
}

// A plain one-colour image that stands for a downloaded picture; the tests look at its size and
// not at its content.
ui::ImageRef picture(ui::Size size)
{
    return ui::Image::draw(size, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
        cairo_paint(cr);
    });
}

// Holds the clock, the attributes and the completion count for one test. The clock is declared
// first, so it is in place before the other members and is destroyed after them.
class DrawerTimeline : public ::testing::Test {
protected:
    // Gives the drawer its device kind, configuration and size before the attributes. An unset
    // imageName means that no picture is awaited; an empty string counts as a name and leads into
    // the loading phase.
    OVLInterstitialLayerDrawerRef makeDrawer(int idiom, ui::Size size, std::optional<std::string> imageName)
    {
        auto made = OVLVideoInterstitialLayerDrawer::make();
        made->idiom = idiom;
        made->setInterstitialConfiguration(fixture());
        made->setLayerSize(size);
        attributes = OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
            "NOW", "FROM", "ORBITS OF THE OUTER MOONS", "SECRETS OF SATURN'S RINGS", imageName, "Sky & Space",
            std::nullopt);
        made->setApiProvidedAttributes(attributes, true);
        return made;
    }
    // The callback writes to the fixture, and a count rather than a flag reveals a second call.
    void play(const OVLInterstitialLayerDrawerRef& drawer)
    {
        drawer->startPlayingWithCompletion([this] { ++completions; });
    }
    // The presentation holds the value at the current moment of an animation, while the layer's
    // own properties hold the value set on it. Movement has to be read from here.
    static double opacityOf(const LayerRef& layer) { return layer->presentation().opacity; }
    static ui::Point positionOf(const LayerRef& layer) { return layer->presentation().position; }

    foundation::ScopedVirtualTime time;
    OVLInterstitialAttributesRef attributes;
    int completions = 0;
};

// The box of the pixels a text image draws, in points.
ui::Rect inkBox(const ui::Image& image)
{
    // The minimums start past the last pixel and the maximums at -1, so the first inked pixel sets
    // all four. If there is none, maxX stays -1 and the result is an empty box.
    int minX = image.pixelWidth(), minY = image.pixelHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (image.pixel(x, y).alpha > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    const double s = image.scale();
    if (maxX < 0) return {};
    // The maximums are inclusive, hence the + 1. At scale 2, ink in columns 160 to 337 gives an
    // origin of 80 points and a width of (337 + 1 - 160) / 2 = 89.
    return {{minX / s, minY / s}, {(maxX + 1 - minX) / s, (maxY + 1 - minY) / s}};
}

}  // namespace

TEST_F(DrawerTimeline, TheLayerDictionaryHoldsEveryEnabledLayerUnderItsIdentifier)
{
    auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::nullopt);
    std::vector<std::string> names;
    for (const auto& [name, layer] : drawer->layerDictionary()) names.push_back(name);
    // Names come out in sorted order, which this list relies on. Video_Image_Bar_Off is missing
    // because it has no enabled member.
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Background_Image_Slice", "Rule_Bar", "Title_Bar",
                                               "Title_Bar_text", "Video_Image_Bar_1", "Video_Image_Bar_5"}));
    // The text copy lies right below its bar; the bars' colour is the tint until the animation starts.
    const auto& sublayers = drawer->layer()->sublayers();
    const auto text = std::find(sublayers.begin(), sublayers.end(), drawer->layerDictionary().at("Title_Bar_text"));
    ASSERT_NE(text, sublayers.end());
    EXPECT_EQ(*(text + 1), drawer->layerDictionary().at("Title_Bar"));
    EXPECT_EQ(drawer->layerDictionary().at("Title_Bar")->backgroundColor(), ui::Color::hex(0xFFFFFF));
    // Before playback starts, the bar already has the opacity of its first keyframe.
    EXPECT_DOUBLE_EQ(opacityOf(drawer->layerDictionary().at("Title_Bar")), 0.5);
    EXPECT_TRUE(drawer->videoImageBarsReady());
    // The background takes the root's size; the loading bar lies along the bottom-left edge.
    EXPECT_EQ(drawer->layerDictionary().at("Background")->frame().size, (ui::Size{568, 320}));
    // No red shows where the background picture leaves the layer uncovered.
    EXPECT_FALSE(drawer->layerDictionary().at("Background")->backgroundColor());
    // The bar is 4 points high, so on a root of 320 it begins at 320 - 4 = 316.
    EXPECT_EQ(drawer->loaderLayer()->frame(), (ui::Rect{{0, 316}, {200, 4}}));
    EXPECT_EQ(drawer->horizonLine()->anchorPoint(), (ui::Point{0, 0}));
    EXPECT_EQ(drawer->horizonLine()->position(), (ui::Point{0, 0}));
}

TEST_F(DrawerTimeline, TextImagesUseTheRectanglesOfEachDeviceKind)
{
    struct Case {
        int idiom;
        ui::Size root;
        ui::Rect left, right;
    } cases[] = {
        {OVLIdiomPhone, {568, 320}, {{80, 103}, {89, 30}}, {{171, 103}, {274, 180}}},
        {OVLIdiomPad, {1024, 768}, {{162, 308}, {184, 57}}, {{354, 308}, {553, 320}}},
        {OVLIdiomTV, {1920, 1080}, {{270, 416}, {300, 101}}, {{577, 416}, {925, 608}}},
    };
    for (const auto& c : cases) {
        auto drawer = makeDrawer(c.idiom, c.root, std::nullopt);
        // Left and right text are drawn in separate images, so the ink found belongs to one text
        // and can be compared with that text's own box.
        for (const auto& [left, right, box] :
             {std::tuple{"NOW", "", c.left}, std::tuple{"", "ORBITS OF THE OUTER MOONS AND THE RINGS BEYOND", c.right}}) {
            const auto image = drawer->textImageWithLeftText(left, right);
            ASSERT_TRUE(image);
            // The image covers the whole root and not just the text box, which is why the boxes
            // are given in root coordinates.
            EXPECT_EQ(image->size(), c.root);
            const ui::Rect ink = inkBox(*image);
            EXPECT_GT(ink.size.width, 0) << c.idiom;
            EXPECT_GE(ink.origin.x, box.origin.x - 1) << c.idiom << " " << left;
            // The text must start near the left edge of its box. For "NOW" on the phone the limit
            // is 80 + 30 * 0.3 = 89, so centred or right-aligned text would fail.
            EXPECT_LT(ink.origin.x, box.origin.x + box.size.height * 0.3) << c.idiom << " " << left;
            EXPECT_GE(ink.origin.y, box.origin.y) << c.idiom << " " << left;
            EXPECT_LE(ink.origin.x + ink.size.width, box.origin.x + box.size.width + 1) << c.idiom << " " << left;
            EXPECT_LE(ink.origin.y + ink.size.height, box.origin.y + box.size.height + 1) << c.idiom << " " << left;
        }
    }
}

TEST_F(DrawerTimeline, ARightTextThatWrapsDrawsItsLaterLinesDimmer)
{
    auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::nullopt);
    const auto image = drawer->textImageWithLeftText("", "ORBITS OF THE OUTER MOONS AND THE RINGS BEYOND");
    double firstLine = 0, laterLines = 0;
    const double s = image->scale();
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            const double alpha = image->pixel(x, y).alpha;
            // The phone's right text box starts at 103 and a line is taken as 30 points high, so
            // everything above 133 points counts as the first line. Pixel rows are divided by the
            // scale to get points.
            if (y / s < 103 + 30) firstLine = std::max(firstLine, alpha);
            else laterLines = std::max(laterLines, alpha);
        }
    EXPECT_GT(firstLine, 0.95);
    EXPECT_GT(laterLines, 0.5);
    EXPECT_LT(laterLines, 0.85);
}

TEST_F(DrawerTimeline, AnImageArriving1point2SecondsIntoTheLoadingPhaseStartsTheMainAnimation)
{
    auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::string());
    play(drawer);
    // With an image name set, starting the drawer only enters the loading phase: the layers are
    // ready, but the main animation is not yet running.
    EXPECT_TRUE(drawer->initialConfigurationReady());
    EXPECT_FALSE(drawer->interstitialPlaying());
    time.advance(1.2);
    // Read before the image arrives, because the check below compares it with the width at which
    // the loading bar was stopped.
    const double frozen = drawer->loaderLayer()->presentation().bounds.size.width;
    // From its 200 points towards a fifth of the width (113), 1.2 s of 3.0 s in.
    EXPECT_GT(frozen, 114);
    EXPECT_LT(frozen, 199);
    // The picture is twice the root's size, so the check on the bar's contents below, 568 by 320,
    // holds only if it was brought to the size of the layer.
    drawer->videoImageFetched(picture({1136, 640}), true);
    EXPECT_TRUE(drawer->interstitialPlaying());
    EXPECT_DOUBLE_EQ(drawer->loaderLayer()->bounds().size.width, frozen);
    // The rebuilt bars show the prepared image; the fifth bar moves with it.
    EXPECT_EQ(drawer->layerDictionary().at("Video_Image_Bar_1")->sublayers().front()->contents()->size(), (ui::Size{568, 320}));
    const auto fifth = drawer->layerDictionary().at("Video_Image_Bar_5");
    // This crosses the moment 3.0 s after the start when the loading phase would have ended, 1.8 s
    // from here. A leftover timer would act within this step.
    time.advance(2.0);
    EXPECT_GT(positionOf(fifth).x, 284);
    // Together with the previous step this makes 8.5 s, past the duration of 6.5 s.
    time.advance(6.5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(drawer->interstitialPlaying());
    // The end of the 3.0 s loading animation started nothing more.
    EXPECT_DOUBLE_EQ(drawer->loaderLayer()->bounds().size.width, 568);
}

TEST_F(DrawerTimeline, AFailedFetchRemovesTheHorizonLineAndKeepsTheFifthBarStill)
{
    auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::string());
    play(drawer);
    time.advance(0.5);
    // The reference is kept from before the failure, so that the removal can be checked on the
    // same layer.
    const auto horizon = drawer->horizonLine();
    ASSERT_TRUE(horizon && horizon->superlayer());
    drawer->videoImageFetchFailed(foundation::Error::withDescription("test", 1, "unreachable"), true);
    EXPECT_FALSE(horizon->superlayer());
    EXPECT_TRUE(drawer->interstitialPlaying());
    const auto fifth = drawer->layerDictionary().at("Video_Image_Bar_5");
    const auto first = drawer->layerDictionary().at("Video_Image_Bar_1");
    // Both positions are taken right after the failure, when the main animation has just begun.
    // The fixture moves the fifth bar from x 284 to 320 and the first from 284 to 300, so only the
    // missing image explains why the fifth stays still.
    const ui::Point fifthAtStart = positionOf(fifth), firstAtStart = positionOf(first);
    time.advance(2.0);
    EXPECT_EQ(positionOf(fifth), fifthAtStart);
    EXPECT_NE(positionOf(first), firstAtStart);
    time.advance(6.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(DrawerTimeline, WithoutAnImageTheMainAnimationStartsAtOnceAndTheTextsFadeOnTheFixedTimes)
{
    auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::nullopt);
    play(drawer);
    EXPECT_TRUE(drawer->interstitialPlaying());
    // The references are taken now because both text layers leave the tree at the end, and the
    // checks after the loop still need them.
    const auto text1 = drawer->textLayer1();
    const auto text2 = drawer->textLayer2();
    // -1: on the way between 0 and 1.
    struct Sample {
        double at, text1, text2;
    } samples[] = {{4.10, 1, 0}, {4.35, -1, 0}, {4.60, 0, 0}, {4.88, 0, 0}, {5.10, 0, -1}, {5.40, 0, 1}};
    double now = 0;
    auto expectOpacity = [](const LayerRef& layer, double expected, double at) {
        const double opacity = opacityOf(layer);
        if (expected >= 0) {
            EXPECT_NEAR(opacity, expected, 1e-6) << at;
        } else {
            EXPECT_GT(opacity, 0.05) << at;
            EXPECT_LT(opacity, 0.95) << at;
        }
    };
    // The sample times are absolute and advance() takes a step, so the difference is passed: from
    // 4.10 to 4.35 the clock moves 0.25 s. The table must therefore be in ascending order.
    for (const auto& sample : samples) {
        time.advance(sample.at - now);
        now = sample.at;
        expectOpacity(text1, sample.text1, sample.at);
        expectOpacity(text2, sample.text2, sample.at);
    }
    EXPECT_EQ(completions, 0);
    time.advance(6.6 - now);
    EXPECT_EQ(completions, 1);
    // The end states: texts removed, the bars at their last keyframe in the category's blue.
    EXPECT_FALSE(text1->superlayer());
    EXPECT_FALSE(text2->superlayer());
    const auto bar = drawer->layerDictionary().at("Title_Bar");
    EXPECT_EQ(bar->position(), (ui::Point{40, 118}));
    EXPECT_EQ(bar->bounds().size, (ui::Size{400, 50}));
    EXPECT_EQ(bar->backgroundColor(), ui::Color::hex(0x2D7594));
}

TEST_F(DrawerTimeline, AnEmptyImageNameWaitsTheWholeLoadingPhase)
{
    auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::string());
    play(drawer);
    // The steps stop at 2.9 s and 3.1 s, on either side of the 3.0 s limit, so both an early and a
    // late start would fail.
    time.advance(2.9);
    EXPECT_FALSE(drawer->interstitialPlaying());
    time.advance(0.2);
    EXPECT_TRUE(drawer->interstitialPlaying());
    // A fifth of the root's width is 568 / 5 = 113.6, and the bar ends on the whole number 113.
    EXPECT_DOUBLE_EQ(drawer->loaderLayer()->bounds().size.width, 113);
}

TEST_F(DrawerTimeline, CancelingSuppressesTheCompletion)
{
    // 1.0 s falls in the loading phase and 4.0 s one second into the main animation, so cancelling
    // is tried in both.
    for (double cancelAt : {1.0, 4.0}) {
        completions = 0;
        auto drawer = makeDrawer(OVLIdiomPhone, {568, 320}, std::string());
        play(drawer);
        time.advance(cancelAt);
        drawer->canceled = true;
        // Uncancelled, playback would end 3.0 + 6.5 = 9.5 s after the start. Twelve more seconds
        // go well beyond that, so a completion that was merely late would be caught.
        time.advance(12);
        EXPECT_EQ(completions, 0) << cancelAt;
        EXPECT_FALSE(drawer->interstitialPlaying()) << cancelAt;
        // No end state ran: text 1 is still in the tree.
        EXPECT_TRUE(drawer->textLayer1() && drawer->textLayer1()->superlayer()) << cancelAt;
    }
}
