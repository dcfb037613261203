/*
 * Builds a series from a catalogue row, then derives counts, image names and addresses from it.
 * Videos and seasons are attached afterwards as plain pointers that are not deleted here. Counts
 * are summed anew on each call by walking seasons, their episodes and the episodes' lists, so they
 * follow later additions.
 */
#include "tablet/data/globals.h"
#include "tablet/data/image_names.h"
#include "tablet/data/records.h"
#include "tablet/data/row_values.h"
#include "tablet/data/share_slug.h"

using namespace OVL::Data;

Series::Series(const lm::Dictionary& row, CatalogueNames& names)
{
    id = rowInt(row, "id");
    title = rowString(row, "title");
    presentationTitle = rowString(row, "presentationTitle");
    description = rowString(row, "description");
    categoryID = rowInt(row, "categoryID");
    categoryName = names.categoryNameForId(categoryID);
}

void Series::addVideo(Video* video)
{
    videos.push_back(video);
    // The type is looked at only now, so it must be set before the video is added.
    if (video->type == Video::FullEpisode) fullEpisodes.push_back(video);
}

int Series::episodeCount() const
{
    int count = 0;
    for (const Season* season : seasons) count += int(season->episodes.size());
    return count;
}

// Sums the episodes' lists only; the series' own fullEpisodes are not included.
int Series::fullEpisodeCount() const
{
    int count = 0;
    for (const Season* season : seasons)
        for (const Show* episode : season->episodes) count += int(episode->fullEpisodes.size());
    return count;
}

int Series::videoCount() const
{
    // Starts from the series' own videos: 2 of these and two episodes with 3 and 1 give 6.
    int count = int(videos.size());
    for (const Season* season : seasons)
        for (const Show* episode : season->episodes) count += int(episode->videos.size());
    return count;
}

int Series::galleryCount() const
{
    int count = 0;
    for (const Season* season : seasons)
        for (const Show* episode : season->episodes) count += episode->hasGallery ? 1 : 0;
    return count;
}

std::string Series::imageKey() const
{
    // The same three-part form as Show::imageKey, with zeros for season and show: series 12 gives
    // "12_0_0".
    return std::to_string(id) + "_0_0";
}

std::string Series::imageFileName(int width, int height) const
{
    return catalogueImageFileName(imageKey(), width, height);
}

std::string Series::imageURL(int width, int height) const
{
    return catalogueImageURL(imageKey(), imageFileName(width, height));
}

std::string Series::shareURL() const
{
    return OVL::siteURL + "shows/" + titleSlug(title, false) + "/" + std::to_string(id);
}
