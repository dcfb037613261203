#include "tools/channel-service/catalogue.h"

#include <algorithm>
#include <set>

#include "tools/channel-service/demo_random.h"
#include "tools/channel-service/demo_words.h"

namespace channel_service {

namespace {

template <class T>
const T* findById(const std::vector<T>& items, int id)
{
    auto it = std::lower_bound(items.begin(), items.end(), id, [](const T& item, int v) { return item.id < v; });
    return it != items.end() && it->id == id ? &*it : nullptr;
}

// Builds the catalogue step by step; identifiers grow in creation order so
// every list stays sorted by identifier.
class CatalogueBuilder {
public:
    explicit CatalogueBuilder(const CatalogueOptions& options) : options_(options), random_(0x0DA17E5EEDull) {}

    Catalogue build()
    {
        addCategoriesAndTags();
        const int scale = std::max(1, options_.scale);
        for (int i = 0; i < 10 * scale; ++i) addSeries(i);
        for (int i = 0; i < 20 * scale; ++i) addStandaloneShow(i);
        std::sort(catalogue_.shows.begin(), catalogue_.shows.end(),
                  [](const Show& a, const Show& b) { return a.id < b.id; });
        std::sort(catalogue_.videos.begin(), catalogue_.videos.end(),
                  [](const Video& a, const Video& b) { return a.id < b.id; });
        addPlaylists(scale);
        addFeaturedShowsAndSeries();
        addSchedule();
        addArtifacts(scale);
        return std::move(catalogue_);
    }

private:
    void addCategoriesAndTags()
    {
        int id = 1;
        for (const auto& name : DemoWords::categories()) catalogue_.categories.push_back({id++, name});
        id = 1;
        for (const auto& name : DemoWords::tags()) catalogue_.tags.push_back({id++, name});
    }

    // "The Amber Coast", then the same words with a volume number once every
    // combination is taken.
    std::string nextShowTitle()
    {
        const auto& adjectives = DemoWords::adjectives();
        const auto& places = DemoWords::places();
        const std::size_t n = titleCounter_++;
        const std::size_t combinations = adjectives.size() * places.size();
        const std::size_t k = (n * 37) % combinations;  // spreads neighbours apart
        std::string title = "The " + adjectives[k / places.size()] + " " + places[k % places.size()];
        if (n >= combinations) title += " Vol. " + std::to_string(n / combinations + 1);
        return title;
    }

    std::string description(const std::string& title)
    {
        return title + " follows " + random_.pick(DemoWords::subjects()) + " " + random_.pick(DemoWords::purposes()) +
               ". Filmed over " + std::to_string(random_.between(2, 14)) + " months for Orvandelyte Channel.";
    }

    std::vector<int> someTags(int low, int high)
    {
        std::set<int> ids;
        const int count = random_.between(low, high);
        while (static_cast<int>(ids.size()) < count)
            ids.insert(random_.between(1, static_cast<int>(catalogue_.tags.size())));
        return {ids.begin(), ids.end()};
    }

    int addVideo(const std::string& title, const std::string& typeCode, int categoryId, int showId, int seriesId,
                 int minMinutes, int maxMinutes)
    {
        Video v;
        v.id = nextVideoId_++;
        v.title = title;
        v.slug = slugOf(title) + "-v" + std::to_string(v.id);
        v.description = description(title);
        v.durationMilliseconds = random_.between(minMinutes * 60, maxMinutes * 60) * 1000 + random_.between(0, 999);
        v.typeCode = typeCode;
        v.categoryId = categoryId;
        v.showId = showId;
        v.seriesId = seriesId;
        v.tagIds = someTags(1, 4);
        catalogue_.videos.push_back(v);
        return v.id;
    }

    std::vector<std::string> galleryCaptions()
    {
        std::vector<std::string> captions;
        if (!random_.chance(0.4)) return captions;
        const int count = random_.between(3, 8);
        for (int i = 0; i < count; ++i) captions.push_back(random_.pick(DemoWords::captionScenes()));
        return captions;
    }

