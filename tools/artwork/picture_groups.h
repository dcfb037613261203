#pragma once

#include <vector>

#include "tools/artwork/picture.h"

namespace artwork {

// The groups of pictures, one per file, each listed in allPictures().
std::vector<Picture> loadingScreenPictures();  // backgrounds, logos, the sun, status pictures
std::vector<Picture> noticePictures();         // "splash_internet", "splash_update"
std::vector<Picture> controlPictures();        // the side-menu button
std::vector<Picture> castPictures();           // the cast button's states, the device picker's rows (templates)
std::vector<Picture> tabletScenePictures();    // the tablet scenes' gradient, channel logo, back arrow, share bar
std::vector<Picture> playerPictures();         // the player's buttons, slider tracks and swipe arrows
std::vector<Picture> tabletStartPictures();    // the tablet's splash, loading scene, notices and background
std::vector<Picture> aboutPictures();          // the About screen's pictures, the jump menu's arrows
std::vector<Picture> interstitialPictures();   // category backdrops, horizon lines, corner logos
std::vector<Picture> watchPictures();          // video tiles' placeholders and buttons, empty states, share sheet
std::vector<Picture> tabletHomePictures();     // the tablet home's buttons, gear, on-air mark, arrow and placeholder
std::vector<Picture> tabletBrowsePictures();   // Watch our videos and Find a Show: gradients, icons, prompts, badge
std::vector<Picture> showPagePictures();       // the show page's back button and the airings' calendar icon
std::vector<Picture> quickPicksPictures();     // Quick Picks: intro pictures, sparks, pull hint, tooltip, placeholder
std::vector<Picture> tabletShowPagePictures(); // the tablet show page's gradients, plate, play and gallery icons, popup
std::vector<Picture> tabletSettingsPictures();  // the settings: review arrow, about pictures and logo, help pages
std::vector<Picture> tabletChannelPictures();   // Create Your Channel: bubbles, rings, toggles, notices, popups
std::vector<Picture> tabletPlayerBarPictures();  // the tablet player's control bar: buttons, tracks, knob, volume pop-up
std::vector<Picture> tabletPlayerLineupPictures();  // the tablet player's drawer tab, thumbnail placeholder, info popup
std::vector<Picture> tabletPlayerHintPictures(); // the tablet player's favourites hint, swipe prompt and arrows

}  // namespace artwork
