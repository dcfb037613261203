/*
 * Keeps the catalogue that the control calls edit, together with the feeds and pictures derived
 * from it. render() rebuilds both from the catalogue, the revisions and the body overrides; the
 * constructor runs it once, and edits to feeds or videos run it again before they release the
 * mutex, so readers never see a half-updated state. Public readers take the same mutex and return
 * copies or freshly built answers. The dictionary, airings and gallery answers are not stored but
 * built on each call.
 */
#include "tools/channel-service/channel_state.h"

#include <algorithm>

#include "platform/foundation/md5.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {

namespace {

// The part of an image address after the image directory, without the base URL.
std::string pictureName(const std::string& prefix, const std::string& baseURL)
{
    // Cuts by length alone, so the address must begin with the base URL and the image directory.
    // With lengths 21 and 8, the name starts at index 29.
    return prefix.substr(baseURL.size() + std::string(kImageDirectoryPath).size());
}

}  // namespace

ChannelState::ChannelState(Catalogue catalogue, std::string baseURL, std::string minimumVersion)
    : catalogue_(std::move(catalogue)), baseURL_(std::move(baseURL)), minimumVersion_(std::move(minimumVersion))
{
    // No lock is needed here, as no other thread can know the object yet.
    render();
}

// Takes no lock itself: after construction the caller must already hold mutex_. It replaces
// feeds_, so pointers from findFeed are dead afterwards.
void ChannelState::render()
{
    const FeedWriter writer(catalogue_, baseURL_);
    feeds_ = writer.feeds(revisions_);
    // Overrides go on after the writer has run, so a replaced body survives catalogue edits and
    // revision bumps. The checksum is computed again to match the new body.
    for (auto& feed : feeds_)
        if (auto it = bodyOverrides_.find(feed.name); it != bodyOverrides_.end()) {
            feed.body = it->second;
            feed.md5 = foundation::md5Hex(feed.body);
        }

    // Without this, pictures of removed videos would still be found.
    pictures_.clear();
    // An unknown category id falls back to the scene for an empty name.
    auto scene = [this](int categoryId) {
        const Category* c = catalogue_.category(categoryId);
        return key_art::sceneForCategory(c ? c->name : std::string());
    };
    for (const auto& s : catalogue_.shows) {
        const std::string name = pictureName(writer.showImagePrefix(s), baseURL_);
        pictures_[name] = {scene(s.categoryId), key_art::pictureSeed("show", s.id)};
        // The gallery thumbnail (the prefix with "_01" turned into "_gth01") is its first picture.
        pictures_[name.substr(0, name.size() - 3) + "_gth01"] = {scene(s.categoryId), key_art::pictureSeed("gallery", s.id, 0)};
        for (std::size_t i = 0; i < s.galleryCaptions.size(); ++i)
            pictures_[pictureName(writer.galleryImagePrefix(s, i), baseURL_)] = {
                scene(s.categoryId), key_art::pictureSeed("gallery", s.id, static_cast<int>(i))};
    }
    for (const auto& s : catalogue_.series)
        pictures_[pictureName(writer.seriesImagePrefix(s), baseURL_)] = {scene(s.categoryId), key_art::pictureSeed("series", s.id)};
    for (const auto& v : catalogue_.videos)
        pictures_[pictureName(writer.videoImagePrefix(v), baseURL_)] = {scene(v.categoryId), key_art::pictureSeed("video", v.id)};
    for (const auto& a : catalogue_.artifacts) {
        std::string name = pictureName(writer.artifactImageURL(a), baseURL_);
        // Drops the last underscore and what follows, so "a_12_x" is stored as "a_12". A name
        // without an underscore stays whole, because substr accepts npos as its length.
        name = name.substr(0, name.rfind('_'));
        // The thing the crew brought home, the quiz's answer.
        const std::string& object = a.options.at(static_cast<std::size_t>(a.correctOption));
        // The at() above throws std::out_of_range unless correctOption is an index into the
        // options; -1 becomes a huge unsigned number and throws too.
        pictures_[name] = {key_art::Scene::Object, key_art::pictureSeed("artifact", a.id), object};
    }
}

std::vector<FeedFile> ChannelState::feeds() const
{
    std::lock_guard lock(mutex_);
    return feeds_;
}

// The caller must hold mutex_ and finish with the pointer before render() runs. The result points
// into feeds_, and null means no feed has that name or path.
const FeedFile* ChannelState::findFeed(const std::string& nameOrPath) const
{
    for (const auto& feed : feeds_)
        if (feed.name == nameOrPath || feed.path == nameOrPath) return &feed;
    return nullptr;
}

std::optional<FeedFile> ChannelState::feedAtPath(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    for (const auto& feed : feeds_)
        if (feed.path == path) return feed;
    return std::nullopt;
}

