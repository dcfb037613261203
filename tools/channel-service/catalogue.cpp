#include "tools/channel-service/catalogue.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <set>

#include "tools/channel-service/artifact_questions.h"
#include "tools/channel-service/demo_random.h"
#include "tools/channel-service/category_themes.h"
#include "tools/channel-service/letter_shows.h"
#include "tools/channel-service/slug.h"
#include "tools/demo-videos/key-art/key_art.h"

namespace channel_service {

namespace {

template <class T>
const T* findById(const std::vector<T>& items, int id)
{
    auto it = std::lower_bound(items.begin(), items.end(), id, [](const T& item, int v) { return item.id < v; });
    return it != items.end() && it->id == id ? &*it : nullptr;
}

// Builds the catalogue step by step; identifiers grow in creation order so
// every list stays sorted by identifier. Series and shows go round the
// categories, and everything about them comes from their category's theme
// (category_themes.h): titles never repeat, a video's tags are its
// category's, and each recommended playlist holds videos of its category.
// Some items are there for the application's pruning: a withdrawn series and
// a withdrawn show ("disableFlag"), disabled clips, and clips whose type code
// the application does not know.
class CatalogueBuilder {
public:
    explicit CatalogueBuilder(const CatalogueOptions& options)
        : options_(options), random_(0x0DA17E5EEDull), titleCounters_(categoryThemes().size()),
          topicCounters_(categoryThemes().size())
    {
    }

