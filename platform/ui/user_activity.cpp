/*
 * Keeps one process-wide current activity and mirrors it as a JSON file that another instance can
 * read. becomeCurrent() records the activity, lets the delegate update it, then writes the result
 * of publishedDictionary(); readPublished() and fromPublishedDictionary() do the reverse. The
 * identifier travels in the file, so notifyContinued() can later match an answer to the activity
 * that was published. One mutex guards the current activity and publisher address, but not the
 * fields of an activity itself.
 */
#include "platform/ui/user_activity.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/random.h"
#include "platform/foundation/standard_directories.h"

namespace ui {
namespace {

struct CurrentActivity {
    std::mutex mutex;
    // Weak, so being current does not keep an activity alive; current() returns null once its
    // owners let go.
    std::weak_ptr<UserActivity> activity;
    std::string publisherAddress;
};

CurrentActivity& currentActivity()
{
    static CurrentActivity state;
    return state;
}

std::string randomIdentifier()
{
    // Four 32-bit numbers at eight hex digits each make 32 characters, plus the terminating zero.
    char text[33];
    auto& random = foundation::RandomSource::shared();
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random.next32(), random.next32(), random.next32(),
                  random.next32());
    return text;
}

}  // namespace

UserActivity::UserActivity(std::string activityType)
    : activityType_(std::move(activityType)), identifier_(randomIdentifier())
{
}

void UserActivity::addUserInfoEntries(const foundation::Dictionary& entries)
{
    // An entry whose key already exists replaces the old value; other entries stay.
    for (const auto& [key, value] : entries) userInfo[key] = value;
}

std::string UserActivity::publishedFilePath()
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::Runtime) + "/" + kPublishedFileName;
}

void UserActivity::setPublisherAddress(std::string address)
{
    std::lock_guard lock(currentActivity().mutex);
    currentActivity().publisherAddress = std::move(address);
}

std::shared_ptr<UserActivity> UserActivity::current()
{
    std::lock_guard lock(currentActivity().mutex);
    return currentActivity().activity.lock();
}

foundation::Dictionary UserActivity::publishedDictionary() const
{
    foundation::Dictionary info;
    // With required keys {"page"} and user info {"page", "zoom"}, only "page" is published. A
    // required key that is absent from userInfo is left out without an error.
    for (const auto& [key, value] : userInfo)
        if (requiredUserInfoKeys.empty() || requiredUserInfoKeys.count(key)) info[key] = value;
    foundation::Dictionary published{{"activityType", activityType_}, {"identifier", identifier_},
                                     {"title", title}, {"userInfo", info}};
    if (webpageURL) published["webpageURL"] = *webpageURL;
    // The mutex is not recursive, so callers must not hold it when they ask for the dictionary.
    std::lock_guard lock(currentActivity().mutex);
    if (!currentActivity().publisherAddress.empty()) published["publisher"] = currentActivity().publisherAddress;
    return published;
}

std::shared_ptr<UserActivity> UserActivity::fromPublishedDictionary(const foundation::Dictionary& published)
{
    // A missing key and a value of another type both count as absent, so only the activity type
    // can make the conversion fail.
    auto text = [&published](const char* key) -> std::optional<std::string> {
        auto it = published.find(key);
        if (it == published.end() || !it->second.isString()) return std::nullopt;
        return it->second.asString();
    };
    auto type = text("activityType");
    if (!type || type->empty()) return nullptr;
    auto activity = make(*type);
    // Taking over the published identifier replaces the random one from the constructor; without
    // it the continued activity could not be matched to its source.
    if (auto identifier = text("identifier")) activity->identifier_ = *identifier;
    activity->title = text("title").value_or("");
    activity->webpageURL = text("webpageURL");
    if (auto it = published.find("userInfo"); it != published.end() && it->second.isDictionary())
        activity->userInfo = it->second.asDictionary();
    return activity;
}

std::optional<foundation::Dictionary> UserActivity::readPublished(const std::string& path, std::string* error)
{
    const std::string file = path.empty() ? publishedFilePath() : path;
    auto bytes = foundation::readFile(file);
    if (!bytes) {
        if (error) *error = "no published activity at " + file;
        return std::nullopt;
    }
    auto parsed = foundation::parseJson(*bytes);
    // The trial conversion serves as the format check. The raw dictionary is returned instead of
    // the activity, which keeps entries such as "publisher" that UserActivity has no field for.
    if (!parsed || !parsed.value->isDictionary() || !fromPublishedDictionary(parsed.value->asDictionary())) {
        if (error) *error = "not an activity: " + file;
        return std::nullopt;
    }
    return parsed.value->asDictionary();
}

void UserActivity::becomeCurrent()
{
    if (!valid_) return;
    {
        std::lock_guard lock(currentActivity().mutex);
        // The activity must be owned by a shared_ptr, as make() arranges; otherwise this weak
        // pointer would be empty.
        currentActivity().activity = weak_from_this();
    }
    // Called before the dictionary is built, so what the delegate changes here is still published.
    // The lock is already released, which lets the delegate call current() without a deadlock.
    if (auto d = delegate.lock(); d && d->userActivityWillSave) d->userActivityWillSave(*this);
    needsSave = false;
    const std::string file = publishedFilePath();
    if (!eligibleForHandoff) {
        // The file may still hold the previous current activity, which must not be offered any
        // longer.
        std::remove(file.c_str());
        return;
    }
    foundation::Error error;
    const std::string directory = foundation::standardDirectoryPath(foundation::StandardDirectory::Runtime);
    // A failure is logged and nothing more: the activity remains current in this process.
    if (!foundation::createDirectory(directory, &error) ||
        !foundation::writeFileAtomically(file, foundation::writeJson(foundation::Value(publishedDictionary())), &error,
                                         0600))
        foundation::log(foundation::LogLevel::Warning, "cannot publish the user activity: " + error.localizedDescription());
}

void UserActivity::invalidate()
{
    if (!valid_) return;
    valid_ = false;
    bool wasCurrent = false;
    {
        std::lock_guard lock(currentActivity().mutex);
        // If another activity has become current since, the file belongs to that one and must
        // stay.
        if (currentActivity().activity.lock().get() == this) {
            currentActivity().activity.reset();
            wasCurrent = true;
        }
    }
    if (wasCurrent) std::remove(publishedFilePath().c_str());
}

bool UserActivity::notifyContinued(const std::string& identifier)
{
    auto activity = current();
    // The current activity may have changed between publishing and the answer, so a stale
    // identifier is turned down.
    if (!activity || activity->identifier() != identifier) return false;
    if (auto d = activity->delegate.lock(); d && d->userActivityWasContinued) d->userActivityWasContinued(*activity);
    return true;
}

}  // namespace ui
