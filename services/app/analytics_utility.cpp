/*
 * Builds the key and value dictionaries that go with analytics states and actions, and hands them
 * to the SDK. A dictionary usually starts from prepareBaseTrackingData(), gains the keys of its
 * occasion and is returned by value; trackStateForPage() and trackAction() then write the page or
 * action name into a copy and send it. Missing text is treated in two ways: nilChecked() keeps the
 * key with a null marker, setIfPresent() leaves the key out. The error trackers gather their extra
 * keys first and all end in trackError(). The only state kept between calls is a weak reference to
 * the reachability monitor, read when an error is reported.
 */
#include "services/app/analytics_utility.h"

#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/string_compare.h"
#include "platform/net/reachability.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/telephony.h"
#include "platform/ui/screen.h"

namespace ovl {
namespace {

// Held weakly, so analytics does not keep the monitor alive. Before one is set, and after its
// owner released it, lock() gives null and the status counts as unknown.
std::weak_ptr<net::Reachability>& hostReachability()
{
    static std::weak_ptr<net::Reachability> reachability;
    return reachability;
}

// The text, or the null marker when it is missing.
foundation::Value nilChecked(const OptionalText& text) { return text ? foundation::Value(*text) : foundation::Value(); }

// Stores the text only when it is there.
void setIfPresent(OVLTrackingData& data, const char* key, const OptionalText& text)
{
    // With no text the dictionary stays as it was, including a value stored earlier under the same
    // key. An empty text is still stored.
    if (text) data[key] = *text;
}

// Here an empty text counts as missing, unlike in nilChecked() and setIfPresent(), which take it
// as a value.
bool nonEmpty(const OptionalText& text) { return text && !text->empty(); }

// Each word with its first letter upper case and the rest lower case.
std::string capitalized(const std::string& text)
{
    std::string result;
    // Only a space, tab or newline starts a new word, so "sci-fi SHOWS" becomes "Sci-fi Shows",
    // with the letter after the hyphen in lower case.
    bool wordStart = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length: 0xC3 >> 5 is 6, so two bytes; 0xE2
        // >> 4 is 14, so three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80
        // fits none of these and is taken alone, so the loop still moves on. Whole characters
        // reach the case functions this way, not halves of them.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A text cut off inside its last character has fewer bytes left than the first byte
        // promises; the limit keeps i from passing the end.
        length = std::min(length, text.size() - i);
        const std::string character = text.substr(i, length);
        const bool space = c == ' ' || c == '\t' || c == '\n';
        result += space ? character : wordStart ? foundation::uppercased(character) : foundation::lowercased(character);
        wordStart = space;
        i += length;
    }
    return result;
}

OptionalText videoTitle(const std::shared_ptr<OVLVideoModel>& video)
{
    // A missing video gives no title, which callers turn into the null marker, so the key is still
    // sent.
    return video ? OptionalText(video->title()) : std::nullopt;
}

// The video's part of the select-video dictionaries: everything but the
// list or Quick Picks entry.
OVLTrackingData selectVideoBase(const OptionalText& parentPage, const std::shared_ptr<OVLVideoModel>& video,
                                const std::shared_ptr<OVLShowModel>& show, const std::shared_ptr<OVLSeriesModel>& series)
{
    // Shared by the three select-video builders, so a key added here appears in all of them. Each
    // of the models may be null.
    auto data = OVLAnalyticsUtility::prepareBaseTrackingData();
    data["ov.parentPage"] = nilChecked(parentPage);
    data["ov.video.title"] = nilChecked(videoTitle(video));
    data["ov.video.id"] = video ? foundation::Value(static_cast<long long>(video->videoID())) : foundation::Value();
    data["ov.category"] = nilChecked(video ? OptionalText(video->category()) : std::nullopt);
    data["ov.show"] = nilChecked(OVLAnalyticsUtility::determineTrackingShowNameWithSeriesModel(series, show));
    data["ov.episode"] = OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesModel(series, show);
    // The season comes from the show, not the series, and falls back to the number 0, where the
    // other keys fall back to a null marker.
    data["ov.season"] = static_cast<long long>(show ? show->seasonNumber() : 0);
    return data;
}

OVLTrackingData showOrSeriesBase(const OptionalText& parentPage, const std::shared_ptr<OVLShowModel>& show,
                                 const std::shared_ptr<OVLSeriesModel>& series)
{
    // The show part without any video keys; shareVideoDictionaryWithParentPage() adds the video's
    // title and id itself.
    auto data = OVLAnalyticsUtility::prepareBaseTrackingData();
    data["ov.parentPage"] = nilChecked(parentPage);
    data["ov.show"] = nilChecked(OVLAnalyticsUtility::determineTrackingShowNameWithSeriesModel(series, show));
    data["ov.episode"] = OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesModel(series, show);
    return data;
}

OVLTrackingData pageNameDictionary(const OptionalText& pageName)
{
    auto data = OVLAnalyticsUtility::prepareBaseTrackingData();
    // Without a page name the key is left out. Builders that must send the key in any case use
    // nilChecked() instead of this helper.
    setIfPresent(data, "ov.pageName", pageName);
    return data;
}

}  // namespace

