/*
 * Turns the tablet's section, menu and title strings into page views and actions for the analytics
 * service. A typical call resolves the show and episode names through OVLAnalyticsUtility, joins
 * them into a page name, puts them in a dictionary begun by base(), and hands it to
 * sdk::Analytics, with trackState for a page view or trackAction for an action. Menu and settings
 * selections go mostly through the utility's own track functions and dictionaries instead.
 */
#include "tablet/core/analytics.h"

#include <cctype>

#include "services/app/analytics_utility.h"
#include "platform/foundation/string_compare.h"
#include "platform/sdk/analytics.h"

using ovl::OVLAnalyticsUtility;
using foundation::Dictionary;
using foundation::Value;

namespace {

const char* const kPlatform = "iPad";

// Each word's first letter in upper case, the rest in lower case.
std::string capitalized(const std::string& text)
{
    std::string result = text;
    bool wordStart = true;
    for (char& c : result) {
        unsigned char byte = static_cast<unsigned char>(c);
        c = char(wordStart ? std::toupper(byte) : std::tolower(byte));
        // Tests the byte as it was before the case change. Only white space starts a word, so
        // "on-air tv" becomes "On-air Tv".
        wordStart = std::isspace(byte) != 0;
    }
    return result;
}

std::string showName(const std::string& seriesTitle, const std::string& showTitle)
{
    // The utility may give no show name; the callers then still send the key, with an empty
    // string.
    return OVLAnalyticsUtility::determineTrackingShowNameWithSeriesTitle(seriesTitle, showTitle).value_or("");
}

std::string episodeName(const std::string& seriesTitle, const std::string& showTitle)
{
    return OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesTitle(seriesTitle, showTitle);
}

std::string sectionName(const std::string& parentSection)
{
    return OVLAnalyticsUtility::determineTrackingSectionNameWithIPadSectionName(parentSection);
}

std::string pageName(const std::string& section, const std::string& show, const std::string& episode)
{
    return OVLAnalyticsUtility::pageNameForSectionName(section, show, episode);
}

Dictionary base() { return Dictionary{{"ov.platform", kPlatform}}; }

// The context of the events about one video of a show.
Dictionary videoContext(const std::string& parentSection, const std::string& seriesTitle, const std::string& showTitle,
                        const std::string& videoTitle)
{
    std::string section = sectionName(parentSection);
    std::string show = showName(seriesTitle, showTitle);
    std::string episode = episodeName(seriesTitle, showTitle);
    Dictionary data = base();
    // The page name is built from the three names above, so they are resolved first.
    // trackVideoScreen takes this entry out again.
    data["ov.parentPage"] = pageName(section, show, episode);
    data["ov.section"] = section;
    data["ov.show"] = show;
    data["ov.episode"] = episode;
    data["ov.video.title"] = videoTitle;
    return data;
}

}  // namespace

Dictionary OVLAnalytics::sectionKeyMap()
{
    // The keys are lower case and matched exactly, so a caller has to lowercase its text before
    // the lookup, as trackMenuSelection does.
    return Dictionary{{"channel finder", "TV Provider"}, {"create your channel", "Create"}, {"find a show", "Find"},
                      {"find the channel", "TV Provider"}, {"schedule", "Schedule"}, {"settings", "Settings"},
                      {"watch our videos", "Watch"}};
}

void trackShareItem(const std::string& sharePlatform, const std::string& parentPage, const std::string& seriesTitle,
                    const std::string& showTitle, const std::string& videoTitle)
{
    // parentPage is compared exactly, case included; any other value gives an empty content type,
    // and the event is still sent.
    std::string contentType = parentPage == "show page" ? "Show" : parentPage == "video player" ? "Video"
                              : parentPage == "show page gallery"                             ? "Gallery"
                                                                                              : "";
    std::string show = showName(seriesTitle, showTitle);
    std::string episode = episodeName(seriesTitle, showTitle);
    std::string page = pageName(sectionName(parentPage), show, episode);
    // A page named "A | B" is reported as "A | B | Gallery"; the other content types keep the name
    // as it is.
    if (contentType == "Gallery") page += " | Gallery";
    Dictionary data = base();
    data["ov.share.platform"] = capitalized(sharePlatform);
    data["ov.parentPage"] = page;
    data["ov.share.contentType"] = contentType;
    data["ov.show"] = show;
    data["ov.episode"] = episode;
    data["ov.video.title"] = videoTitle;
    data["ov.event"] = "Share Item";
    sdk::Analytics::trackAction("Share Item", data);
}

