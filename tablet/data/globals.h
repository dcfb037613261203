#pragma once

#include <string>

#include "lmcode/source/color.h"

// The values the whole tablet interface shares: message names, palette,
// fonts, paths and addresses, feed names, layout and behaviour constants and
// debug switches. Every one is fixed before the application starts.
namespace OVL {

// Routing and life-cycle messages.
extern const std::string showSceneMessage;          // "OVL_CONTROLLER_SHOW_SCENE_MESSAGE" {"scene"}
extern const std::string previousSceneMessage;      // "OVL_CONTROLLER_PREVE_SCENE_MESSAGE"
extern const std::string sceneChangedMessage;       // "OVL_SCENE_CHANGED_MESSAGE" {"scene"}
extern const std::string viewShowPageMessage;       // "OVL_CONTROLLER_VIEW_SHOW_PAGE_MESSAGE"
extern const std::string playVideoMessage;          // "OVL_CONTROLLER_PLAY_VIDEO_MESSAGE"
extern const std::string hideVideoMessage;          // "OVL_CONTROLLER_HIDE_VIDEO_MESSAGE"
extern const std::string createUserActivityMessage; // "OVL_CONTROLLER_CREATE_USER_ACTIVITY_MESSAGE"
extern const std::string clearHistoryMessage;       // "SETTINGS_CLEAR_HISTORY_MESSAGE" {"index": 1}
extern const std::string accelerometerUpdateMessage;
extern const std::string sceneTransitionInFinishedMessage;
extern const std::string sceneTransitionOutFinishedMessage;
extern const std::string facebookLoggedInMessage;
extern const std::string facebookLoggedOutMessage;
extern const std::string introModeChangeMessage;    // "INTRO_MODE_CHANGE_MESSAGE" {"mode"}
extern const std::string introPctChangeMessage;     // "INTRO_PCT_CHANGE_MESSAGE" {"pct"}

// Palette.
extern const lm::Color yellow;
extern const lm::Color blue;
extern const lm::Color green;
extern const lm::Color lightGrey;
extern const lm::Color grey;
extern const lm::Color mediumGrey;
extern const lm::Color darkGrey;
extern const lm::Color white;

// A point size and the font file (directory and file) it is drawn from.
struct FontSpec {
    int size = 0;
    std::string file;
};

extern const std::string lightFontFile;       // "fonts/Gotham/Gotham-Light.ttf"
extern const std::string bookFontFile;        // "fonts/Gotham/Gotham-Book.ttf"
extern const std::string mediumFontFile;      // "fonts/Gotham/Gotham-Medium.ttf"

extern const FontSpec light20, light25, light29, light34, light38, light72;
extern const FontSpec book13, book14, book15, book16, book20, book25, book34;
extern const FontSpec medium13, medium15;

// Paths and addresses. The hosts are settings of the build (the demo
// channel's own names); the paths are fixed.
extern const std::string databasePath;         // "data/OVLdb.sqlite", under the documents directory
extern const std::string settingsPath;         // "data/settings.xml", under the documents directory
extern const std::string dataFolderName;       // "data/"
extern const std::string feedDictionaryPath;   // "/feeds/ox/product/3267/3.0/dictionary.json"
extern const std::string feedDictionaryURL;
extern const std::string imageBaseURL;         // ends in "/site/image-bin/images/"
extern const std::string siteURL;              // the web site root, ending in "/"
extern const std::string privacyPolicyURL;
extern const std::string termsOfUseURL;
extern const std::string storePageURL;

// The server login sent with the tablet's web requests while useServerLogin
// is on; the URL loader gives it only to the configured service host.
extern const bool useServerLogin;
extern const std::string serverUser;
extern const std::string serverPassword;

// Feed names, as the feed dictionary lists them; with ".json" appended, the
// file names of the feed copies in the data folder.
extern const std::string showListFeed;
extern const std::string showsFeed;
extern const std::string seriesListFeed;
extern const std::string seriesFeed;
extern const std::string scheduleFeed;
extern const std::string nextAiringsFeed;
extern const std::string assetListFeed;
extern const std::string homeImagesFeed;
extern const std::string featuredVideosFeed;
extern const std::string mostPopularFeed;
extern const std::string showListPicksFeed;
extern const std::string customPlaylistsFeed;
extern const std::string artifactsFeed;

// Layout and behaviour constants.
inline constexpr int screenWidth = 1024;
inline constexpr int screenHeight = 768;
inline constexpr int margin = 28;
inline constexpr int indent = 55;
inline constexpr int columnWidth = 83;
inline constexpr int menuTop = 99;
inline constexpr int settingsInset = 71;
inline constexpr int settingsPageWidth = 570;
inline constexpr int tagColumnCount = 5;
inline constexpr int favoritePopupLimit = 3;
inline constexpr float tapDistance = 10.0f;
inline constexpr float flingMinimum = 10.0f;
inline constexpr float flingMaximum = 350.0f;
inline constexpr float scrollDuration = 0.5f;
inline constexpr float transitionDuration = 0.5f;
inline constexpr float transitionDelay = 0.0f;
inline constexpr float transitionZoom = 0.35f;
inline constexpr int gridBlinkInterval = 1000;
// What only the tablet scenes use: the content height of a page and the full
// height of a show scroller tile.
inline constexpr int layoutContentHeight = 570;
inline constexpr int tileHeight = 218;

// Debug switches, all off.
inline constexpr bool showTextureMemory = false;
inline constexpr bool showFrameRate = false;
inline constexpr bool showGridReference = false;
inline constexpr bool sqliteVerbose = false;
inline constexpr bool clearDatabaseOnLaunch = false;

// The show page's "Added to Favorites" popup and the favourites entry of the
// Watch-our-videos scene; clearing the history re-arms the popup.
inline constexpr int maxFavoritePopups = 3;
extern int favoritePopupCount;
extern bool favoritePopupArmed;
extern bool showFavoritesOnEntry;

}  // namespace OVL