void OVLAnalyticsUtility::startAnalytics()
{
    // Set before lifecycle collection begins, so that collection already runs with debug logging
    // off.
    sdk::Analytics::setDebugLogging(false);
    sdk::Analytics::collectLifecycleData();
}

void OVLAnalyticsUtility::trackStateForPage(const std::string& pageName, const OVLTrackingData& trackingData)
{
    // The copy leaves the caller's dictionary untouched. The name given here replaces an
    // "ov.pageName" already in it, so the key and the state's name agree.
    auto data = trackingData;
    data["ov.pageName"] = pageName;
    sdk::Analytics::trackState(pageName, data);
}

void OVLAnalyticsUtility::trackAction(const std::string& action, const OVLTrackingData& trackingData)
{
    auto data = trackingData;
    // Replaces an "ov.event" that a builder may have set, so the key matches the action's name.
    data["ov.event"] = action;
    sdk::Analytics::trackAction(action, data);
}

void OVLAnalyticsUtility::setHostReachability(std::weak_ptr<net::Reachability> reachability)
{
    hostReachability() = std::move(reachability);
}

OptionalText OVLAnalyticsUtility::currentHostReachabilityStatusString()
{
    // The strong pointer keeps the monitor alive while its status is read.
    auto reachability = hostReachability().lock();
    if (!reachability) return std::nullopt;
    return net::reachabilityStatusString(reachability->currentStatus());
}

void OVLAnalyticsUtility::trackError(const std::optional<foundation::Error>& error, const OptionalText& parentPageName,
                                     const OptionalText& originName, const OVLTrackingData& supplementaryTrackingData)
{
    auto data = prepareBaseTrackingData();
    // The order sets who wins: supplementary values replace the base ones, and the keys written
    // below replace supplementary ones of the same name. A caller therefore cannot override the
    // error's own details through this dictionary.
    for (const auto& [key, value] : supplementaryTrackingData) data[key] = value;
    data["ov.parentPage"] = nilChecked(parentPageName);
    data["ov.error.origin"] = nilChecked(originName);
    // Without an error the domain, code and both descriptions are still sent, as null markers, so
    // the report has the same keys in either case.
    data["ov.error.domain"] = nilChecked(error ? OptionalText(error->domain()) : std::nullopt);
    data["ov.error.code"] = error ? foundation::Value(static_cast<long long>(error->code())) : foundation::Value();
    data["ov.error.localizedDescription"] = nilChecked(error ? OptionalText(error->localizedDescription()) : std::nullopt);
    data["ov.error.fullDescription"] = nilChecked(error ? OptionalText(error->description()) : std::nullopt);
    // Read at the time of the report, so it tells the state of the network now, which may differ
    // from that at the moment of the failure.
    data["ov.error.hostReachability"] = nilChecked(currentHostReachabilityStatusString());
    data["ov.error.cellularRadioAccessTechnology"] = nilChecked(sdk::currentRadioAccessTechnology());
    trackAction("Error", data);
}

