/*
 * Turns the rows of the catalogue database into linked show, series, season and video records. The
 * store owns the records through its owned lists, while the public lists and the records
 * themselves pass plain pointers around. Each show and series pulls in its own videos through
 * addVideoRows, which also gathers the full episodes. The shows have to be loaded before loadTags,
 * and sortFullEpisodes has to follow the last step that adds videos.
 */
#include <algorithm>
#include <iostream>

#include "lmcode/source/elapsed_time.h"
#include "tablet/data/row_values.h"
#include "tablet/data/store.h"

namespace OVL::Data {

Show* Store::makeShow(const lm::Dictionary& row, Series* series)
{
    // The list holds pointers, so a record keeps its address when the list grows and the pointers
    // handed out stay valid.
    ownedShows_.push_back(std::make_unique<Show>(row, series, *this));
    return ownedShows_.back().get();
}

void Store::loadStandaloneShows()
{
    lm::SqliteResult shows = query("SELECT * FROM shows WHERE seriesID = 0");
    for (const lm::Dictionary& row : shows.rows) {
        if (!rowBool(row, "enabled")) continue;
        Show* show = makeShow(row, nullptr);
        addVideoRows(query("SELECT * FROM videos WHERE episodeID = ? AND seriesID = 0", {show->id}), show, nullptr);
        allShows_.push_back(show);
        standaloneShows_.push_back(show);
    }
}

void Store::loadSeries()
{
    // The inner join supplies categoryName and drops a series whose categoryID matches no
    // category.
    lm::SqliteResult allSeries = query(
        "SELECT series.id, series.title, series.presentationTitle, series.description, series.enabled, series.hasGallery, "
        "series.categoryID, categories.name AS categoryName FROM series INNER JOIN categories ON "
        "series.categoryID = categories.id");
    for (const lm::Dictionary& row : allSeries.rows) {
        if (!rowBool(row, "enabled")) continue;
        ownedSeries_.push_back(std::make_unique<Series>(row, *this));
        Series* series = ownedSeries_.back().get();
        lm::SqliteResult seasons =
            query("SELECT DISTINCT seasonNum FROM shows WHERE seriesID = ? ORDER BY seasonNum DESC", {series->id});
        for (unsigned k = 0; k < seasons.rows.size(); ++k) {
            ownedSeasons_.push_back(std::make_unique<Season>());
            Season* season = ownedSeasons_.back().get();
            // This is the position in the descending list, not the database's number: for seasons
            // 3, 2, 1, season 3 gets 0. The episode query therefore takes the number from the row.
            season->seasonNum = int(k);
            lm::SqliteResult episodes = query("SELECT * FROM shows WHERE seriesID = ? AND seasonNum = ?",
                                              {series->id, rowInt(seasons.rows[k], "seasonNum")});
            for (const lm::Dictionary& episodeRow : episodes.rows) {
                if (!rowBool(episodeRow, "enabled")) continue;
                Show* show = makeShow(episodeRow, series);
                addVideoRows(query("SELECT * FROM videos WHERE episodeID = ? AND isSeriesVideo = 0", {show->id}), show,
                             series);
                allShows_.push_back(show);
                season->episodes.push_back(show);
            }
            std::stable_sort(season->episodes.begin(), season->episodes.end(),
                             [](const Show* a, const Show* b) { return a->episodeNum < b->episodeNum; });
            series->addSeason(season);
        }
        // Videos of the series as a whole have no show; the episode query above leaves them out
        // with isSeriesVideo = 0.
        addVideoRows(query("SELECT * FROM videos WHERE seriesID = ? AND isSeriesVideo = 1", {series->id}), nullptr, series);
        allSeries_.push_back(series);
    }
}

void Store::addVideoRows(const lm::SqliteResult& rows, Show* show, Series* series)
{
    for (const lm::Dictionary& row : rows.rows) {
        // An id met again reuses its record, which keeps the show and series of its first owner
        // but is also added to the new one. It enters fullEpisodeVideos_ at most once.
        Video* video = videoForId(rowInt(row, "id"));
        if (!video) {
            ownedVideos_.push_back(std::make_unique<Video>(row));
            video = ownedVideos_.back().get();
            video->show = show;
            video->series = show ? show->series : series;
            allVideos_.push_back(video);
            if (video->type == Video::FullEpisode) fullEpisodeVideos_.push_back(video);
        }
        if (show) {
            show->addVideo(video);
        } else {
            // With no show given, the series must not be null.
            series->addVideo(video);
        }
    }
}

void Store::loadTags()
{
    int start = lm::getElapsedTimeMillis();
    for (const lm::Dictionary& row : query("SELECT * FROM tags ORDER BY name ASC").rows) {
        std::string name = rowString(row, "name");
        // isTagUsed looks through allShows_, so before the shows are loaded this would drop every
        // tag.
        if (isTagUsed(name)) tagNames_.push_back(name);
    }
    std::cout << "\nTag time: " << float(lm::getElapsedTimeMillis() - start) << "\n" << std::endl;
}

void Store::loadCategories()
{
    for (const lm::Dictionary& row : query("SELECT * FROM categories ORDER BY name ASC").rows) {
        std::string name = rowString(row, "name");
        // Unlike tags, a category that no show uses stays in the list.
        if (!name.empty()) categoryNames_.push_back(name);
    }
}

void Store::sortFullEpisodes()
{
    std::stable_sort(fullEpisodeVideos_.begin(), fullEpisodeVideos_.end(),
                     [](const Video* a, const Video* b) { return a->pubDate > b->pubDate; });
}

}  // namespace OVL::Data
