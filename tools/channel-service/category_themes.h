#pragma once

#include <string>
#include <vector>

namespace channel_service {

// What the demo catalogue writes about one category: the categories are the
// application theme's accent categories, so every show, series and video is
// coloured. Everything a title, a description, a tag or a playlist says comes
// from its category's theme, so a playlist about the sea holds sea stories.
//
// To add a category, append a theme to categoryThemes(); to add kinds of
// content (streams, tablet feeds), give them lists of their own here and a
// builder step in catalogue.cpp that reads them.
struct CategoryTheme {
    std::string name;  // the category's name in the feeds
    // Tags of the category's videos and shows.
    std::vector<std::string> tags;
    // What shows and series are about ("Saturn's Rings"), set in titleFrames.
    std::vector<std::string> subjects;
    // Title patterns with "{}" for the subject ("Secrets of {}").
    std::vector<std::string> titleFrames;
    // Episode and clip titles; never two in one series or show.
    std::vector<std::string> episodeTopics;
    // Description sentences: an opening about the subject ("{}" for it) and
    // a closing about how the programme was made.
    std::vector<std::string> openings;
    std::vector<std::string> closings;
    // Titles of the recommended playlists drawn from this category.
    std::vector<std::string> playlistTitles;
};

const std::vector<CategoryTheme>& categoryThemes();

// "{}" in the pattern replaced by the text, the first letter in upper case.
std::string filledIn(const std::string& pattern, const std::string& text);

}  // namespace channel_service