void OVLAnalyticsUtility::trackVideoError(const std::optional<foundation::Error>& error, std::int64_t videoID,
                                          const OptionalText& videoTitleText, const OptionalText& videoContentURL,
                                          const OptionalText& category, const OptionalText& playlistTitle,
                                          const OptionalText& showTitle, const OptionalText& seriesTitle,
                                          std::int64_t season, const OptionalText& originName)
{
    // The order of arguments differs from this method's own: series title, season and show title
    // come before the playlist title. Several of them share one type, so the compiler would accept
    // two swapped titles.
    auto extra = baseVideoTrackingDictionaryWithEvent("Error", videoID, videoTitleText, category, seriesTitle, season,
                                                      showTitle, playlistTitle, "Video");
    extra["ov.content.url"] = nilChecked(videoContentURL);
    // On a phone a video titled "Reefs" gives the parent page "iPhone | Video | Reefs | Error";
    // without a title that part drops out.
    trackError(error, pageNameForSectionName("Video", videoTitleText, "Error"), originName, extra);
}

void OVLAnalyticsUtility::trackImageLoadingError(const std::optional<foundation::Error>& error,
                                                 const OptionalText& imageContentURL, const OptionalText& videoTitleText,
                                                 const OptionalText& videoCollectionTitle, const OptionalText& showTitle,
                                                 const OptionalText& seriesTitle, const OptionalText& parentPage,
                                                 const OptionalText& originName)
{
    // Starts empty rather than from the base data, as trackError() supplies that itself.
    OVLTrackingData extra;
    if (nonEmpty(videoTitleText)) extra["ov.video.title"] = *videoTitleText;
    // Empty titles leave the key out here, while the episode below is always written, as "0" when
    // there is none, and a missing URL is sent as a null marker.
    if (auto show = determineTrackingShowNameWithSeriesTitle(seriesTitle, showTitle); nonEmpty(show))
        extra["ov.show"] = *show;
    extra["ov.episode"] = determineTrackingEpisodeNameWithSeriesTitle(seriesTitle, showTitle);
    if (nonEmpty(videoCollectionTitle)) extra["ov.playlist"] = *videoCollectionTitle;
    extra["ov.content.url"] = nilChecked(imageContentURL);
    trackError(error, parentPage, originName, extra);
}

void OVLAnalyticsUtility::trackImageLoadingError(const std::optional<foundation::Error>& error,
                                                 const OptionalText& imageContentURL, const OptionalText& parentPage,
                                                 const OptionalText& originName)
{
    // The four empty values are the titles of video, collection, show and series. Their keys are
    // left out of the report, except that the episode is sent as "0".
    trackImageLoadingError(error, imageContentURL, std::nullopt, std::nullopt, std::nullopt, std::nullopt, parentPage,
                           originName);
}

std::string OVLAnalyticsUtility::pageNameForSectionName(const OptionalText& section, const OptionalText& subsection,
                                                        const OptionalText& subsection2)
{
    std::string name;
    // The separator goes in only once the name has some text, so the first part never gets one in
    // front, whichever part that is.
    auto append = [&name](const std::string& part) { name += (name.empty() ? "" : " | ") + part; };
    if (auto platform = determinePlatformName()) append(*platform);
    if (section) append(*section);
    if (subsection) append(*subsection);
    // A third level of "0" is dropped, the text the episode helpers return when there is no
    // episode. "Shows", "Oceans" and "0" on a tablet give "iPad | Shows | Oceans". The first two
    // levels are not checked this way.
    if (subsection2 && *subsection2 != "0") append(*subsection2);
    return name;
}

OptionalText OVLAnalyticsUtility::determinePlatformName()
{
    switch (ui::Device::idiom()) {
    case ui::UserInterfaceIdiom::Phone: return "iPhone";
    case ui::UserInterfaceIdiom::Pad: return "iPad";
    // On other kinds of device the platform is sent as a null marker, and page names begin with
    // their section.
    default: return std::nullopt;
    }
}

OVLTrackingData OVLAnalyticsUtility::prepareBaseTrackingData()
{
    return {{"ov.platform", nilChecked(determinePlatformName())}};
}

OVLTrackingData OVLAnalyticsUtility::screenLoadDictionaryForAppLoading() { return prepareBaseTrackingData(); }

