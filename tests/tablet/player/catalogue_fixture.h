/*
 * Builds Series, Show and Video objects from hand-filled rows and hands back raw pointers for
 * tests to link together. The fixture owns what it makes, and since the vectors hold unique_ptrs,
 * a pointer handed out earlier stays good when a vector grows. A test works from the top down: a
 * series, then shows that take it as owner, then videos that take both.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tablet/data/records.h"
#include "tests/tablet/data/fake_names.h"

// A series, its episodes, standalone shows and their videos, as the catalogue
// makes them from rows, kept alive for a test.
class CatalogueFixture {
public:
    Series* series(int id, const std::string& title)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("presentationTitle", title).set("categoryID", 4);
        series_.push_back(std::make_unique<Series>(row, names_));
        return series_.back().get();
    }
    Show* show(int id, const std::string& title, Series* owner = nullptr, int season = 0, int episode = 0)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("presentationTitle", title).set("seasonNum", season)
            .set("episodeNum", episode).set("categoryID", 4);
        shows_.push_back(std::make_unique<Show>(row, owner, names_));
        return shows_.back().get();
    }
    Video* video(int id, const std::string& title, Show* show = nullptr, Series* owner = nullptr,
                 const std::string& description = "", int milliseconds = 0, const std::string& address = "")
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("description", description).set("duration", milliseconds)
            .set("imagePrefix", "ovl_vid_" + std::to_string(id) + "_still")
            .set("videoURL", address.empty() ? "sim://video-" + std::to_string(id) + "/master.m3u8" : address);
        videos_.push_back(std::make_unique<Video>(row));
        Video* made = videos_.back().get();
        // The links are plain pointers set after construction. The series is not taken from the
        // show, so an episode's video needs both arguments.
        made->show = show;
        made->series = owner;
        return made;
    }

private:
    // Declared before the vectors, so it is built before the series and shows that receive it and
    // destroyed after them. Category 4 is the one their rows carry.
    FakeNames names_ = [] {
        FakeNames names;
        names.categoryNames = {{4, "Travel"}};
        return names;
    }();
    std::vector<std::unique_ptr<Series>> series_;
    std::vector<std::unique_ptr<Show>> shows_;
    std::vector<std::unique_ptr<Video>> videos_;
};
