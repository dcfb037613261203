/*
 * Defines the interface's shared values once, so that files including the header link to the same
 * objects. The header must stay included here: its extern declarations give the const objects
 * external linkage, which a namespace-scope const lacks by default. Initialisation runs from top
 * to bottom, so a value built from another, such as an address from its host or a font from its
 * file name, must stand below it. No such order is promised between source files, so another
 * file's global initialiser cannot count on these strings being ready.
 */
#include "tablet/data/globals.h"

namespace OVL {

namespace {
// Scales channels of 0 to 255 down to 0.0 to 1.0 with full alpha: rgb(253, 183, 21) gives about
// 0.992, 0.718 and 0.082.
constexpr lm::Color rgb(int r, int g, int b) { return lm::Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f); }

// The demo channel's hosts.
const std::string serviceRoot = "https://feeds.orvandelyte.example";
// The three roots end without a slash because the paths appended to them below start with one.
const std::string imageRoot = "https://images.orvandelyte.example";
const std::string siteRoot = "https://www.orvandelyte.example";
}  // namespace

const std::string showSceneMessage = "OVL_CONTROLLER_SHOW_SCENE_MESSAGE";
const std::string previousSceneMessage = "OVL_CONTROLLER_PREVE_SCENE_MESSAGE";
const std::string sceneChangedMessage = "OVL_SCENE_CHANGED_MESSAGE";
const std::string viewShowPageMessage = "OVL_CONTROLLER_VIEW_SHOW_PAGE_MESSAGE";
const std::string playVideoMessage = "OVL_CONTROLLER_PLAY_VIDEO_MESSAGE";
const std::string hideVideoMessage = "OVL_CONTROLLER_HIDE_VIDEO_MESSAGE";
const std::string createUserActivityMessage = "OVL_CONTROLLER_CREATE_USER_ACTIVITY_MESSAGE";
const std::string clearHistoryMessage = "SETTINGS_CLEAR_HISTORY_MESSAGE";
const std::string accelerometerUpdateMessage = "OVL_ACCELEROMETER_UPDATE_MESSAGE";
const std::string sceneTransitionInFinishedMessage = "OVL_SCENE_TRANSITION_IN_FINISHED_MESSAGE";
const std::string sceneTransitionOutFinishedMessage = "OVL_SCENE_TRANSITION_OUT_FINISHED_MESSAGE";
const std::string facebookLoggedInMessage = "OVL_FACEBOOK_LOGGED_IN_MESSAGE";
const std::string facebookLoggedOutMessage = "OVL_FACEBOOK_LOGGED_OUT_MESSAGE";
const std::string introModeChangeMessage = "INTRO_MODE_CHANGE_MESSAGE";
const std::string introPctChangeMessage = "INTRO_PCT_CHANGE_MESSAGE";

const lm::Color yellow = rgb(253, 183, 21);
const lm::Color blue = rgb(57, 150, 189);
const lm::Color green = rgb(21, 166, 102);
const lm::Color lightGrey = rgb(204, 204, 204);
const lm::Color grey = rgb(153, 153, 153);
const lm::Color mediumGrey = rgb(102, 102, 102);
const lm::Color darkGrey = rgb(53, 53, 53);
const lm::Color white = rgb(255, 255, 255);

const std::string lightFontFile = "fonts/Gotham/Gotham-Light.ttf";
const std::string bookFontFile = "fonts/Gotham/Gotham-Book.ttf";
const std::string mediumFontFile = "fonts/Gotham/Gotham-Medium.ttf";

// Each font holds its own copy of the file name. The number in the constant's name repeats the
// size, so another size calls for another constant.
const FontSpec light20{20, lightFontFile}, light25{25, lightFontFile}, light29{29, lightFontFile},
    light34{34, lightFontFile}, light38{38, lightFontFile}, light72{72, lightFontFile};
const FontSpec book13{13, bookFontFile}, book14{14, bookFontFile}, book15{15, bookFontFile},
    book16{16, bookFontFile}, book20{20, bookFontFile}, book25{25, bookFontFile}, book34{34, bookFontFile};
const FontSpec medium13{13, mediumFontFile}, medium15{15, mediumFontFile};

// FileMover spells out data/, settings.xml and OVLdb.sqlite for itself, so a change to these three
// values must be made there too, or the files are installed under the old names.
const std::string databasePath = "data/OVLdb.sqlite";
const std::string settingsPath = "data/settings.xml";
const std::string dataFolderName = "data/";
const std::string feedDictionaryPath = "/feeds/ox/product/3267/3.0/dictionary.json";
const std::string feedDictionaryURL = serviceRoot + feedDictionaryPath;
// Must end in a slash, since catalogueImageURL appends the folder name straight to it.
const std::string imageBaseURL = imageRoot + "/site/image-bin/images/";
const std::string siteURL = siteRoot + "/";
const std::string privacyPolicyURL = siteRoot + "/ov/web/privacy-policy";
const std::string termsOfUseURL = siteRoot + "/ov/web/terms-of-use";
const std::string storePageURL = "ovl-store://apps/orvandelyte-channel";

const bool useServerLogin = false;
const std::string serverUser;
const std::string serverPassword;

// readFeedDictionary stores each address under the feed's name text unchanged, so these names must
// match the dictionary's spelling, spaces and apostrophes included.
const std::string showListFeed = "Orvandelyte Show List";
const std::string showsFeed = "Orvandelyte Shows";
const std::string seriesListFeed = "Orvandelyte Series List";
const std::string seriesFeed = "Orvandelyte Series";
const std::string scheduleFeed = "Orvandelyte Schedule";
const std::string nextAiringsFeed = "Orvandelyte Next Airings";
const std::string assetListFeed = "Orvandelyte Asset List";
const std::string homeImagesFeed = "Orvandelyte Home Images";
const std::string featuredVideosFeed = "Orvandelyte Editor's Pick Featured Videos";
const std::string mostPopularFeed = "Orvandelyte Most Popular Videos";
const std::string showListPicksFeed = "Orvandelyte Editor's Pick ShowList";
const std::string customPlaylistsFeed = "Orvandelyte Custom Playlists";
const std::string artifactsFeed = "Orvandelyte Artifacts";

// Unlike the constants above, these three can be written at run time, and every file that includes
// the header shares the same variables.
int favoritePopupCount = 0;
bool favoritePopupArmed = true;
bool showFavoritesOnEntry = false;

}  // namespace OVL