    Catalogue build()
    {
        addCategoriesAndTags();
        const int scale = std::max(1, options_.scale);
        for (int i = 0; i < 10 * scale; ++i) addSeries(i, false);
        addSeries(10 * scale, true);
        for (int i = 0; i < 20 * scale; ++i) addStandaloneShow(i, i == 20 * scale - 1);
        addLetterShows();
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
    static const CategoryTheme& themeOf(int categoryId)
    {
        return categoryThemes()[static_cast<std::size_t>(categoryId - 1)];
    }

    void addCategoriesAndTags()
    {
        int categoryId = 1;
        int tagId = 1;
        for (const auto& theme : categoryThemes()) {
            catalogue_.categories.push_back({categoryId, theme.name});
            auto& ids = tagIdsByCategory_[categoryId++];
            for (const auto& name : theme.tags) {
                catalogue_.tags.push_back({tagId, name});
                ids.push_back(tagId++);
            }
        }
    }

    // The category of the n-th series or show: round the themes in turn.
    static int categoryFor(int index) { return index % static_cast<int>(categoryThemes().size()) + 1; }

    // A title of the category no other series or show has: every frame with
    // every subject, then the same again as later editions with a year.
    std::string nextTitle(int categoryId)
    {
        const auto& theme = themeOf(categoryId);
        const std::size_t n = titleCounters_[static_cast<std::size_t>(categoryId - 1)]++;
        const std::size_t combinations = theme.titleFrames.size() * theme.subjects.size();
        const std::size_t k = (n * 7) % combinations;  // spreads neighbours over subjects and frames
        std::string title = filledIn(theme.titleFrames[k % theme.titleFrames.size()],
                                     theme.subjects[(k / theme.titleFrames.size()) % theme.subjects.size()]);
        if (n >= combinations) title += " (" + std::to_string(2026 - static_cast<int>(n / combinations)) + ")";
        return title;
    }

    // The subject a title was made from, for its description.
    static std::string subjectOf(const std::string& title, const CategoryTheme& theme)
    {
        for (const auto& subject : theme.subjects) {
            std::string lower = title;
            for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string wanted = subject;
            for (auto& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find(wanted) != std::string::npos) return subject;
        }
        return title;
    }

    std::string description(const std::string& subject, int categoryId)
    {
        const auto& theme = themeOf(categoryId);
        return filledIn(random_.pick(theme.openings), subject) + " " + random_.pick(theme.closings);
    }

    // Episode or clip topics of the category for one series or show: distinct
    // within it (no series has more episodes than its category has topics),
    // and each series or show starts where the last one stopped.
    std::vector<std::string> nextTopics(int categoryId, std::size_t count)
    {
        const auto& topics = themeOf(categoryId).episodeTopics;
        auto& counter = topicCounters_[static_cast<std::size_t>(categoryId - 1)];
        std::vector<std::string> chosen;
        for (std::size_t i = 0; i < count; ++i) chosen.push_back(topics[(counter + i) % topics.size()]);
        counter += count;
        return chosen;
    }

    std::vector<int> someTags(int categoryId, int low, int high)
    {
        const auto& pool = tagIdsByCategory_[categoryId];
        std::set<int> ids;
        const int count = std::min(random_.between(low, high), static_cast<int>(pool.size()));
        while (static_cast<int>(ids.size()) < count) ids.insert(random_.pick(pool));
        return {ids.begin(), ids.end()};
    }

    int addVideo(const std::string& title, const std::string& subject, const std::string& typeCode, int categoryId,
                 int showId, int seriesId, int minMinutes, int maxMinutes)
    {
        Video v;
        v.id = nextVideoId_++;
        v.title = title;
        v.slug = slugOf(title) + "-v" + std::to_string(v.id);
        v.description = description(subject, categoryId);
        v.durationMilliseconds = random_.between(minMinutes * 60, maxMinutes * 60) * 1000 + random_.between(0, 999);
        v.typeCode = typeCode;
        v.categoryId = categoryId;
        v.showId = showId;
        v.seriesId = seriesId;
        v.tagIds = someTags(categoryId, 1, 3);
        catalogue_.videos.push_back(v);
        return v.id;
    }

    // A clip beside the main video: now and then disabled, or of a kind the
    // application does not show (an audio-described copy, "adc").
    int addClip(const std::string& title, const std::string& subject, const std::string& typeCode, int categoryId,
                int showId, int seriesId, int minMinutes, int maxMinutes)
    {
        const std::size_t n = clipCounter_++;
        const int id = addVideo(title, subject, n % 11 == 5 ? "adc" : typeCode, categoryId, showId, seriesId,
                                minMinutes, maxMinutes);
        if (n % 13 == 7) catalogue_.videos.back().disabled = true;
        return id;
    }

    // Three to five gallery pictures for four shows in ten, each captioned
    // with what its picture shows.
    std::vector<std::string> galleryCaptions(int categoryId, int ownerId)
    {
        std::vector<std::string> captions;
        if (!random_.chance(0.4)) return captions;
        const int count = random_.between(3, 5);
        // Drawn as before captions followed the pictures, so that the rest of
        // the catalogue stays the same.
        random_.between(0, 4);
        const Category* category = catalogue_.category(categoryId);
        const key_art::Scene scene = key_art::sceneForCategory(category ? category->name : std::string());
        for (int i = 0; i < count; ++i) captions.push_back(key_art::describe({scene, key_art::pictureSeed("gallery", ownerId, i)}));
        return captions;
    }

    // A series of two or three seasons; a withdrawn one has its trailer only.
    void addSeries(int index, bool withdrawn)
    {
        Series s;
        s.id = 500 + index;
        s.categoryId = categoryFor(index);
        const auto& theme = themeOf(s.categoryId);
        s.title = nextTitle(s.categoryId);
        s.presentationTitle = s.title;
        s.slug = slugOf(s.title) + "-s" + std::to_string(s.id);
        const std::string subject = subjectOf(s.title, theme);
        s.description = description(subject, s.categoryId);
        s.disabled = withdrawn;
        const int seasons = withdrawn ? 0 : random_.between(2, 3);
        std::vector<int> episodesPerSeason;
        for (int season = 0; season < seasons; ++season) episodesPerSeason.push_back(random_.between(3, 5));
        const auto topics = nextTopics(s.categoryId, static_cast<std::size_t>(std::accumulate(
                                                         episodesPerSeason.begin(), episodesPerSeason.end(), 0)));
        std::size_t next = 0;
        for (int season = 1; season <= seasons; ++season)
            for (int episode = 1; episode <= episodesPerSeason[static_cast<std::size_t>(season - 1)]; ++episode)
                s.showIds.push_back(addEpisode(s, subject, topics[next++], season, episode));
        static const char* const extras[] = {"{}: Extended Trailer", "{}: The Making Of", "{}: Best Moments"};
        s.videoIds.push_back(addVideo("Trailer: " + s.presentationTitle, subject, "pro", s.categoryId, 0, s.id, 1, 3));
        const int count = withdrawn ? 0 : random_.between(1, 3);
        for (int i = 0; i < count; ++i)
            s.videoIds.push_back(
                addClip(filledIn(extras[i], s.presentationTitle), subject, "bsc", s.categoryId, 0, s.id, 2, 6));
        catalogue_.series.push_back(std::move(s));
    }

    int addEpisode(const Series& series, const std::string& subject, const std::string& topic, int season, int episode)
    {
        Show e;
        e.id = nextShowId_++;
        e.title = topic;
        e.presentationTitle = e.title;
        e.slug = slugOf(series.title + " " + e.title) + "-e" + std::to_string(e.id);
        e.description = description(subject, series.categoryId);
        e.categoryId = series.categoryId;
        e.seriesId = series.id;
        e.seasonNumber = season;
        e.episodeNumber = episode;
        e.tagIds = someTags(e.categoryId, 1, 3);
        e.galleryCaptions = galleryCaptions(e.categoryId, e.id);
        // Video titles name the series, so that no two videos share a title.
        const std::string full = series.presentationTitle + ": " + topic;
        e.videoIds.push_back(addVideo(full, subject, "ful", e.categoryId, e.id, series.id, 40, 55));
        if (random_.chance(0.6))
            e.videoIds.push_back(addClip(full + " (Sneak Peek)", subject, "snk", e.categoryId, e.id, series.id, 1, 3));
        if (random_.chance(0.3))
            e.videoIds.push_back(
                addClip(full + " (Behind the Scenes)", subject, "ext", e.categoryId, e.id, series.id, 2, 8));
        e.videoIdsAsText = e.id % 7 == 0;
        catalogue_.shows.push_back(std::move(e));
        return nextShowId_ - 1;
    }

    // The n-th generated standalone show; the last one is withdrawn.
    void addStandaloneShow(int index, bool withdrawn)
    {
        const int categoryId = categoryFor(index);
        const std::string title = nextTitle(categoryId);
        addStandaloneShow(categoryId, title, subjectOf(title, themeOf(categoryId)), withdrawn, index % 5 == 4);
    }

    // The hand-written shows that give the A-Z list a show under every letter.
    void addLetterShows()
    {
        for (const auto& show : letterShows()) {
            const auto& themes = categoryThemes();
            const auto theme = std::find_if(themes.begin(), themes.end(),
                                            [&](const CategoryTheme& t) { return t.name == show.category; });
            if (theme != themes.end())
                addStandaloneShow(static_cast<int>(theme - themes.begin()) + 1, show.title, show.subject, false, false);
        }
    }

    // A standalone show of a few clips, each on a topic of its own.
    void addStandaloneShow(int categoryId, const std::string& showTitle, const std::string& subject, bool withdrawn,
                           bool videoIdsAsText)
    {
        static const std::vector<std::string> clipTypes{"eps", "web", "dmc", "int"};
        Show s;
        s.id = nextShowId_++;
        s.categoryId = categoryId;
        s.title = showTitle;
        s.presentationTitle = s.title;
        s.slug = slugOf(s.title) + "-h" + std::to_string(s.id);
        s.description = description(subject, s.categoryId);
        s.tagIds = someTags(s.categoryId, 1, 4);
        s.galleryCaptions = galleryCaptions(s.categoryId, s.id);
        s.disabled = withdrawn;
        const auto topics = nextTopics(s.categoryId, static_cast<std::size_t>(random_.between(2, 5)));
        for (std::size_t i = 0; i < topics.size(); ++i) {
            const auto& type = random_.pick(clipTypes);
            const std::string title = s.title + ": " + topics[i];
            s.videoIds.push_back(i == 0 ? addVideo(title, subject, type, s.categoryId, s.id, 0, 2, 25)
                                        : addClip(title, subject, type, s.categoryId, s.id, 0, 2, 25));
        }
        s.videoIdsAsText = videoIdsAsText;
        catalogue_.shows.push_back(std::move(s));
    }

    // Videos the application shows (enabled, of a known kind other than a
    // trailer), of one category when it is given.
    std::vector<int> pickVideos(std::size_t count, bool fullEpisodesOnly, int categoryId = 0)
    {
        static const std::set<std::string> shown{"ful", "snk", "eps", "web", "dmc", "int", "bsc", "ext"};
        std::vector<int> candidates;
        for (const auto& v : catalogue_.videos)
            if (!v.disabled && shown.contains(v.typeCode) && (!fullEpisodesOnly || v.typeCode == "ful") &&
                (categoryId == 0 || v.categoryId == categoryId))
                candidates.push_back(v.id);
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
        // Each category's first playlist, then each one's second.
        std::vector<std::pair<std::string, int>> themed;
        for (std::size_t round = 0; round < 2; ++round)
            for (int category = 1; category <= static_cast<int>(categoryThemes().size()); ++category)
                if (round < themeOf(category).playlistTitles.size())
                    themed.emplace_back(themeOf(category).playlistTitles[round], category);
        const std::size_t count = std::min(themed.size(), static_cast<std::size_t>(3 + scale));
        for (std::size_t i = 0; i < count; ++i)
            catalogue_.recommendedPlaylists.push_back({id++, themed[i].first, pickVideos(8, false, themed[i].second)});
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
        std::vector<const Show*> onAir;
        for (const auto& show : catalogue_.shows)
            if (!show.disabled) onAir.push_back(&show);
        const double end = options_.scheduleStart.timeIntervalSince1970() + options_.scheduleDays * 86400.0;
        foundation::Date start = options_.scheduleStart;
        // Every show on the air gets an airing in the week before any airs twice.
        std::vector<const Show*> waiting = onAir;
        while (start.timeIntervalSince1970() < end) {
            const auto& show = *random_.pick(waiting.empty() ? onAir : waiting);
            std::erase(waiting, &show);
            Airing a{id++, show.id, show.seriesId, start, show.seriesId != 0 ? 60 : 30};
            catalogue_.airings.push_back(a);
            start = start.addingTimeInterval(a.minutes * 60.0);
        }
    }

    void addArtifacts(int scale)
    {
        std::vector<const Show*> enabled;
        for (const auto& show : catalogue_.shows)
            if (!show.disabled) enabled.push_back(&show);
        const auto& questions = artifactQuestions();
        const int count = std::min(200, 10 + 2 * scale);
        for (int i = 0; i < count; ++i) {
            Artifact a;
            a.id = 7001 + i;
            const auto& show = *enabled[static_cast<std::size_t>(i * 5) % enabled.size()];
            const auto& asked = questions[static_cast<std::size_t>(i) % questions.size()];
            a.name = "Artifact " + std::to_string(i + 1);
            a.slug = "artifact-" + std::to_string(a.id);
            a.position = random_.between(1, 100);
            a.question = asked.question;
            // Two or three of the wrong answers, with the right one at a random place.
            const int options = random_.between(3, 4);
            a.options.assign(asked.wrongAnswers.begin(), asked.wrongAnswers.begin() + (options - 1));
            a.correctOption = random_.between(0, options - 1);
            a.options.insert(a.options.begin() + a.correctOption, asked.object);
            a.answer = asked.explanation;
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
    std::vector<std::size_t> titleCounters_;  // per category
    std::vector<std::size_t> topicCounters_;  // per category
    std::size_t clipCounter_ = 0;
    std::map<int, std::vector<int>> tagIdsByCategory_;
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
