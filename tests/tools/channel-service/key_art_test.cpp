/*
 * Draws the service's pictures inside the test process and judges the decoded JPEGs. The fixture
 * holds a ChannelState over a default catalogue. Most tests let FeedWriter or TabletFeeds name a
 * picture, ask for the subject behind that name, and then draw it or compare its description.
 * Likeness is measured on grids of mean colours and richness by counting coarse colours. The last
 * test sends addresses found in the tablet feeds through the tablet's request handling and checks
 * the decoded sizes.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <httplib.h>

#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/md5.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/channel_state.h"
#include "tools/channel-service/picture_drawer.h"
#include "tools/channel-service/service_paths.h"
#include "tools/channel-service/tablet_feeds.h"
#include "tools/channel-service/tablet_routes.h"

namespace channel_service {
namespace {

// No connection is made to this address; it only has to be the same for the state, the feed
// writers and nameOf.
constexpr const char* kBase = "http://127.0.0.1:1";

// A decoded picture: its size and its pixels, red, green and blue, top row first.
struct Pixels {
    int width = 0, height = 0;
    // Three bytes a pixel, so the pixel at x, y starts at (y * width + x) * 3.
    std::vector<unsigned char> rgb;
};

// The mean colours of the cells of an 8 × 8 grid over the picture.
using Thumbnail = std::array<std::array<double, 3>, 64>;

// Adds each pixel to the cell it falls in, then divides by the number of pixels there, so pictures
// of different sizes can be compared.
Thumbnail thumbnail(const Pixels& p)
{
    Thumbnail cells{};
    std::array<int, 64> counts{};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The integer divisions must run in this order. In a 320 × 250 picture the pixel at x
            // 100, y 200 has row 1600 / 250 = 6 and column 800 / 320 = 2, which is cell 6 * 8 + 2
            // = 50.
            const std::size_t cell = std::size_t(y * 8 / p.height * 8 + x * 8 / p.width);
            ++counts[cell];
            for (std::size_t k = 0; k < 3; ++k) cells[cell][k] += p.rgb[std::size_t(y * p.width + x) * 3 + k];
        }
    // A picture under 8 pixels wide or high leaves some cells without pixels; dividing those by 1
    // keeps them at 0.
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (double& channel : cells[i]) channel /= std::max(1, counts[i]);
    return cells;
}

// Data that cannot be read as a JPEG gives a 0 × 0 picture, which the callers' size checks report.
Pixels decode(const std::string& jpeg)
{
    Pixels pixels;
    // FreeImage wraps these bytes without copying or changing them, which is why the const can be
    // cast away; jpeg must live until the memory is closed.
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(jpeg.data())), DWORD(jpeg.size()));
    if (FIBITMAP* bitmap = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0)) {
        pixels.width = int(FreeImage_GetWidth(bitmap));
        pixels.height = int(FreeImage_GetHeight(bitmap));
        // FreeImage counts rows from the bottom, so going down from the last one puts the top row
        // first.
        for (int y = pixels.height - 1; y >= 0; --y)
            for (int x = 0; x < pixels.width; ++x) {
                RGBQUAD c{};
                FreeImage_GetPixelColor(bitmap, unsigned(x), unsigned(y), &c);
                pixels.rgb.insert(pixels.rgb.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
            }
        FreeImage_Unload(bitmap);
    }
    FreeImage_CloseMemory(memory);
    return pixels;
}

// Colours told apart at 5 bits a channel.
std::size_t distinctColours(const Pixels& p)
{
    std::set<int> colours;
    // Dropping the low three bits keeps small JPEG noise from counting as new colours. For example
    // 255, 128, 7 becomes 31, 16, 0 and is stored as 31 * 1024 + 16 * 32 + 0 = 32256.
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) colours.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | p.rgb[i + 2] >> 3);
    return colours.size();
}

// How far apart two pictures look: the mean difference of their cells' colours (0 to 255).
double lookDistance(const Thumbnail& a, const Thumbnail& b)
{
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) total += std::abs(a[i][k] - b[i][k]);
    // 64 cells of 3 channels make 192 differences; if each were 4, the distance would be 4.
    return total / (64 * 3);
}

class KeyArt : public ::testing::Test {
protected:
    KeyArt() : state(generateCatalogue(CatalogueOptions{}), kBase) {}

    // The picture name of an image address of the phone feeds.
    static std::string nameOf(const std::string& prefix)
    {
        // Cuts by length without comparing, so prefix must begin with kBase and the image
        // directory.
        return prefix.substr(std::string(kBase).size() + std::string(kImageDirectoryPath).size());
    }

    ChannelState state;
};

// Every show's and every gallery's picture, at the phone's largest tile:
// each its own, none near another in look, none flat.
TEST_F(KeyArt, EveryShowAndGalleryPictureIsItsOwnAndFullOfColour)
{
    const Catalogue catalogue = state.catalogue();
    const FeedWriter writer(catalogue, kBase);
    std::vector<std::pair<std::string, std::string>> names;  // what, picture name
    for (const Show& show : catalogue.shows) {
        names.push_back({show.title, nameOf(writer.showImagePrefix(show))});
        for (std::size_t i = 0; i < show.galleryCaptions.size(); ++i)
            names.push_back({show.title + " gallery " + std::to_string(i + 1), nameOf(writer.galleryImagePrefix(show, i))});
    }
    ASSERT_GE(names.size(), 20u);
    std::map<std::string, std::string> digests;
    std::vector<std::pair<std::string, Thumbnail>> drawn;
    for (const auto& [what, name] : names) {
        const auto subject = state.picture(name);
        ASSERT_TRUE(subject) << name;
        const std::string jpeg = PictureDrawer::draw(*subject, 320, 250);
        // emplace leaves an existing entry alone: when the digest is already known, fresh is false
        // and earlier names the picture that had it first.
        const auto [earlier, fresh] = digests.emplace(foundation::md5Hex(jpeg), what);
        EXPECT_TRUE(fresh) << what << " is drawn the same as " << earlier->second;
        const Pixels pixels = decode(jpeg);
        ASSERT_EQ(pixels.width, 320) << what;
        EXPECT_GE(distinctColours(pixels), 150u) << what;
        drawn.push_back({what, thumbnail(pixels)});
    }
    // Takes each pair once, so 20 pictures mean 190 comparisons.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_GT(lookDistance(drawn[i].second, drawn[j].second), 4.0) << drawn[i].first << " looks like " << drawn[j].first;
}

// A gallery's captions say what its pictures show, on the phone's gallery
// and the tablet's alike.
TEST_F(KeyArt, EveryGalleryCaptionNamesWhatItsPictureShows)
{
    const Catalogue catalogue = state.catalogue();
    const FeedWriter writer(catalogue, kBase);
    const TabletFeeds feeds(catalogue, kBase);
    std::set<std::string> captions;
    for (const Show& show : catalogue.shows)
        for (std::size_t i = 0; i < show.galleryCaptions.size(); ++i) {
            const auto phone = state.picture(nameOf(writer.galleryImagePrefix(show, i)));
            ASSERT_TRUE(phone) << show.title << " gallery " << i + 1;
            // The caption must equal the description of the picture's subject word for word, so a
            // change to either has to be matched in the other.
            EXPECT_EQ(show.galleryCaptions[i], key_art::describe(*phone)) << show.title << " gallery " << i + 1;
            // Numbers start at 1 and are padded to two digits: i = 0 gives g01, i = 8 gives g09
            // and i = 9 gives g10.
            const std::string number = (i < 9 ? "g0" : "g") + std::to_string(i + 1);
            const auto tablet = feeds.picture(feeds.showImageKey(show), number);
            ASSERT_TRUE(tablet) << show.title << " tablet gallery " << number;
            EXPECT_EQ(show.galleryCaptions[i], key_art::describe(*tablet)) << show.title << " tablet gallery " << number;
            captions.insert(show.galleryCaptions[i]);
        }
    EXPECT_GE(captions.size(), 20u) << "captions as varied as the pictures";
}

TEST_F(KeyArt, EveryArtifactShowsADrawingOfItsAnswer)
{
    const Catalogue catalogue = state.catalogue();
    const FeedWriter writer(catalogue, kBase);
    for (const Artifact& artifact : catalogue.artifacts) {
        // correctOption counts from 0. at() throws when it is out of range, also for a negative
        // value, which the cast makes huge.
        const std::string& answer = artifact.options.at(std::size_t(artifact.correctOption));
        EXPECT_TRUE(key_art::objectKnown(answer)) << answer;
        std::string name = nameOf(writer.artifactImageURL(artifact));
        // The subject is asked for without the part from the last underscore on: "a_b_c" would
        // become "a_b".
        const auto subject = state.picture(name.substr(0, name.rfind('_')));
        ASSERT_TRUE(subject) << name;
        EXPECT_EQ(subject->scene, key_art::Scene::Object);
        EXPECT_EQ(subject->object, answer);
    }
}

// Every picture address of the tablet's feeds, sized "WxH" or "Ww" (16:9),
// answered at that size.
TEST_F(KeyArt, TheTabletsPicturesComeAtTheSizesItsFeedsName)
{
    PictureDrawer drawer;
    const Catalogue catalogue = state.catalogue();
    const TabletFeeds feeds(catalogue, kBase);
    // Group 1 is the path, 2 the width, 3 the form ("x768" or "w") and 4 the height, which is
    // matched only in the first form.
    static const std::regex address("(/site/image-bin/images/[^\"]+_([0-9]+)(x([0-9]+)|w)\\.jpg)");
    struct Named {
        std::string path;
        int width, height;
    };
    std::map<std::string, Named> named;  // the first address of each size
    for (const TabletFeed& feed : feeds.feeds())
        for (std::size_t at = feed.body.find(kTabletImagePath); at != std::string::npos; at = feed.body.find(kTabletImagePath, at + 1)) {
            // The address runs up to the quote that closes its JSON string.
            const std::string text = feed.body.substr(at, feed.body.find('"', at) - at);
            std::smatch match;
            if (!std::regex_match(text, match, address)) continue;
            const int width = std::stoi(match[2]);
            // The key is what follows the width and emplace keeps the first, so one address stands
            // for all that end in "w". Without a height it is worked out: 640w gives 640 * 9 / 16
            // = 360.
            named.emplace(match[3], Named{match[1], width, match[4].matched ? std::stoi(match[4]) : width * 9 / 16});
        }
    // These two make sure both forms were found, since the loop below checks only what was
    // collected.
    EXPECT_TRUE(named.count("x768")) << "the home backgrounds";
    EXPECT_TRUE(named.count("w")) << "the videos' stills";
    for (const auto& [form, picture] : named) {
        const std::string& path = picture.path;
        httplib::Request request;
        httplib::Response response;
        // The handler is called directly and gets the path as an argument, so the request object
        // can stay empty.
        ASSERT_TRUE(answerTabletRequest(state, drawer, request, path, response)) << path;
        ASSERT_EQ(response.status, 200) << path;
        const Pixels pixels = decode(response.body);
        EXPECT_EQ(pixels.width, picture.width) << path;
        EXPECT_EQ(pixels.height, picture.height) << path;
        EXPECT_GE(distinctColours(pixels), 150u) << path;
    }
}

}  // namespace
}  // namespace channel_service
