#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tablet/data/records.h"
#include "tablet/player/player_lineup.h"

// Videos made from catalogue rows, kept alive for a test, and lineups of them.
class LineupFixture {
public:
    Video* video(int id, const std::string& title)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("videoURL", "sim://video-" + std::to_string(id) + "/master.m3u8");
        videos_.push_back(std::make_unique<Video>(row));
        return videos_.back().get();
    }
    static OVL::Data::PlaylistGroup group(std::vector<Video*> videos)
    {
        OVL::Data::PlaylistGroup made;
        made.videos = std::move(videos);
        return made;
    }
    // Two groups, of 3 and of 2 videos, ids 11..13 and 21..22.
    OVL::PlayerLineup threeAndTwo()
    {
        return OVL::PlayerLineup({group({video(11, "Salt Roads of the North"), video(12, "The Lighthouse Keepers"),
                                         video(13, "Iron and Tide")}),
                                  group({video(21, "Kitchens of the Old Quarter"), video(22, "Market at Dawn")})});
    }

private:
    std::vector<std::unique_ptr<Video>> videos_;
};