    void addSeries(int index)
    {
        Series s;
        s.id = 500 + index;
        s.title = nextShowTitle();
        s.presentationTitle = s.title;
        s.slug = slugOf(s.title) + "-s" + std::to_string(s.id);
        s.description = description(s.title);
        s.categoryId = random_.between(1, static_cast<int>(catalogue_.categories.size()));
        const int seasons = random_.between(2, 3);
        for (int season = 1; season <= seasons; ++season) {
            const int episodes = random_.between(3, 5);
            for (int episode = 1; episode <= episodes; ++episode) s.showIds.push_back(addEpisode(s, season, episode));
        }
        const int extras = random_.between(2, 4);
        for (int i = 0; i < extras; ++i) {
            const bool trailer = i == 0;
            s.videoIds.push_back(addVideo((trailer ? "Trailer: " : "Inside ") + s.presentationTitle,
                                          trailer ? "pro" : "bsc", s.categoryId, 0, s.id, 1, 6));
        }
        catalogue_.series.push_back(std::move(s));
    }

    int addEpisode(const Series& series, int season, int episode)
    {
        Show e;
        e.id = nextShowId_++;
        e.title = (random_.chance(0.5) ? "The " : "A ") + random_.pick(DemoWords::adjectives()) + " " +
                  random_.pick(DemoWords::episodeNouns());
        e.presentationTitle = e.title;
        e.slug = slugOf(series.title + " " + e.title) + "-e" + std::to_string(e.id);
        e.description = description(e.title);
        e.categoryId = series.categoryId;
        e.seriesId = series.id;
        e.seasonNumber = season;
        e.episodeNumber = episode;
        e.tagIds = someTags(1, 3);
        e.galleryCaptions = galleryCaptions();
        e.videoIds.push_back(addVideo(e.title, "ful", e.categoryId, e.id, series.id, 40, 55));
        if (random_.chance(0.6)) e.videoIds.push_back(addVideo("Sneak Peek: " + e.title, "snk", e.categoryId, e.id, series.id, 1, 3));
        if (random_.chance(0.3)) e.videoIds.push_back(addVideo("Extra: " + e.title, "ext", e.categoryId, e.id, series.id, 2, 8));
        e.videoIdsAsText = e.id % 7 == 0;
        catalogue_.shows.push_back(std::move(e));
        return nextShowId_ - 1;
    }

    void addStandaloneShow(int index)
    {
        static const std::vector<std::string> clipTypes{"eps", "web", "dmc", "int"};
        Show s;
        s.id = nextShowId_++;
        s.title = nextShowTitle();
        s.presentationTitle = s.title;
        s.slug = slugOf(s.title) + "-h" + std::to_string(s.id);
        s.description = description(s.title);
        s.categoryId = random_.between(1, static_cast<int>(catalogue_.categories.size()));
        s.tagIds = someTags(1, 4);
        s.galleryCaptions = galleryCaptions();
        const int clips = random_.between(2, 5);
        for (int i = 0; i < clips; ++i) {
            const auto& type = random_.pick(clipTypes);
            s.videoIds.push_back(addVideo(s.title + ": Part " + std::to_string(i + 1), type, s.categoryId, s.id, 0, 2, 25));
        }
        s.videoIdsAsText = index % 5 == 4;
        catalogue_.shows.push_back(std::move(s));
    }

    std::vector<int> pickVideos(std::size_t count, bool fullEpisodesOnly)
    {
        std::vector<int> candidates;
        for (const auto& v : catalogue_.videos)
            if (v.typeCode != "pro" && (!fullEpisodesOnly || v.typeCode == "ful")) candidates.push_back(v.id);
        std::vector<int> chosen;
        std::set<int> seen;
        while (chosen.size() < std::min(count, candidates.size())) {
            const int id = random_.pick(candidates);
            if (seen.insert(id).second) chosen.push_back(id);
        }
        return chosen;
    }

    void addPlaylists(int scale)
    {
        int id = 9001;
        catalogue_.featuredVideos = {id++, "Editor's Pick Featured Videos", pickVideos(12, false)};
        catalogue_.mostPopularVideos = {id++, "Most Popular Videos", pickVideos(15, false)};
        catalogue_.fullEpisodeVideos = {id++, "Full Episodes", pickVideos(30, true)};
        // A popular video listed twice, as editors do.
        if (!catalogue_.mostPopularVideos.videoIds.empty())
            catalogue_.mostPopularVideos.videoIds.push_back(catalogue_.mostPopularVideos.videoIds.front());
        catalogue_.recommendedCollectionId = 27;
        const auto& themes = DemoWords::recommendedThemes();
        const std::size_t count = std::min(themes.size(), static_cast<std::size_t>(3 + scale));
        for (std::size_t i = 0; i < count; ++i)
            catalogue_.recommendedPlaylists.push_back({id++, themes[i], pickVideos(8, false)});
    }

