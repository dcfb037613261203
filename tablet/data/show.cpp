/*
 * Builds a show from a catalogue row and sorts its videos into lists as they are added. Whether it
 * has an owning series decides its full titles, image key and share address. The tags are lowered
 * and sorted once, in the constructor, and hasTag relies on that lower case. Videos and series are
 * plain pointers that must outlive their use here.
 */
#include <algorithm>
#include <numeric>

#include "lmcode/source/text_helpers.h"
#include "tablet/data/globals.h"
#include "tablet/data/image_names.h"
#include "tablet/data/records.h"
#include "tablet/data/row_values.h"
#include "tablet/data/share_slug.h"

using namespace OVL::Data;

Show::Show(const lm::Dictionary& row, Series* owner, CatalogueNames& names)
{
    id = rowInt(row, "id");
    title = rowString(row, "title");
    presentationTitle = rowString(row, "presentationTitle");
    // The owner's titles are copied, so the series must be filled in before its episodes are made;
    // later changes to it do not reach these strings.
    fullTitle = owner ? owner->title + ": " + title : title;
    fullPresentationTitle = owner ? owner->presentationTitle + ": " + presentationTitle : presentationTitle;
    description = rowString(row, "description");
    series = owner;
    seasonNum = rowInt(row, "seasonNum");
    episodeNum = rowInt(row, "episodeNum");
    categoryID = rowInt(row, "categoryID");
    categoryName = names.categoryNameForId(categoryID);
    hasBeenPressed = rowBool(row, "hasBeenPressed");
    hasBeenWatched = rowBool(row, "hasBeenWatched");
    hasGallery = rowBool(row, "hasGallery");
    itunesLink = rowString(row, "itunesLink");
    hasItunesLink = !itunesLink.empty();
    for (int n = 1; n <= OVL::tagColumnCount; ++n) {
        // Columns are numbered from 1, as in "tagID1". A 0, which a missing or NULL column also
        // gives, means the slot is unused.
        int tagId = rowInt(row, "tagID" + std::to_string(n));
        if (tagId != 0) tags.push_back(lm::toLowerCase(names.tagNameForId(tagId)));
    }
    std::sort(tags.begin(), tags.end());
}

void Show::addVideo(Video* video)
{
    videos.push_back(video);
    // A sneak peek goes into videos alone, so clips and fullEpisodes together may hold fewer
    // entries than videos.
    if (video->type == Video::Other) clips.push_back(video);
    if (video->type == Video::FullEpisode) fullEpisodes.push_back(video);
}

bool Show::hasTag(const std::string& name) const
{
    // Lowering the name makes the match ignore case, but it must equal a whole tag.
    return std::find(tags.begin(), tags.end(), lm::toLowerCase(name)) != tags.end();
}

int Show::totalDuration(bool clipsOnly) const
{
    const auto& list = clipsOnly ? clips : videos;
    return std::accumulate(list.begin(), list.end(), 0, [](int sum, const Video* v) { return sum + v->duration; });
}

std::string Show::imageKey() const
{
    // Episode 340 in season 2 of series 12 gives "12_2_340"; a standalone show 340 gives
    // "0_0_340".
    if (series) return std::to_string(series->id) + "_" + std::to_string(seasonNum) + "_" + std::to_string(id);
    return "0_0_" + std::to_string(id);
}

std::string Show::imageFileName(int width, int height) const
{
    return catalogueImageFileName(imageKey(), width, height);
}

std::string Show::imageURL(int width, int height) const
{
    return catalogueImageURL(imageKey(), imageFileName(width, height));
}

std::string Show::shareURL() const
{
    if (series) {
        return OVL::siteURL + "shows/" + titleSlug(series->presentationTitle, false) + "/" + titleSlug(title, false) +
               "/" + std::to_string(series->id) + "/" + std::to_string(id);
    }
    // The 0 takes the place of the series id, so the show id stays last in both forms.
    return OVL::siteURL + "shows/" + titleSlug(title, false) + "/0/" + std::to_string(id);
}
