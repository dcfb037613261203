// The tablet's promotion feeds (the editor's picks, the home backgrounds, the
// artifacts and a playlist) over a small catalogue: a file that is no
// promotion feed gives nothing; a pick names a show, or else is a series; a
// background names a show; an artifact's correct option is one of its
// options, and it is viewed exactly when the catalogue says so; a playlist
// holds only the catalogue's videos, at most one a promotion, and is never
// empty.
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "lmcode/source/sqlite.h"
#include "tablet/data/catalogue_schema.h"
#include "tablet/data/globals.h"
#include "tablet/data/json_text.h"
#include "tablet/data/store.h"

using ovl_fuzz::require;

namespace {

constexpr int kViewedArtifact = 901;

// A documents folder whose catalogue has one show with four videos.
const std::string& documents()
{
    static const std::string folder = [] {
        const auto path = ovl_fuzz::scratchDirectory("tablet_promotions");
        std::filesystem::create_directories(path / "data");
        lm::Sqlite catalogue((path / "data/OVLdb.sqlite").string(), false);
        OVL::Data::createCatalogueTables(catalogue);
        catalogue.query("INSERT INTO shows (id, seriesID, title, presentationTitle, enabled) VALUES (1, 0, ?, ?, 1)",
                        {"Reef Nights", "Reef Nights"});
        for (int id : {11, 12, 13, 14})
            catalogue.query("INSERT INTO videos (id, episodeID, seriesID, type, title) VALUES (?, 1, 0, 'clp', ?)",
                            {id, "Reef clip " + std::to_string(id)});
        catalogue.query("INSERT INTO artifactsViewed (id) VALUES (?)", {kViewedArtifact});
        return path.string() + "/";
    }();
    return folder;
}

void writeFeed(const std::string& feedName, const std::string& text)
{
    std::ofstream(documents() + OVL::dataFolderName + feedName + ".json", std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(ovl_fuzz::text(data, size));
    for (const std::string* feed : {&OVL::showListPicksFeed, &OVL::homeImagesFeed, &OVL::artifactsFeed}) writeFeed(*feed, text);

    OVL::Data::Store store(documents());
    require(store.openDatabase());
    store.loadStandaloneShows();
    store.loadShowListPicks();
    store.loadHomeBackgrounds();
    store.loadArtifacts();
    store.addPlaylistFromJson("Fuzzed", text);

    Json::Value root;
    const bool isFeed = OVL::Data::parseJson(text, root) && root.isObject() && root["promotion"].isArray();
    const std::size_t promotions = isFeed ? root["promotion"].size() : 0;
    require(store.showListPicks().size() == promotions);
    require(store.artifacts().size() == promotions);
    require(store.homeBackgrounds().size() <= promotions);
    for (const OVL::Data::ShowListPick& pick : store.showListPicks()) require(pick.isSeries || pick.id != 0);
    for (const OVL::Data::HomeBackground& background : store.homeBackgrounds()) require(background.showId != 0);
    for (const OVL::Data::Artifact& artifact : store.artifacts()) {
        require(artifact.correctOption >= -1 && artifact.correctOption < int(artifact.options.size()));
        require(artifact.viewed == (artifact.id == kViewedArtifact));
    }
    const auto playlists = store.playlists();
    require(playlists.size() <= 1);
    for (const OVL::Data::Playlist& playlist : playlists) {
        require(playlist.name == "Fuzzed" && !playlist.videos.empty() && playlist.videos.size() <= promotions);
        for (const Video* video : playlist.videos) require(video != nullptr && store.videoForId(video->id) == video);
    }
    return 0;
}