    void addFeaturedShowsAndSeries()
    {
        catalogue_.featuredSectionId = 55;
        int id = 8001;
        for (std::size_t i = 0; i < 4 && i < catalogue_.series.size(); ++i) {
            const auto& s = catalogue_.series[i * 2 % catalogue_.series.size()];
            catalogue_.featuredShowsAndSeries.push_back({id++, s.title, 0, s.id});
        }
        std::vector<const Show*> standalone;
        for (const auto& s : catalogue_.shows)
            if (s.seriesId == 0) standalone.push_back(&s);
        for (std::size_t i = 0; i < 4 && i < standalone.size(); ++i) {
            const auto* s = standalone[i * 3 % standalone.size()];
            catalogue_.featuredShowsAndSeries.push_back({id++, s->title, s->id, 0});
        }
        // One promotion names an episode and its series: the series is what it promotes.
        for (const auto& s : catalogue_.shows)
            if (s.seriesId != 0) {
                catalogue_.featuredShowsAndSeries.push_back({id++, s.title, s.id, s.seriesId});
                break;
            }
    }

    void addSchedule()
    {
        int id = 500001;
        const double end = options_.scheduleStart.timeIntervalSince1970() + options_.scheduleDays * 86400.0;
        foundation::Date start = options_.scheduleStart;
        while (start.timeIntervalSince1970() < end) {
            const auto& show = random_.pick(catalogue_.shows);
            Airing a{id++, show.id, show.seriesId, start, show.seriesId != 0 ? 60 : 30};
            catalogue_.airings.push_back(a);
            start = start.addingTimeInterval(a.minutes * 60.0);
        }
    }

    void addArtifacts(int scale)
    {
        static const std::vector<std::string> answers{"a brass compass", "a painted oar", "a clay lantern",
                                                      "a folded sea chart", "a copper kettle", "a woven basket",
                                                      "a carved whistle", "a glass float"};
        const int count = std::min(200, 10 + 2 * scale);
        for (int i = 0; i < count; ++i) {
            Artifact a;
            a.id = 7001 + i;
            const auto& show = catalogue_.shows[static_cast<std::size_t>(i * 5) % catalogue_.shows.size()];
            a.name = "Artifact " + std::to_string(i + 1);
            a.slug = "artifact-" + std::to_string(a.id);
            a.position = random_.between(1, 100);
            a.question = "What did the crew of " + show.title + " bring home?";
            std::set<std::string> used;
            const int options = random_.between(3, 4);
            while (static_cast<int>(a.options.size()) < options) {
                const auto& option = random_.pick(answers);
                if (used.insert(option).second) a.options.push_back(option);
            }
            a.correctOption = random_.between(0, options - 1);
            a.answer = "It was " + a.options[static_cast<std::size_t>(a.correctOption)] +
                       ", found on the last day of filming.";
            if (i % 3 == 2) {
                a.linkType = "Learn More";
                a.linkedContentId = show.id;
            } else {
                a.linkType = "Watch Video";
                a.linkedContentId = show.videoIds.front();
            }
            catalogue_.artifacts.push_back(std::move(a));
        }
    }

    CatalogueOptions options_;
    DemoRandom random_;
    Catalogue catalogue_;
    std::size_t titleCounter_ = 0;
    int nextShowId_ = 1000;
    int nextVideoId_ = 100000;
};

}  // namespace

const Show* Catalogue::show(int id) const { return findById(shows, id); }
const Series* Catalogue::findSeries(int id) const { return findById(series, id); }
const Video* Catalogue::video(int id) const { return findById(videos, id); }
const Category* Catalogue::category(int id) const { return findById(categories, id); }
const Tag* Catalogue::tag(int id) const { return findById(tags, id); }

Catalogue generateCatalogue(const CatalogueOptions& options) { return CatalogueBuilder(options).build(); }

}  // namespace channel_service
