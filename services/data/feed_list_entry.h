#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/data/api_downloadable.h"
#include "services/data/object_model.h"

namespace ovl {

// One downloadable feed file of the feed dictionary: its name, checksum and
// download URL, with the state of its download. State, error and progress
// are observable.
class OVLFeedListEntry : public OVLObjectModel, public OVLAPIDownloadable {
    FOUNDATION_OBJECT(OVLFeedListEntry)
public:
    OVLFeedListEntry();
    static std::shared_ptr<OVLFeedListEntry> initWithDictionary(const foundation::Value& dictionary = {});

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    std::string description() const override;

    std::uint32_t state() const override { return state_; }
    // An unchanged state does nothing; a new one first clears the error.
    void setState(std::uint32_t state) override;
    const std::shared_ptr<net::Progress>& progress() const override { return progress_; }
    void setProgress(std::shared_ptr<net::Progress> progress) override;
    const std::optional<foundation::Error>& error() const override { return error_; }
    void setError(std::optional<foundation::Error> error) override;

    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::string>& md5() const { return md5_; }
    const std::optional<std::string>& parentCollectionName() const { return parentCollectionName_; }
    void setParentCollectionName(std::optional<std::string> name);
    const std::optional<std::string>& urlString() const { return urlString_; }

    // The download URL ("" without one).
    std::string remoteURL() const { return urlString_.value_or(""); }
    // The local copy: in the group container (applicationGroupLocalURL), or,
    // while the container has none, the copy of the application package.
    std::optional<std::filesystem::path> localURL() const;
    std::optional<std::filesystem::path> applicationGroupLocalURL() const;
    // The file name of the local copy. Two entries of one dictionary whose
    // names sanitise alike must not share a file: the dictionary gives the
    // later one a name of its own.
    std::string localFileName() const;
    void setLocalFileName(std::string fileName) { localFileName_ = std::move(fileName); }

    std::string feedChecksumUserDefaultsKey() const;
    std::string feedDownloadDateUserDefaultsKey() const;

    // "OVLFeed", or "OVLFeed_<parent>" for a non-empty parent name.
    static std::string userDefaultsKeyPrefixWithParentName(std::string_view parentName);
    // "<prefix>_<feed name>-<key type>".
    static std::string userDefaultsKeyWithParentName(std::string_view parentName, std::string_view feedName,
                                                     std::string_view keyType);

private:
    std::uint32_t state_ = OVLAPIDownloadableStateUnknown;
    std::shared_ptr<net::Progress> progress_;
    std::optional<foundation::Error> error_;
    std::optional<std::string> name_;
    std::optional<std::string> md5_;
    std::optional<std::string> parentCollectionName_;
    std::optional<std::string> urlString_;
    std::string localFileName_;
};

using FeedListEntries = std::vector<std::shared_ptr<OVLFeedListEntry>>;

}  // namespace ovl
