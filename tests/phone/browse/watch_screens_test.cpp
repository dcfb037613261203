/*
 * The Watch screens are driven as a viewer would, by opening menu entries and tapping tile
 * buttons, and then checked on screen, in the data store, in the recorded analytics and in the
 * mail outbox. The fixture launches the app and waits for the featured videos, so each test starts
 * on the Featured grid. Work that depends on replies is awaited with advanceUntil, while
 * animations and timed overlays are stepped through by advancing the environment's clock. Tests
 * share settings through singletons and user defaults, so the order of setting, tapping and
 * waiting matters.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "phone/browse/favorite_added_overlay_view.h"
#include "services/app/link_shortener_settings.h"
#include "phone/browse/sharing_view_controller.h"
#include "phone/browse/video_tile.h"
#include "platform/foundation/md5.h"
#include "platform/net/image_cache.h"
#include "tests/phone/browse/watch_fixture.h"

namespace ovl {
namespace {

using test::WatchScreensTest;

// Lists are compared by video ID, in order, so a failure prints numbers rather than pointers.
std::vector<std::int32_t> idsOf(const std::vector<std::shared_ptr<OVLVideoModel>>& videos)
{
    std::vector<std::int32_t> ids;
    for (const auto& video : videos) ids.push_back(video->videoID());
    return ids;
}

// Only direct subviews are searched. Null means that no overlay is there, whether it was never
// added or has already been removed.
std::shared_ptr<OVLFavoriteAddedOverlayView> favoriteOverlayOver(const ui::View& view)
{
    for (const auto& subview : view.subviews())
        if (auto overlay = std::dynamic_pointer_cast<OVLFavoriteAddedOverlayView>(subview)) return overlay;
    return nullptr;
}

void tap(ui::Button& button) { button.sendActions(ui::ControlEventTouchUpInside); }

// What Python's email package reads from a sent message: the subject, then the HTML body.
std::string parsedWithPython(const std::filesystem::path& file)
{
    // The default policy decodes the headers and the body, so the test can look for readable text
    // whatever transfer encoding the message uses. This needs python3 on the path.
    const std::string command = "python3 -c \"import email,sys;from email import policy;"
                                "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=policy.default);"
                                "print(m['Subject']);print(m.get_body(('html',)).get_content())\" '" +
                                file.string() + "'";
    std::string out;
    // If the pipe cannot be opened, the result stays empty and the caller's check of the subject
    // fails.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // The buffer is not null-terminated, so just the n bytes read are appended. A read of 0
        // ends the loop.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

TEST_F(WatchScreensTest, FeaturedFromTheMenuShowsTheCataloguesPicturesInALargeTileThenMediumSquareOnes)
{
    // The start's other feeds may still be loading (the container shows once
    // the featured feed is in), and each that loads makes the grid's tiles again.
    ASSERT_TRUE(requestsSettled());
    auto featured = grid();
    ASSERT_TRUE(featured);
    EXPECT_EQ(featured->style(), OVLVideoCollectionStyle::Featured);
    EXPECT_EQ(idsOf(featured->videos()), idsOf(store->featuredPlaylistVideoModels()));
    ASSERT_GE(featured->videos().size(), 3u);
    auto large = tileAt<OVLLargeVideoCollectionViewCell>(0);
    auto square = tileAt<OVLMediumSquareVideoCollectionViewCell>(1);
    ASSERT_TRUE(large && square);
    EXPECT_EQ(large->frame().size, (ui::Size{320, 440}));
    EXPECT_EQ(square->frame().size, (ui::Size{159, 270}));
    const auto& first = featured->videos()[0];
    EXPECT_EQ(large->titleLabel->text(), first->title());
    EXPECT_EQ(large->durationLabel->text(), first->duration());
    EXPECT_EQ(large->descriptionLabel->text(), first->descriptionText());

    // The catalogue's picture replaces the placeholder and brings the play button's picture.
    ASSERT_TRUE(advanceUntil([&] { return large->playButton->imageForState(ui::ControlStateNormal) != nullptr; }));
    // The cache is keyed by address, so this rebuilds the one the large tile asked for: 320 × 250
    // points times the scale, or 640 × 500 pixels at a scale of 2.
    const auto picture = net::ImageCache::shared().cachedImageForURL(first->imageURLWithSize(320 * ui::Screen::main().scale(), 250 * ui::Screen::main().scale())->absoluteString());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(large->imageView->image());
    // Equal pixel widths tie the image on the tile to the downloaded picture.
    EXPECT_EQ(large->imageView->image()->pixelWidth(), picture->width());
    EXPECT_EQ(square->titleLabel->text(), featured->videos()[1]->title());
    ASSERT_TRUE(advanceUntil([&] { return square->playButton->imageForState(ui::ControlStateNormal) != nullptr; }));

    const auto views = analytics.calls("trackState");
    EXPECT_TRUE(std::any_of(views.begin(), views.end(),
                            [](const auto& call) { return call.name == "iPhone | Watch | Featured"; }));
    screenshot("featured");
}

TEST_F(WatchScreensTest, FavouritingATileShowsTheOverlayOnceAndPutsTheVideoOnFavorites)
{
    openFavorites();
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->style(), OVLVideoCollectionStyle::Favorites);
    EXPECT_TRUE(grid()->videos().empty());
    EXPECT_FALSE(grid()->instructionsView->isHidden());
    EXPECT_TRUE(grid()->instructionsImageView->image());
    screenshot("favorites-empty");

    openMenuItem(0, 0);
    auto featured = grid();
    ASSERT_EQ(featured->style(), OVLVideoCollectionStyle::Featured);
    // Index 1 is the first medium square tile, as index 0 on Featured is the large one.
    auto first = tileAt(1);
    ASSERT_TRUE(first);
    const auto firstVideo = featured->videos()[1];
    tap(*first->favoriteButton);
    EXPECT_TRUE(firstVideo->isFavorite());
    EXPECT_TRUE(first->favoriteButton->isSelected());
    auto overlay = favoriteOverlayOver(*featured->view());
    ASSERT_TRUE(overlay);
    // The flag is stored as soon as the overlay appears, unlike the Recently Watched one, which is
    // stored once its overlay has gone.
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(kOVLFavoriteAddedDisplayUserDefaultsKey));
    environment.time.advance(0.4);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_DOUBLE_EQ(overlay->alpha(), 1.0);
    // A second favourite shows nothing more; the first overlay leaves after its 5 s.
    auto second = tileAt(2);
    const auto secondVideo = featured->videos()[2];
    tap(*second->favoriteButton);
    // With the 0.4 s above, 6.4 s have now passed since the first tap, longer than the overlay
    // stays.
    environment.time.advance(6);
    EXPECT_FALSE(favoriteOverlayOver(*featured->view()));
    // The local variable hides the fixture's method of the same name even in its own initializer,
    // so the call needs "this->".
    const auto actions = this->actions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "Favorited"), 2);

    openFavorites();
    auto favorites = grid();
    ASSERT_TRUE(advanceUntil([&] { return favorites->videos().size() == 2; }));
    // Favorites lists the latest addition first, so the second video tapped comes before the
    // first.
    EXPECT_EQ(idsOf(favorites->videos()), (std::vector<std::int32_t>{secondVideo->videoID(), firstVideo->videoID()}));
    EXPECT_TRUE(favorites->instructionsView->isHidden());
    ASSERT_TRUE(waitForPictures(2));
    screenshot("favorites");

    // Unfavouriting both on Favorites empties it, with its instructions back.
    for (int i = 0; i < 2; ++i) {
        // The tile at index 0 is fetched anew each round, because removing the first video moves
        // the other one up into its place.
        auto tile = tileAt(0);
        ASSERT_TRUE(tile);
        tap(*tile->favoriteButton);
        environment.time.advance(0.5);
    }
    EXPECT_TRUE(favorites->videos().empty());
    EXPECT_FALSE(favorites->instructionsView->isHidden());
}

TEST_F(WatchScreensTest, PlayingATileOfMostPopularOpensThePlayerWithTheWholeList)
{
    openMenuItem(0, 2);
    auto popular = grid();
    ASSERT_TRUE(popular);
    ASSERT_TRUE(advanceUntil([&] { return !popular->videos().empty(); }));
    auto tile = tileAt(0);
    ASSERT_TRUE(tile);
    tap(*tile->playButton);
    environment.time.advance(1);
    // The grid itself presents the player, whereas the share sheet is presented by the navigation
    // controller.
    auto player = std::dynamic_pointer_cast<OVLStandInScreen>(popular->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->video, popular->videos()[0]);
    // The player gets the whole list and not just the tapped video.
    EXPECT_EQ(idsOf(player->videoCollection), idsOf(popular->videos()));
    // The back button shows the grid's title in capitals, while the analytics values below keep it
    // in mixed case.
    EXPECT_EQ(player->backButtonTitle, "MOST POPULAR");
    const auto plays = analytics.calls("trackAction");
    auto play = std::find_if(plays.begin(), plays.end(), [](const auto& call) { return call.name == "Play Video"; });
    // This stops the test before an end iterator could be dereferenced.
    ASSERT_NE(play, plays.end());
    EXPECT_EQ(play->data.at("ov.playlist").asString(), "Most Popular");
    EXPECT_EQ(play->data.at("ov.parentPage").asString(), "iPhone | Watch | Most Popular");
}

TEST_F(WatchScreensTest, TheShareSheetMailsTheVideoWithItsShortLinkAndReportsTheShareOnceSent)
{
    auto featured = grid();
    auto tile = tileAt(0);
    ASSERT_TRUE(tile && tile->shareButton);
    const auto video = featured->videos()[0];
    ASSERT_TRUE(waitForPictures(3));
    environment.time.advance(0.5);
    delegate->window()->layoutIfNeeded();
    tap(*tile->shareButton);
    environment.time.advance(1);
    auto sheet = std::dynamic_pointer_cast<OVLSharingViewController>(navigation()->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sharingURL(), video->sharingURL()->absoluteString());
    // The sheet opens with the long link and starts shortening without a further tap. The short
    // link is empty until the service has answered.
    ASSERT_TRUE(advanceUntil([&] { return sheet->shortenedSharingURL().has_value(); }));
    const std::string shortLink = *sheet->shortenedSharingURL();
    // A search backwards from position 0 can only match at the start, so a result of 0 means that
    // the string begins with this prefix.
    EXPECT_EQ(shortLink.rfind("https://ovl.to/", 0), 0u);
    screenshot("share-sheet");
    const auto beforeSharing = actions();
    // Opening the sheet is not yet a share. The action may be reported only after the mail has
    // gone out.
    EXPECT_EQ(std::count(beforeSharing.begin(), beforeSharing.end(), "Share Item"), 0);

    // The result is set before the tap so that the mail composer can finish as sent without a
    // viewer.
    mail::MailSettings::shared().scriptedResult = mail::MailComposeResult::Sent;
    tap(*sheet->emailButton);
    environment.time.advance(1.5);
    std::vector<std::filesystem::path> sent;
    for (const auto& entry : std::filesystem::directory_iterator(mail::MailSettings::shared().outbox()))
        if (entry.path().extension() == ".eml") sent.push_back(entry.path());
    // One tap must leave exactly one message, and the check also keeps front() from being called
    // on an empty list.
    ASSERT_EQ(sent.size(), 1u);
    const std::string parsed = parsedWithPython(sent.front());
    EXPECT_EQ(parsed.rfind("Check out this video from Orvandelyte Channel\n", 0), 0u) << parsed;
    EXPECT_NE(parsed.find("Hey, I thought you\u2019d enjoy this video from Orvandelyte Channel: "), std::string::npos);
    EXPECT_NE(parsed.find(shortLink), std::string::npos);
    // The mail must carry the short link in place of the long one, not both.
    EXPECT_EQ(parsed.find(video->sharingURL()->absoluteString()), std::string::npos);

    const auto calls = analytics.calls("trackAction");
    auto share = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.name == "Share Item"; });
    ASSERT_NE(share, calls.end());
    EXPECT_EQ(share->data.at("ov.share.platform").asString(), "Email");
    EXPECT_EQ(share->data.at("ov.share.contentType").asString(), "Video");
    EXPECT_EQ(share->data.at("ov.parentPage").asString(), "iPhone | Watch | Featured");
    // After sending, the sheet has closed by itself.
    EXPECT_FALSE(navigation()->presentedViewController());
}

}  // namespace
}  // namespace ovl

namespace ovl {
namespace {

using test::WatchScreensTest;

TEST_F(WatchScreensTest, RecentlyWatchedShowsItsInstructionsWhenEmptyAndItsOverlayOnceWhenNot)
{
    openMenuItem(2, 2);
    auto recent = grid();
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->style(), OVLVideoCollectionStyle::RecentlyWatched);
    EXPECT_FALSE(recent->instructionsView->isHidden());
    EXPECT_TRUE(recent->recentlyWatchedOverlayView->isHidden());
    // These are the style's own offsets from the table, -21 for the title and 26 added to the
    // header's height for the inset.
    EXPECT_EQ(recent->titleLabelYConstantOffset, -21);
    EXPECT_EQ(recent->collectionView()->contentInset().top, OVLVideoCollectionViewController::kHeaderHeight + 26);

    // The store is changed while the grid is open, and the grid has to pick the new video up
    // without being opened again.
    store->updateRecentlyWatchedForVideoModel(true, *store->featuredPlaylistVideoModels()[0]);
    environment.time.advance(0.1);
    EXPECT_EQ(recent->videos().size(), 1u);
    EXPECT_TRUE(recent->instructionsView->isHidden());
    auto overlay = recent->recentlyWatchedOverlayView;
    EXPECT_FALSE(overlay->isHidden());
    // The overlay has now had 0.1 + 0.35 = 0.45 s to fade in fully.
    environment.time.advance(0.35);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 1.0);
    // The flag is still unset while the overlay is showing. It is stored only when the overlay
    // leaves, which the next step reaches at 0.45 + 5.4 = 5.85 s.
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(kOVLRecentlyWatchedOverlayShownUserDefaultsKey));
    environment.time.advance(5.4);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(kOVLRecentlyWatchedOverlayShownUserDefaultsKey));
    // Going to Featured and back opens the scene again, and the stored flag now keeps the overlay
    // hidden.
    openMenuItem(0, 0);
    openMenuItem(2, 2);
    EXPECT_TRUE(grid()->recentlyWatchedOverlayView->isHidden());
}

TEST_F(WatchScreensTest, TheMenusShareEntryShowsTheSheetForTheAppThatStaysOpen)
{
    openMenuItem(3, 1);
    // From the menu the sheet is the navigation stack's top screen, not a presented one, so there
    // is nothing to dismiss it to and it stays after the link is copied.
    auto sheet = std::dynamic_pointer_cast<OVLSharingViewController>(navigation()->topViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->shareButtonsLabel->text(), "SHARE THE APP");
    EXPECT_FALSE(sheet->allowDismiss());
    const auto views = analytics.calls("trackState");
    EXPECT_TRUE(std::any_of(views.begin(), views.end(),
                            [](const auto& call) { return call.name == "iPhone | Settings | Share"; }));
    screenshot("share-the-app");
    ASSERT_TRUE(advanceUntil([&] { return sheet->shortenedSharingURL().has_value(); }));
    tap(*sheet->copyLinkButton);
    environment.time.advance(0.5);
    // Both sides are optional. The wait above has made sure that the link is there, so two empty
    // values cannot pass as equal.
    EXPECT_EQ(ui::Pasteboard::general().string(), sheet->shortenedSharingURL());
    EXPECT_EQ(navigation()->topViewController(), sheet);
}

TEST_F(WatchScreensTest, AKeyTheShortenerRefusesLeavesTheLongLinkAndLogsTheServicesAnswer)
{
    // The key has to be changed before the tap, because the sheet starts shortening as soon as it
    // opens.
    OVLLinkShortenerSettings::shared().apiKey = "not-a-key";
    auto tile = tileAt(0);
    ASSERT_TRUE(tile);
    tap(*tile->shareButton);
    auto sheet = std::dynamic_pointer_cast<OVLSharingViewController>(navigation()->presentedViewController());
    ASSERT_TRUE(sheet);
    // A refusal brings no short link to wait for, so the log line is the signal that the answer
    // has arrived.
    ASSERT_TRUE(advanceUntil([&] { return environment.logged("status code: 500, status text: INVALID_APIKEY"); }));
    EXPECT_FALSE(sheet->shortenedSharingURL());
    // Without a short link, the sheet posts the long one.
    EXPECT_EQ(sheet->determinePostURL(), sheet->sharingURL());
    // The fixture's TearDown does not restore these settings, so the test does it here to keep the
    // bad key from later tests.
    OVLLinkShortenerSettings::resetShared();
}

TEST_F(WatchScreensTest, TheShortenerIsSentTheWholeLongLinkEvenWithItsOwnQuery)
{
    // This is a reference to the shared configuration, so it must be filled before the shortener
    // is used. TearDown resets it.
    auto& account = social::LinkShortenerConfiguration::shared();
    account.serviceURL = OVLLinkShortenerSettings::shared().effectiveServiceURL();
    account.login = OVLLinkShortenerSettings::shared().login;
    account.apiKey = OVLLinkShortenerSettings::shared().apiKey;
    // The link has its own "&apiKey=" and "#top". Sent unescaped, the first would read as a
    // parameter of the request and the second would be cut off as a fragment.
    const std::string longURL = "https://www.orvandelyte.example/videos/night-shift?from=grid&apiKey=X_0#top";
    std::string shortURL;
    social::LinkShortener shortener({[&](const std::string&, const std::string& link) { shortURL = link; }, nullptr});
    shortener.shortenURL(longURL);
    ASSERT_TRUE(advanceUntil([&] { return !shortURL.empty(); }));
    // The expected code is the first 7 hex digits of the MD5 of the full link, so losing even one
    // character on the way would give a different code.
    EXPECT_EQ(shortURL, "https://ovl.to/" + foundation::md5Hex(longURL).substr(0, 7));
}

}  // namespace
}  // namespace ovl