void trackVideoScreen(const std::string& seriesTitle, const std::string& showTitle, const std::string& videoTitle,
                      const std::string& playlistName)
{
    Dictionary data = videoContext("Video", seriesTitle, showTitle, videoTitle);
    // The video's page is the one being viewed here, not a parent, so its name moves from
    // ov.parentPage to ov.pageName. It must be copied before the erase, and it also serves as the
    // state's name.
    std::string page = data["ov.parentPage"].asString();
    data.erase("ov.parentPage");
    data["ov.pageName"] = page;
    data["ov.playlist"] = capitalized(playlistName);
    sdk::Analytics::trackState(page, data);
}

void trackPlayVideo(const std::string& parentSection, const std::string& seriesTitle, const std::string& showTitle,
                    const std::string& videoTitle, const std::string& playlistName)
{
    Dictionary data = videoContext(parentSection, seriesTitle, showTitle, videoTitle);
    data["ov.playlist"] = capitalized(playlistName);
    data["ov.event"] = "Play Video";
    sdk::Analytics::trackAction("Play Video", data);
}

void trackFavorited(const std::string& parentSection, const std::string& seriesTitle, const std::string& showTitle,
                    const std::string& videoTitle)
{
    Dictionary data = videoContext(parentSection, seriesTitle, showTitle, videoTitle);
    data["ov.event"] = "Favorited";
    sdk::Analytics::trackAction("Favorited", data);
}

void trackSearch(const std::string& query)
{
    Dictionary data = base();
    // The query goes out as given, with no change of case and no trimming.
    data["ov.searchQuery"] = query;
    data["ov.event"] = "Search";
    sdk::Analytics::trackAction("Search", data);
}

void trackAddChannelTopic(const std::string& topic)
{
    Dictionary data = base();
    data["ov.create.topic"] = topic;
    data["ov.event"] = "Add Channel Topic";
    sdk::Analytics::trackAction("Add Channel Topic", data);
}

void trackMenuSelection(const std::string& menu, const std::string& button)
{
    // The lower-case copies are for matching only. Labels are built from the arguments as given,
    // so "Explore" is reported as "Create | Explore".
    std::string lowerMenu = foundation::lowercased(menu);
    std::string lowerButton = foundation::lowercased(button);
    if (lowerMenu == "home") {
        // "Find a Show" is looked up as "find a show" and gives "Find". A button that is not in
        // the map leaves section without a value, and the page view is tracked all the same.
        Dictionary sections = OVLAnalytics::sectionKeyMap();
        auto entry = sections.find(lowerButton);
        ovl::OptionalText section;
        if (entry != sections.end()) section = entry->second.asString();
        OVLAnalyticsUtility::trackStateForPage(OVLAnalyticsUtility::pageNameForSectionName(section),
                                               OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(section, std::nullopt));
    } else if (lowerMenu == "create your channel") {
        // Other buttons of this menu send nothing.
        if (lowerButton == "explore" || lowerButton == "lineup")
            OVLAnalyticsUtility::trackAction("Use Explore/Lineup Toggle", {{"ov.create.toggle", "Create | " + button}});
    } else if (lowerMenu == "find a show - category") {
        OVLAnalyticsUtility::trackAction("Menu Category", {{"ov.menu.category", "category | " + button}});
    } else if (lowerMenu == "settings") {
        std::string item = capitalized(button);
        OVLAnalyticsUtility::trackStateForPage(OVLAnalyticsUtility::pageNameForSectionName(menu, item),
                                               OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(menu, item));
    } else {
        // For the remaining menus the menu's own name is the action's name, while ov.event is the
        // fixed "Menu".
        Dictionary data = base();
        data["ov.button"] = button;
        data["ov.event"] = "Menu";
        sdk::Analytics::trackAction(menu, data);
    }
}

