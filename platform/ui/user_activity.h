#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/value.h"

namespace ui {

class UserActivity;

// What the activity tells its owner: just before its state is published,
// and once another instance has continued it.
struct UserActivityDelegate {
    std::function<void(UserActivity&)> userActivityWillSave;
    std::function<void(UserActivity&)> userActivityWasContinued;
};

// A hand-off activity: what the viewer is doing, so that another instance
// can take it up. The current activity is published as one JSON file in the
// runtime directory ("user-activity.json", owner-only); invalidating it or
// making another one current takes it back. `ovl --continue-activity`
// reads such a file and hands the activity to its application delegate.
class UserActivity : public std::enable_shared_from_this<UserActivity> {
public:
    static constexpr const char* kPublishedFileName = "user-activity.json";

    explicit UserActivity(std::string activityType);
    static std::shared_ptr<UserActivity> make(std::string activityType)
    {
        return std::make_shared<UserActivity>(std::move(activityType));
    }

    const std::string& activityType() const { return activityType_; }
    // Names this activity across instances (a random text of its own).
    const std::string& identifier() const { return identifier_; }
    std::string title;
    std::optional<std::string> webpageURL;
    foundation::Dictionary userInfo;
    // When not empty, only these user-info keys are handed on.
    std::set<std::string> requiredUserInfoKeys;
    bool eligibleForHandoff = true;
    bool eligibleForSearch = false;
    bool eligibleForPublicIndexing = false;
    bool needsSave = false;
    std::weak_ptr<UserActivityDelegate> delegate;

    void addUserInfoEntries(const foundation::Dictionary& entries);
    // Makes this the current activity and publishes it (when eligible for hand-off).
    void becomeCurrent();
    // Ends it; the published file goes when it was the current one.
    void invalidate();
    bool isValid() const { return valid_; }

    static std::shared_ptr<UserActivity> current();
    // The published form and back; nothing when the dictionary has no type.
    foundation::Dictionary publishedDictionary() const;
    static std::shared_ptr<UserActivity> fromPublishedDictionary(const foundation::Dictionary& published);
    // The published dictionary of the activity at the path (this
    // instance's file when empty); nothing, with *error, when there is none.
    static std::optional<foundation::Dictionary> readPublished(const std::string& path, std::string* error);
    static std::string publishedFilePath();

    // Tells the current activity with that identifier that it was continued
    // elsewhere; false when no such activity is current.
    static bool notifyContinued(const std::string& identifier);

    // Who publishes: a text the continuing side can use to tell this
    // instance (the instance's request socket); set by the host.
    static void setPublisherAddress(std::string address);

private:
    std::string activityType_;
    std::string identifier_;
    bool valid_ = true;
};

}  // namespace ui