std::string ChannelState::dictionary(const std::vector<std::string>& wrongChecksumPaths) const
{
    std::lock_guard lock(mutex_);
    const FeedWriter writer(catalogue_, baseURL_);
    return writer.dictionary(feeds_, minimumVersion_, [&](const FeedFile& feed) {
        // The entries are compared with feed paths, not names; "*" selects every feed.
        return std::any_of(wrongChecksumPaths.begin(), wrongChecksumPaths.end(),
                           [&](const std::string& p) { return p == "*" || p == feed.path; });
    });
}

foundation::Value ChannelState::nextAirings(int showId, int seriesId, int count, foundation::Date now) const
{
    std::lock_guard lock(mutex_);
    std::vector<Airing> chosen;
    // Airings are taken in catalogue order, so the answer is the nearest ones only if the
    // catalogue is sorted by start. With starts 9, 10, 11 and 12, now 10 and count 2, it picks 10
    // and 11. A count of 0 or less picks none.
    for (const auto& airing : catalogue_.airings) {
        if (static_cast<int>(chosen.size()) >= count) break;
        // An id of 0 or less means "not asked for"; when both ids are given, matching either one
        // is enough.
        const bool matches = (showId > 0 && airing.showId == showId) || (seriesId > 0 && airing.seriesId == seriesId);
        if (matches && airing.start >= now) chosen.push_back(airing);
    }
    return FeedWriter(catalogue_, baseURL_).airingsAnswer(chosen);
}

std::optional<foundation::Value> ChannelState::gallery(int showId, const std::string& dimension) const
{
    std::lock_guard lock(mutex_);
    const Show* show = catalogue_.show(showId);
    if (!show) return std::nullopt;
    return FeedWriter(catalogue_, baseURL_).galleryAnswer(*show, dimension);
}

std::optional<PictureSubject> ChannelState::picture(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(name);
    if (it == pictures_.end()) return std::nullopt;
    return it->second;
}

bool ChannelState::bumpFeed(const std::string& nameOrPath)
{
    std::lock_guard lock(mutex_);
    const FeedFile* feed = findFeed(nameOrPath);
    if (!feed) return false;
    // The name is read before render() replaces the feed it belongs to. Bumping a feed with an
    // override leaves its body and checksum as they were.
    ++revisions_[feed->name];
    render();
    return true;
}

// No body removes the override and brings the generated text back, while an empty string is itself
// an override. Overrides are stored by feed name, even when the caller gave a path.
bool ChannelState::setFeedBody(const std::string& nameOrPath, std::optional<std::string> body)
{
    std::lock_guard lock(mutex_);
    const FeedFile* feed = findFeed(nameOrPath);
    if (!feed) return false;
    if (body)
        bodyOverrides_[feed->name] = std::move(*body);
    else
        bodyOverrides_.erase(feed->name);
    render();
    return true;
}

bool ChannelState::removeVideo(int videoId)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(catalogue_.videos.begin(), catalogue_.videos.end(),
                           [&](const Video& v) { return v.id == videoId; });
    if (it == catalogue_.videos.end()) return false;
    catalogue_.videos.erase(it);
    // Removes every occurrence: dropping 4 from {4, 7, 4} leaves {7}. The lists are emptied of the
    // id before render(), so the writer meets no reference to the erased video.
    auto drop = [videoId](std::vector<int>& ids) { std::erase(ids, videoId); };
    for (auto& s : catalogue_.shows) drop(s.videoIds);
    for (auto& s : catalogue_.series) drop(s.videoIds);
    drop(catalogue_.featuredVideos.videoIds);
    drop(catalogue_.mostPopularVideos.videoIds);
    drop(catalogue_.fullEpisodeVideos.videoIds);
    for (auto& p : catalogue_.recommendedPlaylists) drop(p.videoIds);
    render();
    return true;
}

// An absent argument leaves its field alone. The result tells whether the video exists, not
// whether anything changed.
bool ChannelState::updateVideo(int videoId, std::optional<bool> disabled, std::optional<std::string> title,
                               std::optional<std::string> description)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(catalogue_.videos.begin(), catalogue_.videos.end(),
                           [&](const Video& v) { return v.id == videoId; });
    if (it == catalogue_.videos.end()) return false;
    if (disabled) it->disabled = *disabled;
    if (title) it->title = std::move(*title);
    if (description) it->description = std::move(*description);
    render();
    return true;
}

void ChannelState::setMinimumVersion(std::string version)
{
    std::lock_guard lock(mutex_);
    // No render() is needed, because dictionary() reads the version at each call.
    minimumVersion_ = std::move(version);
}

Catalogue ChannelState::catalogue() const
{
    std::lock_guard lock(mutex_);
    // Returned by value, since a reference would be read after the lock is gone.
    return catalogue_;
}

std::string ChannelState::minimumVersion() const
{
    std::lock_guard lock(mutex_);
    return minimumVersion_;
}

}  // namespace channel_service
