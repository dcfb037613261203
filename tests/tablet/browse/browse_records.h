/*
 * Builds linked catalogue objects from rows in memory, so tests can shape shows, series, episodes
 * and videos without a database. Callers get raw pointers while the object owns what they point
 * to, so it must outlive their use.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/tablet/data/fake_records.h"

// Shows, series, seasons and videos made from rows, kept for the test.
class BrowseRecords : public FakeRecords {
public:
    Show* show(int id, const std::string& title, const std::string& description = "")
    {
        Show* made = addShow(id, title);
        made->description = description;
        return made;
    }
    Series* series(int id, const std::string& title, const std::string& description = "")
    {
        Series* made = addSeries(id, title);
        made->description = description;
        return made;
    }
    // A video of the type ("ful" full episode, "snk" sneak peek, else a clip).
    Video* video(int id, const std::string& title, const std::string& type = "clp", int duration = 0)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("type", type).set("duration", duration);
        // Held through unique_ptr so that the returned pointer stays valid when the vector grows
        // and moves its elements.
        videos.push_back(std::make_unique<Video>(row));
        return videos.back().get();
    }
    Video* videoOf(Show* owner, int id, const std::string& title, const std::string& type = "clp")
    {
        Video* made = video(id, title, type);
        // Both directions are linked: the video knows its show and the show lists the video.
        made->show = owner;
        owner->addVideo(made);
        return made;
    }
    // An episode of the series in its first season.
    Show* episode(Series* owner, int id, const std::string& title)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("presentationTitle", title);
        episodes.push_back(std::make_unique<Show>(row, owner, names));
        // The first episode creates the season and later ones join it: two calls for one series
        // leave one season with two episodes.
        if (owner->seasons.empty()) {
            seasons.push_back(std::make_unique<OVL::Data::Season>());
            owner->addSeason(seasons.back().get());
        }
        owner->seasons.front()->episodes.push_back(episodes.back().get());
        return episodes.back().get();
    }

    std::vector<std::unique_ptr<Video>> videos;
    std::vector<std::unique_ptr<Show>> episodes;
    std::vector<std::unique_ptr<OVL::Data::Season>> seasons;
};