void trackSettingsSelection(const std::string& page, const std::string& item)
{
    // An empty item becomes no value instead of an empty string, so the two stay distinct for the
    // utility; "privacy policy" becomes "Privacy Policy".
    ovl::OptionalText named;
    if (!item.empty()) named = capitalized(item);
    if (page == "About") {
        OVLAnalyticsUtility::trackStateForPage(
            OVLAnalyticsUtility::pageNameForSectionName("Settings", "About", named),
            OVLAnalyticsUtility::screenLoadDictionaryWithSectionName("Settings", "About", named));
    } else if (page == "Share App") {
        Dictionary data = OVLAnalyticsUtility::shareAppDictionaryWithParentPage(
            OVLAnalyticsUtility::pageNameForSectionName("Settings", "Share"));
        // Without an item the key is kept and holds null; it is not left out.
        data["ov.share.platform"] = named ? Value(*named) : Value(nullptr);
        OVLAnalyticsUtility::trackAction("Share Item", data);
    } else if (page == "Feedback") {
        OVLAnalyticsUtility::trackAction("Choose Feedback Type", {{"ov.feedback", named ? Value(*named) : Value(nullptr)}});
    } else if (page == "Settings") {
        // Whatever the item, this page is reported as "Clear History"; the item only goes into the
        // page name.
        OVLAnalyticsUtility::trackAction("Clear History", OVLAnalyticsUtility::clearHistoryDictionaryWithPageName(
                                                              OVLAnalyticsUtility::pageNameForSectionName("Settings", named)));
    } else {
        Dictionary data = base();
        // "Help" with "contact us" gives "Help - Contact Us"; with no item the separator stays, as
        // in "Help - ".
        data["ov.button"] = page + " - " + named.value_or("");
        data["ov.event"] = "Sub Menu";
        sdk::Analytics::trackAction("Sub Menu", data);
    }
}

void trackShowScreenLoad(const std::string& seriesTitle, const std::string& showTitle)
{
    std::string show = showName(seriesTitle, showTitle);
    std::string episode = episodeName(seriesTitle, showTitle);
    Dictionary data = base();
    // The section is the fixed "Shows" and skips sectionName. Unlike in trackVideoScreen, the
    // state's name is the constant "Screen Load" and the page name travels only in the data.
    data["ov.pageName"] = pageName("Shows", show, episode);
    data["ov.section"] = "Shows";
    data["ov.subsection"] = show;
    data["ov.subsection2"] = episode;
    sdk::Analytics::trackState("Screen Load", data);
}

void trackDeepLinkPlayVideo(const std::string& playlistName, const std::string& videoTitle, int videoId,
                            const std::string& category, const std::string& seriesTitle, int season,
                            const std::string& showTitle, const std::string& parentSection)
{
    Dictionary data = base();
    // parentSection goes to the utility as it is, not through sectionName, and without show or
    // episode, so this parent page can differ from the one trackPlayVideo sends for the same
    // video.
    data["ov.parentPage"] = OVLAnalyticsUtility::pageNameForSectionName(parentSection);
    data["ov.show"] = showName(seriesTitle, showTitle);
    data["ov.episode"] = episodeName(seriesTitle, showTitle);
    // Season and video id are sent as decimal text, 3 as "3".
    data["ov.season"] = std::to_string(season);
    data["ov.category"] = category;
    data["ov.video.title"] = videoTitle;
    data["ov.video.id"] = std::to_string(videoId);
    data["ov.playlist"] = capitalized(playlistName);
    data["ov.event"] = "Play Video";
    sdk::Analytics::trackAction("Play Video", data);
}

void trackDeepLinkSelectShow(const std::string& seriesTitle, int season, const std::string& showTitle,
                             const std::string& source)
{
    Dictionary data = base();
    // The source of the link takes the section's place in the parent page name.
    data["ov.parentPage"] = OVLAnalyticsUtility::pageNameForSectionName(source);
    data["ov.show"] = showName(seriesTitle, showTitle);
    data["ov.episode"] = episodeName(seriesTitle, showTitle);
    data["ov.season"] = std::to_string(season);
    data["ov.event"] = "Select Show";
    sdk::Analytics::trackAction("Select Show", data);
}