OVLTrackingData OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(const OptionalText& section,
                                                                         const OptionalText& subsection)
{
    // Both keys are written even when their text is missing, so a null marker shows that a level
    // was not given.
    auto data = prepareBaseTrackingData();
    data["ov.section"] = nilChecked(section);
    data["ov.subsection"] = nilChecked(subsection);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(const OptionalText& section,
                                                                         const OptionalText& subsection,
                                                                         const OptionalText& subsection2)
{
    // Extends the two-level dictionary. Unlike in pageNameForSectionName(), a third level of "0"
    // is kept as it is.
    auto data = screenLoadDictionaryWithSectionName(section, subsection);
    data["ov.subsection2"] = nilChecked(subsection2);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::loadingActionDictionary()
{
    auto data = prepareBaseTrackingData();
    data["ov.pageName"] = "Loading";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::baseVideoTrackingDictionaryWithEvent(
    const OptionalText& event, std::int64_t videoID, const OptionalText& videoTitleText, const OptionalText& category,
    const OptionalText& seriesTitle, std::int64_t season, const OptionalText& showTitle,
    const OptionalText& playlistTitle, const OptionalText& section)
{
    // Works from titles instead of models, so it also serves callers that hold only the texts,
    // such as trackVideoError().
    auto data = prepareBaseTrackingData();
    data["ov.event"] = nilChecked(event);
    data["ov.video.id"] = static_cast<long long>(videoID);
    data["ov.video.title"] = nilChecked(videoTitleText);
    data["ov.category"] = nilChecked(category);
    // An empty series title counts as no series, and the show then stands in its place.
    data["ov.show"] = nilChecked(nonEmpty(seriesTitle) ? seriesTitle : showTitle);
    data["ov.season"] = static_cast<long long>(season);
    // An episode needs both titles. Series "Oceans" with show "Reefs" gives show "Oceans" and
    // episode "Reefs"; "Reefs" alone gives show "Reefs" and episode "0".
    data["ov.episode"] = nonEmpty(seriesTitle) && nonEmpty(showTitle) ? *showTitle : std::string("0");
    data["ov.playlist"] = nilChecked(playlistTitle);
    data["ov.section"] = nilChecked(section);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::selectVideoDictionaryWithParentPage(const OptionalText& parentPage,
                                                                         const OptionalText& playlist,
                                                                         const std::shared_ptr<OVLVideoModel>& video,
                                                                         const std::shared_ptr<OVLShowModel>& show,
                                                                         const std::shared_ptr<OVLSeriesModel>& series)
{
    auto data = selectVideoBase(parentPage, video, show, series);
    // The key is written even without a list, as a null marker, which sets this apart from the
    // overload that takes no list and leaves the key out.
    data["ov.playlist"] = nilChecked(playlist);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::selectVideoDictionaryWithParentPageQuickPicksActionName(
    const OptionalText& parentPage, const OptionalText& quickPicksActionName, const std::shared_ptr<OVLVideoModel>& video,
    const std::shared_ptr<OVLShowModel>& show, const std::shared_ptr<OVLSeriesModel>& series)
{
    auto data = selectVideoBase(parentPage, video, show, series);
    // Takes the place of the list entry: a dictionary from here has no "ov.playlist" key.
    data["ov.qp.action"] = nilChecked(quickPicksActionName);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::selectVideoDictionaryWithParentPage(const OptionalText& parentPage,
                                                                         const std::shared_ptr<OVLVideoModel>& video,
                                                                         const std::shared_ptr<OVLShowModel>& show,
                                                                         const std::shared_ptr<OVLSeriesModel>& series)
{
    // Neither a list nor a Quick Picks key is present in this form.
    return selectVideoBase(parentPage, video, show, series);
}

OVLTrackingData OVLAnalyticsUtility::addToFavoritesDictionaryWithParentPage(const OptionalText& parentPage,
                                                                            const std::shared_ptr<OVLVideoModel>& video)
{
    auto data = prepareBaseTrackingData();
    data["ov.parentPage"] = nilChecked(parentPage);
    data["ov.video.title"] = nilChecked(videoTitle(video));
    // A missing video gives a null marker, not the number 0, so it cannot be mistaken for an id.
    data["ov.video.id"] = video ? foundation::Value(static_cast<long long>(video->videoID())) : foundation::Value();
    return data;
}

OVLTrackingData OVLAnalyticsUtility::selectShowDictionaryWithParentPage(const OptionalText& parentPage,
                                                                        const std::shared_ptr<OVLShowModel>& show,
                                                                        const std::shared_ptr<OVLSeriesModel>& series)
{
    return showOrSeriesBase(parentPage, show, series);
}

OVLTrackingData OVLAnalyticsUtility::shareVideoDictionaryWithParentPage(const OptionalText& parentPage,
                                                                        const std::shared_ptr<OVLVideoModel>& video,
                                                                        const std::shared_ptr<OVLShowModel>& show,
                                                                        const std::shared_ptr<OVLSeriesModel>& series)
{
    // Unlike the select-video dictionaries, this one carries neither category nor season.
    auto data = showOrSeriesBase(parentPage, show, series);
    data["ov.video.title"] = nilChecked(videoTitle(video));
    data["ov.video.id"] = video ? foundation::Value(static_cast<long long>(video->videoID())) : foundation::Value();
    data["ov.share.contentType"] = "Video";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::shareSeriesOrShowDictionaryWithParentPage(
    const OptionalText& parentPage, const std::shared_ptr<OVLShowModel>& show,
    const std::shared_ptr<OVLSeriesModel>& series)
{
    auto data = showOrSeriesBase(parentPage, show, series);
    // Written as "Show" for a series as well; what was shared is told by the show and episode
    // keys.
    data["ov.share.contentType"] = "Show";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::shareGalleryDictionaryWithParentPage(const OptionalText& parentPage,
                                                                          const std::shared_ptr<OVLShowModel>& show,
                                                                          const std::shared_ptr<OVLSeriesModel>& series)
{
    auto data = showOrSeriesBase(parentPage, show, series);
    data["ov.share.contentType"] = "Gallery";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::shareAppDictionaryWithParentPage(const OptionalText& parentPage)
{
    // No show or episode keys are included, as the app itself is shared.
    auto data = prepareBaseTrackingData();
    data["ov.parentPage"] = nilChecked(parentPage);
    data["ov.share.contentType"] = "App";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::appendSharePlatform(const OptionalText& platform, const OVLTrackingData& trackingData)
{
    // Extends a copy of a share dictionary built earlier, for when the platform becomes known
    // later. Without a platform the copy is returned unchanged.
    auto data = trackingData;
    setIfPresent(data, "ov.share.platform", platform);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::searchDictionaryWithPageName(const OptionalText& pageName,
                                                                  const OptionalText& searchQuery)
{
    auto data = pageNameDictionary(pageName);
    // A missing query leaves the key out, while an empty one is sent as empty text.
    setIfPresent(data, "ov.searchQuery", searchQuery);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::menuCategoryDictionaryWithPageName(const OptionalText& pageName,
                                                                        const OptionalText& menuItemTitle)
{
    auto data = pageNameDictionary(pageName);
    // Capitalizing makes different spellings of a title report alike: "NATURE films" and "nature
    // Films" both give "category | Nature Films". Without a title the whole key is left out,
    // prefix included.
    if (menuItemTitle) data["ov.menu.category"] = "category | " + capitalized(*menuItemTitle);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::menuScheduleDictionaryWithPageName(const OptionalText& pageName,
                                                                        const OptionalText& menuItemTitle)
{
    auto data = pageNameDictionary(pageName);
    // Same form as the category entry, but under a key and prefix of its own, so the two menus
    // stay apart in the reports.
    if (menuItemTitle) data["ov.menu.schedule"] = "schedule | " + capitalized(*menuItemTitle);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::enterZipDictionaryWithPageName(const OptionalText& pageName,
                                                                    const OptionalText& zipCode)
{
    auto data = pageNameDictionary(pageName);
    setIfPresent(data, "ov.cf.zipCode", zipCode);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::chooseProviderDictionaryWithPageName(const OptionalText& pageName,
                                                                          const OptionalText& tvProviderName,
                                                                          bool availability)
{
    auto data = pageNameDictionary(pageName);
    setIfPresent(data, "ov.cf.tvProvider", tvProviderName);
    // Always written, even when no provider name is given, and as text rather than a boolean.
    data["ov.cf.available"] = availability ? "Yes" : "No";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::pullDownToRefreshDictionaryWithPageName(const OptionalText& pageName)
{
    auto data = pageNameDictionary(pageName);
    // Shares its key with the action name of a Quick Picks video selection, so one dictionary can
    // hold only one of the two.
    data["ov.qp.action"] = "Quick Picks | Refresh Picks";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::swipeToRemoveDictionaryWithPageName(const OptionalText& pageName)
{
    auto data = pageNameDictionary(pageName);
    data["ov.qp.action"] = "Quick Picks | Remove Video";
    return data;
}

OVLTrackingData OVLAnalyticsUtility::categorySelectionWithPageName(const OptionalText& pageName,
                                                                   const OptionalText& category)
{
    auto data = pageNameDictionary(pageName);
    setIfPresent(data, "ov.qp.topic", category);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::addToCalendarWithPageName(const OptionalText& pageName,
                                                               const OptionalText& trackingShowName,
                                                               const OptionalText& trackingEpisodeName)
{
    auto data = prepareBaseTrackingData();
    // The page name is kept as a null marker when missing, while a missing show or episode leaves
    // its key out; no "0" is filled in for the episode here.
    data["ov.pageName"] = nilChecked(pageName);
    setIfPresent(data, "ov.show", trackingShowName);
    setIfPresent(data, "ov.episode", trackingEpisodeName);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::swipeThroughPhotosDictionaryWithPageName(const OptionalText& pageName,
                                                                              const OptionalText& galleryInfo)
{
    auto data = pageNameDictionary(pageName);
    setIfPresent(data, "ov.gallery", galleryInfo);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::questionAnsweredDictionaryWithPageName(const OptionalText& pageName,
                                                                            long questionNumber)
{
    auto data = pageNameDictionary(pageName);
    // Sent as text, whereas seasons and video ids go out as numbers.
    data["ov.artifacts.number"] = std::to_string(questionNumber);
    return data;
}

OVLTrackingData OVLAnalyticsUtility::clickOnAnswerLinkWithPageName(const OptionalText& pageName)
{
    // Adds nothing to the page name, so only the action name passed to trackAction() tells what
    // happened.
    return pageNameDictionary(pageName);
}

OVLTrackingData OVLAnalyticsUtility::clearHistoryDictionaryWithPageName(const OptionalText& pageName)
{
    auto data = prepareBaseTrackingData();
    // Keeps the key with a null marker when there is no page name, which pageNameDictionary()
    // would leave out.
    data["ov.pageName"] = nilChecked(pageName);
    return data;
}

OptionalText OVLAnalyticsUtility::determineTrackingShowNameWithSeriesModel(const std::shared_ptr<OVLSeriesModel>& series,
                                                                           const std::shared_ptr<OVLShowModel>& show)
{
    // The series goes first: when both models are there, its title is the show name and the show's
    // title becomes the episode name.
    if (series) return series->presentationTitle();
    if (show) return show->presentationTitle();
    return std::nullopt;
}

std::string OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesModel(
    const std::shared_ptr<OVLSeriesModel>& series, const std::shared_ptr<OVLShowModel>& show)
{
    // Without a series the show is already reported as the show name, so the episode is "0"
    // instead of the same title twice. A series without a show gives "0" too.
    return series && show ? show->presentationTitle() : "0";
}

OptionalText OVLAnalyticsUtility::determineTrackingShowNameWithSeriesTitle(const OptionalText& seriesTitle,
                                                                           const OptionalText& showTitle)
{
    // The show title steps in only if it has text itself. Otherwise the series title is returned
    // as it came, possibly missing or empty, so callers that want neither must check the result.
    if (!nonEmpty(seriesTitle) && nonEmpty(showTitle)) return showTitle;
    return seriesTitle;
}

std::string OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesTitle(const OptionalText& seriesTitle,
                                                                             const OptionalText& showTitle)
{
    // Follows the same rule as the form taking models, except that an empty title counts as a
    // missing one.
    return nonEmpty(seriesTitle) && nonEmpty(showTitle) ? *showTitle : "0";
}

std::string OVLAnalyticsUtility::determineTrackingSectionNameWithIPadSectionName(const std::string& name)
{
    // The lower-case copy is used only for comparing whole names: "Show Page Gallery" gives
    // "Shows", while a name not listed comes back in its own spelling.
    const std::string lower = foundation::lowercased(name);
    if (lower == "show page" || lower == "show page gallery") return "Shows";
    if (lower == "video player") return "Videos";
    if (lower == "watch our videos") return "Watch";
    if (lower == "create your channel") return "Create";
    return name;
}

}  // namespace ovl
