/*
 * Answers questions about the loaded catalogue and fetches show galleries from the asset service.
 * The line-up of a video starts with its own group and goes on with the chain of shows that
 * relatedShowGroups builds from shared tags. Both gallery calls go through fetchGallery; one
 * blocks its caller, the other works on a background queue and reports on the main queue. The
 * records in the answers still belong to the store, and the lists are read without a lock.
 */
#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/main_queue.h"
#include "tablet/data/globals.h"
#include "tablet/data/json_text.h"
#include "tablet/data/service_request.h"
#include "tablet/data/store.h"

namespace OVL::Data {

namespace {

int sharedTagCount(const Show& a, const Show& b)
{
    // std::set_intersection needs both tag ranges sorted in ascending order. Tags {a, b, c} and
    // {b, c, d} share 2.
    std::vector<std::string> shared;
    std::set_intersection(a.tags.begin(), a.tags.end(), b.tags.begin(), b.tags.end(), std::back_inserter(shared));
    return int(shared.size());
}

// A file name that is safe to keep in the downloaded-images folder, taken as
// it stands from the address; empty when it is not.
std::string safeFileName(const std::string& address)
{
    std::string path = address.substr(0, address.find_first_of("?#"));
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole text is the
    // name. For example, "img/a_1.jpg?w=380" becomes "a_1.jpg".
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Both dot names would pass the character test below, yet they stand for folders.
    if (name.empty() || name == "." || name == "..") return std::string();
    bool safe = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
    return safe ? name : std::string();
}

}  // namespace

bool Store::isTagUsed(const std::string& name) const
{
    return std::any_of(allShows_.begin(), allShows_.end(), [&](const Show* show) { return show->hasTag(name); });
}

std::vector<Show*> Store::standaloneShowsInCategory(const std::string& name) const
{
    std::vector<Show*> found;
    std::copy_if(standaloneShows_.begin(), standaloneShows_.end(), std::back_inserter(found),
                 [&](const Show* show) { return show->categoryName == name; });
    return found;
}

std::vector<Series*> Store::seriesInCategory(const std::string& name) const
{
    std::vector<Series*> found;
    std::copy_if(allSeries_.begin(), allSeries_.end(), std::back_inserter(found),
                 [&](const Series* series) { return series->categoryName == name; });
    return found;
}

std::vector<PlaylistGroup> Store::lineupForVideo(Video* video) const
{
    std::vector<PlaylistGroup> groups;
    if (!video) return groups;
    if (video->show) {
        // A copy, so the changes below leave the show's own list alone. The video moves to the end
        // and the reversal brings it to the front: clips A, B, C with video B become A, C, B and
        // then B, C, A. A video that is not among the clips is put in front too.
        std::vector<Video*> clips = video->show->clips;
        auto found = std::find(clips.begin(), clips.end(), video);
        if (found != clips.end()) clips.erase(found);
        clips.push_back(video);
        std::reverse(clips.begin(), clips.end());
        groups.push_back({video->series, video->show, clips});
        std::vector<PlaylistGroup> related = relatedShowGroups(video->show);
        groups.insert(groups.end(), related.begin(), related.end());
        return groups;
    }
    groups.push_back({video->series, nullptr, {video}});
    Show* first = nullptr;
    // The loop does not stop at a match, so this ends as the first episode of the last season in
    // the list that has episodes. It stays null when none has, and the line-up is then the single
    // video.
    if (video->series)
        for (const Season* season : video->series->seasons)
            if (!season->episodes.empty()) first = season->episodes.front();
    if (first) {
        std::vector<PlaylistGroup> related = relatedShowGroups(first);
        groups.insert(groups.end(), related.begin(), related.end());
    }
    return groups;
}

std::vector<PlaylistGroup> Store::relatedShowGroups(Show* show) const
{
    std::vector<Show*> working;
    std::copy_if(allShows_.begin(), allShows_.end(), std::back_inserter(working),
                 [&](const Show* candidate) { return candidate != show && !candidate->videos.empty(); });
    std::vector<PlaylistGroup> groups;
    // Each step compares the remaining shows with the one picked last, not with the starting show.
    // From tags {a, b} with P {a}, Q {a, b, c} and R {c}, Q comes first with 2 shared tags; P and
    // R then tie at 1 with Q, and P wins by its earlier place.
    const Show* current = show;
    while (!working.empty()) {
        auto best = working.begin();
        // Starting at -1 lets a show with no shared tag be picked, so every candidate ends up in
        // the result.
        int bestCount = -1;
        for (auto it = working.begin(); it != working.end(); ++it) {
            int count = sharedTagCount(**it, *current);
            if (count > bestCount) {
                bestCount = count;
                best = it;
            }
        }
        // Read before the erase below, which makes the iterator invalid.
        Show* picked = *best;
        groups.push_back({picked->series, picked, picked->clips});
        current = picked;
        working.erase(best);
    }
    return groups;
}

std::vector<PlaylistGroup> Store::groupsForVideos(const std::vector<Video*>& videos) const
{
    std::vector<PlaylistGroup> groups;
    for (Video* video : videos) groups.push_back({video->series, video->show, {video}});
    return groups;
}

std::pair<int, int> Store::indexOfVideoInGroups(int videoId, const std::vector<PlaylistGroup>& groups) const
{
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t v = 0; v < groups[g].videos.size(); ++v)
            if (groups[g].videos[v]->id == videoId) return {int(g), int(v)};
    // A match in the very first place gives the same pair, and so do empty groups, so check that
    // there are groups before indexing with it.
    return {0, 0};
}

