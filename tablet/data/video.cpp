/*
 * Builds a Video from a database row and derives its category, image addresses and sharing address
 * from the stored fields. The constructor leaves series and show alone, and categoryName() copes
 * with either being absent.
 */
#include "tablet/data/globals.h"
#include "tablet/data/image_names.h"
#include "tablet/data/records.h"
#include "tablet/data/row_values.h"
#include "tablet/data/share_slug.h"

using namespace OVL::Data;

namespace {

// An unknown name becomes Other; the original text stays available in typeName.
int typeForName(const std::string& name)
{
    if (name == "ful") return Video::FullEpisode;
    if (name == "snk") return Video::SneakPeek;
    return Video::Other;
}

}  // namespace

Video::Video(const lm::Dictionary& row)
{
    imagePrefix = rowString(row, "imagePrefix");
    id = rowInt(row, "id");
    typeName = rowString(row, "type");
    type = typeForName(typeName);
    title = rowString(row, "title");
    description = rowString(row, "description");
    videoURL = rowString(row, "videoURL");
    subtitleURL = rowString(row, "subtitleURL");
    sharingURL = rowString(row, "sharingURL");
    pubDate = rowString(row, "pubDate");
    hasBeenWatched = rowInt(row, "hasBeenWatched") != 0;
    duration = rowInt(row, "duration");
}

// The series takes precedence over the show; with neither, the name is empty.
std::string Video::categoryName() const
{
    if (series) return series->categoryName;
    return show ? show->categoryName : std::string();
}

// Takes the first three underscore-separated pieces of imagePrefix: "a_b_c_d" gives "a_b_c". Fewer
// than three pieces, or an empty one as in "a__c", gives an empty string, which imageURL() passes
// on as no address.
std::string Video::imageFolder() const
{
    std::string folder;
    std::size_t start = 0;
    for (int piece = 0; piece < 3; ++piece) {
        std::size_t end = imagePrefix.find('_', start);
        if (end == start || start >= imagePrefix.size()) return std::string();
        if (end == std::string::npos) {
            if (piece < 2) return std::string();
            end = imagePrefix.size();
        }
        folder += (piece ? "_" : "") + imagePrefix.substr(start, end - start);
        start = end + 1;
    }
    return folder;
}

// A height below 1 means width only: 320 and 0 end in "320w.jpg", 320 and 180 in "320x180.jpg".
std::string Video::imageFileName(int width, int height) const
{
    std::string size = height < 1 ? "w" : "x" + std::to_string(height);
    return imagePrefix + std::to_string(width) + size + ".jpg";
}

std::string Video::imageURL(int width, int height) const
{
    std::string folder = imageFolder();
    if (folder.empty()) return std::string();
    return catalogueImageURL(folder, imageFileName(width, height));
}

std::string Video::shareURL() const
{
    return OVL::siteURL + "videos/" + titleSlug(title, true) + "/" + std::to_string(id);
}
