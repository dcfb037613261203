#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/object.h"

// Small classes shaped like the catalogue's: a feed with a state, a feed
// dictionary holding feeds, a synchroniser holding the current dictionary.
namespace fixtures {

class Feed : public foundation::Object {
    FOUNDATION_OBJECT(Feed)
    int state() const { return state_; }
    void setState(int s) { setProperty("state", state_, s); }

private:
    int state_ = 0;
};

class FeedDictionary : public foundation::Object {
    FOUNDATION_OBJECT(FeedDictionary)
    std::shared_ptr<Feed> featuredVideosFeed() const { return featured_; }
    void setFeaturedVideosFeed(std::shared_ptr<Feed> f) { setProperty("featuredVideosFeed", featured_, std::move(f)); }

private:
    std::shared_ptr<Feed> featured_;
};

class Synchronizer : public foundation::Object {
    FOUNDATION_OBJECT(Synchronizer)
    std::shared_ptr<FeedDictionary> feedDictionary() const { return dictionary_; }
    void setFeedDictionary(std::shared_ptr<FeedDictionary> d) { setProperty("feedDictionary", dictionary_, std::move(d)); }

private:
    std::shared_ptr<FeedDictionary> dictionary_;
};

enum class Tier { Free = 0, Premium = 2 };

// A model with one property of each kind, a read-only stored identifier, a
// derived title and an aggregate that changes with title and count.
class Model : public foundation::Object {
    FOUNDATION_OBJECT(Model)
    const std::string& title() const { return title_; }
    virtual void setTitle(std::string t) { setProperty("title", title_, std::move(t)); }
    std::string displayTitle() const { return title_ + " (" + std::to_string(count_) + ")"; }
    const std::string& identifier() const { return identifier_; }

    std::string title_;
    std::int32_t count_ = 0;
    std::int16_t small_ = 0;
    std::uint64_t big_ = 0;
    bool disabled_ = false;
    unsigned char letter_ = 0;
    double score_ = 0;
    float ratio_ = 0;
    std::optional<double> rating_;
    std::optional<foundation::Date> airDate_;
    foundation::Array tags_;
    std::shared_ptr<Feed> feed_;
    Tier tier_ = Tier::Free;
    std::string status_;  // does not notify when set to its value

private:
    std::string identifier_;
};

// Redeclares nothing but overrides the title setter, which derives a slug.
class SubModel : public Model {
    FOUNDATION_OBJECT(SubModel)
    void setTitle(std::string t) override
    {
        slug_ = t.empty() ? "" : "slug-" + t;
        Model::setTitle(std::move(t));
    }
    std::string slug_;
    bool hasGallery_ = false;
};

}  // namespace fixtures