namespace {

// The gallery and its thumbnail from the asset service, from copies only, so
// that it can run on any thread.
ShowGallery fetchGallery(const std::string& service, int showId, const std::string& title)
{
    ShowGallery gallery;
    std::string address = service + "?likeType=gal&dimension=1024x578&showId=" + std::to_string(showId);
    std::cout << address << std::endl;
    Json::Value root;
    if (!parseJson(serviceRequest(address).getFileAsString(), root)) {
        std::cout << "Could not get gallery for show " << title << std::endl;
        return gallery;
    }
    if (root.isObject() && root["image"].isArray())
        for (const Json::Value& image : root["image"])
            gallery.images.emplace_back(jsonString(image, "url"), jsonString(image, "caption"));

    address = service + "?likeType=gth&dimension=380x214&showId=" + std::to_string(showId);
    if (!parseJson(serviceRequest(address).getFileAsString(), root)) {
        std::cout << "Could not get gallery thumbnail for show " << title << std::endl;
        // The images already collected are kept when only the thumbnail request fails.
        return gallery;
    }
    if (root.isObject() && root["image"].isArray()) {
        for (const Json::Value& image : root["image"]) {
            std::string url = jsonString(image, "url");
            // Takes the first image that has an address and the width asked for above.
            if (jsonInt(image, "width", 0) != 380 || url.empty()) continue;
            gallery.thumbnailURL = url;
            // May be empty although the address is set, when safeFileName turns the name down.
            gallery.thumbnailFileName = safeFileName(url);
            break;
        }
    }
    return gallery;
}

}  // namespace

std::string Store::galleryService() const
{
    return feedMap_ && feedMap_->has(OVL::assetListFeed) ? feedMap_->getString(OVL::assetListFeed) : std::string();
}

ShowGallery Store::galleryForShow(Show* show) const
{
    const std::string service = galleryService();
    ShowGallery gallery = show && !service.empty() ? fetchGallery(service, show->id, show->presentationTitle) : ShowGallery();
    gallery.show = show;
    return gallery;
}

void Store::requestGalleryForShow(Show* show, std::function<void(ShowGallery)> completion) const
{
    // Everything the download needs is copied here on the calling thread, so the background block
    // does not touch the store or the record. With no show or no service nothing is fetched, but
    // the completion still gets an empty gallery.
    const std::string service = show ? galleryService() : std::string();
    const int showId = show ? show->id : 0;
    const std::string title = show ? show->presentationTitle : std::string();
    std::weak_ptr<const void> alive = lifetime_.weak();
    foundation::DispatchQueue::global().async([this, alive, show, showId, service, title,
                                               completion = std::move(completion)] {
        auto gallery = std::make_shared<ShowGallery>(service.empty() ? ShowGallery() : fetchGallery(service, showId, title));
        // The store and its records live on the main thread: the record is
        // handed back only while the store is there and still holds it.
        foundation::MainQueue::async([this, alive, show, showId, gallery, completion] {
            // The lifetime test has to come first, as the lookup uses the store. It holds for the
            // rest of the block only if the store is destroyed on the main thread. A null show
            // skips the lookup.
            if (alive.expired() || (show && const_cast<Store*>(this)->showForId(showId) != show)) return;
            gallery->show = show;
            completion(std::move(*gallery));
        });
    });
}

}  // namespace OVL::Data
