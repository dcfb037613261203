/*
 * Holds what is needed to download one feed file: the name, URL and checksum read from the
 * dictionary, and the state, progress and error that change along the way. The changing values are
 * set through methods that work with key-value observation, so they should not be assigned
 * directly. The local file locations and the user defaults keys are not stored but derived from
 * the names at each call.
 */
#include "services/data/feed_list_entry.h"

#include "services/data/local_urls.h"

namespace ovl {

using foundation::Value;

namespace {

// Gives the error as a plain dictionary of domain, code and description, or null when there is
// none, so that it can be read as a property value.
Value errorValue(const std::optional<foundation::Error>& error)
{
    if (!error) return Value();
    return Value::dictionary({{"domain", error->domain()},
                              {"code", static_cast<long long>(error->code())},
                              {"localizedDescription", error->localizedDescription()}});
}

}  // namespace

const foundation::ClassInfo& OVLFeedListEntry::staticClassInfo()
{
    using C = OVLFeedListEntry;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLFeedListEntry", OVLObjectModel::staticClassInfo())
            .property("state", &C::state, &C::setState)
            .property("progress", &C::progress, &C::setProgress)
            .readonly("error", [](const C& c) { return errorValue(c.error_); })
            .property("name", &C::name_)
            .property("md5", &C::md5_)
            .property("parentCollectionName", &C::parentCollectionName, &C::setParentCollectionName)
            .property("urlString", &C::urlString_)
            .readonly("remoteURL", &C::remoteURL)
            .readonly("feedChecksumUserDefaultsKey", &C::feedChecksumUserDefaultsKey)
            .readonly("feedDownloadDateUserDefaultsKey", &C::feedDownloadDateUserDefaultsKey)
            .build();
    return info;
}

// The progress object exists from the start because description() reads through the pointer
// without testing it. For the same reason setProgress() must not be given null.
OVLFeedListEntry::OVLFeedListEntry() : progress_(std::make_shared<net::Progress>(-1))
{
    progress_->setKind(net::kProgressKindFile);
    progress_->setUserInfoObject(net::kProgressFileOperationKindKey, net::kProgressFileOperationKindDownloading);
    // An entry stands for a single file.
    progress_->setUserInfoObject(net::kProgressFileTotalCountKey, 1);
}

std::shared_ptr<OVLFeedListEntry> OVLFeedListEntry::initWithDictionary(const Value& dictionary)
{
    return OVLObjectModel::initWithDictionary<OVLFeedListEntry>(dictionary);
}

const KeyMap& OVLFeedListEntry::dictionaryKeyMap() const
{
    static const KeyMap map{{"name", "name"}, {"md5", "md5"}, {"urlString", "url"}};
    return map;
}

const KeySet& OVLFeedListEntry::requiredKeys() const
{
    static const KeySet keys = [this] {
        KeySet all = OVLObjectModel::requiredKeys();
        // The qualified call takes this class's own map, so an override in a subclass would not
        // change the set. The result is "name", "md5" and "urlString", joined by "progress" and
        // what the base class requires.
        for (const auto& [property, path] : OVLFeedListEntry::dictionaryKeyMap()) all.insert(property);
        all.insert("progress");
        return all;
    }();
    return keys;
}

std::string OVLFeedListEntry::description() const
{
    return OVLObjectModel::description() + " - Progress: " + progress_->localizedDescription() + ": " +
           progress_->localizedAdditionalDescription();
}

void OVLFeedListEntry::setState(std::uint32_t state)
{
    // Setting the current state again does nothing, so an error recorded for that state survives.
    if (state == state_) return;
    // Cleared before the state changes, so that an observer of "state" does not find the previous
    // state's error. A failure must therefore set the state first and the error second; the other
    // way round, the error would be lost.
    setError(std::nullopt);
    setProperty("state", state_, state);
}

void OVLFeedListEntry::setProgress(std::shared_ptr<net::Progress> progress) { setProperty("progress", progress_, std::move(progress)); }

void OVLFeedListEntry::setError(std::optional<foundation::Error> error)
{
    // An equal error is dropped without notifying observers. Otherwise the assignment has to stay
    // between the two calls, which mark the moments before and after the change.
    if (error == error_) return;
    willChangeValueForKey("error");
    error_ = std::move(error);
    didChangeValueForKey("error");
}

void OVLFeedListEntry::setParentCollectionName(std::optional<std::string> name)
{
    setProperty("parentCollectionName", parentCollectionName_, std::move(name));
}

std::string OVLFeedListEntry::localFileName() const
{
    // Until a name is assigned, the file name follows from the feed's name alone, so two entries
    // with the same name would point to one file. OVLFeedDictionary assigns distinct names to
    // prevent this.
    return localFileName_.empty() ? OVLLocalURLs::ovl_feedFileName(name_.value_or("")) : localFileName_;
}

std::optional<std::filesystem::path> OVLFeedListEntry::localURL() const
{
    return OVLLocalURLs::ovl_localFeedURLWithFileName(localFileName(), true);
}

std::optional<std::filesystem::path> OVLFeedListEntry::applicationGroupLocalURL() const
{
    return OVLLocalURLs::ovl_localFeedURLWithFileName(localFileName(), false);
}

std::string OVLFeedListEntry::userDefaultsKeyPrefixWithParentName(std::string_view parentName)
{
    // An empty parent adds no separator: the prefix is "OVLFeed" alone, not "OVLFeed_".
    if (parentName.empty()) return "OVLFeed";
    return "OVLFeed_" + std::string(parentName);
}

std::string OVLFeedListEntry::userDefaultsKeyWithParentName(std::string_view parentName, std::string_view feedName,
                                                            std::string_view keyType)
{
    // Parent "Recommended", feed "News" and type "MD5" give "OVLFeed_Recommended_News-MD5". Values
    // saved under such a key are found again only while this format stays the same.
    return userDefaultsKeyPrefixWithParentName(parentName) + "_" + std::string(feedName) + "-" + std::string(keyType);
}

std::string OVLFeedListEntry::feedChecksumUserDefaultsKey() const
{
    // A missing name counts as empty, so entries with neither name nor parent share the key
    // "OVLFeed_-MD5".
    return userDefaultsKeyWithParentName(parentCollectionName_.value_or(""), name_.value_or(""), "MD5");
}

std::string OVLFeedListEntry::feedDownloadDateUserDefaultsKey() const
{
    // Differs from the checksum key in its ending alone, so the two values of a feed sit side by
    // side under the same prefix.
    return userDefaultsKeyWithParentName(parentCollectionName_.value_or(""), name_.value_or(""), "DownloadDate");
}

}  // namespace ovl
