/*
 * Builds the tables through which the fixture objects are read and written by property name. Each
 * table is a local static made on the first call, and it asks for its parent's table while being
 * built, so the parent is always ready first. An entry binds a key to a getter and setter,
 * straight to a field, or to a getter alone, and that choice decides what code a write by name
 * runs.
 */
#include "tests/platform/foundation/object_fixtures.h"

#include "platform/foundation/object_class.h"

using foundation::ClassBuilder;
using foundation::ClassInfo;
using foundation::Object;

namespace fixtures {

const ClassInfo& Feed::staticClassInfo()
{
    // Initialised once, even when threads race for the first call, and alive until the program
    // ends, so callers may keep the reference.
    static const ClassInfo info =
        ClassBuilder<Feed>("Feed", Object::staticClassInfo()).property("state", &Feed::state, &Feed::setState).build();
    return info;
}

const ClassInfo& FeedDictionary::staticClassInfo()
{
    static const ClassInfo info = ClassBuilder<FeedDictionary>("FeedDictionary", Object::staticClassInfo())
                                      .property("featuredVideosFeed", &FeedDictionary::featuredVideosFeed,
                                                &FeedDictionary::setFeaturedVideosFeed)
                                      .build();
    return info;
}

const ClassInfo& Synchronizer::staticClassInfo()
{
    // The value is an object with a table of its own, as is the feed inside it, so a key path can
    // go from here through the dictionary to the feed's state.
    static const ClassInfo info =
        ClassBuilder<Synchronizer>("Synchronizer", Object::staticClassInfo())
            .property("feedDictionary", &Synchronizer::feedDictionary, &Synchronizer::setFeedDictionary)
            .build();
    return info;
}

const ClassInfo& Model::staticClassInfo()
{
    // Title is bound to a virtual setter, so writing it by name reaches a subclass override, while
    // the entries bound to fields store directly. The order of the chain matters: skipUnchanged
    // applies to the entry just before it, status. Identifier is read-only but has a field behind
    // it, unlike displayTitle, which is computed from title and count and therefore lists both as
    // its causes.
    static const ClassInfo info = ClassBuilder<Model>("Model", Object::staticClassInfo())
                                      .property("title", &Model::title, &Model::setTitle)
                                      .property("count", &Model::count_)
                                      .property("small", &Model::small_)
                                      .property("big", &Model::big_)
                                      .property("disabled", &Model::disabled_)
                                      .property("letter", &Model::letter_)
                                      .property("score", &Model::score_)
                                      .property("ratio", &Model::ratio_)
                                      .property("rating", &Model::rating_)
                                      .property("airDate", &Model::airDate_)
                                      .property("tags", &Model::tags_)
                                      .property("feed", &Model::feed_)
                                      .property("tier", &Model::tier_)
                                      .property("status", &Model::status_)
                                      .skipUnchanged()
                                      .readonly("identifier", &Model::identifier, &Model::identifier_)
                                      .readonly("displayTitle", &Model::displayTitle)
                                      .readonly("aggregate", [](const Model&) { return foundation::Value(); })
                                      .affectedBy("displayTitle", {"title", "count"})
                                      .affectedBy("aggregate", {"title"})
                                      .build();
    return info;
}

const ClassInfo& SubModel::staticClassInfo()
{
    // Title is not registered again, because the inherited entry already calls the override. The
    // added causes belong to the inherited aggregate, and feed.state is a path, so a change inside
    // the held feed counts as well.
    static const ClassInfo info = ClassBuilder<SubModel>("SubModel", Model::staticClassInfo())
                                      .property("slug", &SubModel::slug_)
                                      .property("hasGallery", &SubModel::hasGallery_)
                                      .affectedBy("aggregate", {"hasGallery", "feed.state"})
                                      .build();
    return info;
}

}  // namespace fixtures
