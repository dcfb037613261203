/*
 * Turns a request dictionary from the watch into one reply dictionary, choosing the handler by the
 * number under "request". Two background tasks are begun before the dispatch: a fixed grace
 * period, and one that lasts until the answer is sent. Update and content requests first refresh
 * the catalogue and reply from its completion, while URL requests are answered before their
 * handler returns. Whichever way the reply comes, it passes through a shared one-shot answer,
 * which also settles the race with the timeout. Store, fetch and background-task calls go through
 * the installed services table, so replacing that table redirects them.
 */
#include "services/data/watch_kit_utilities.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "services/data/deep_link_url.h"
#include "services/data/model_values.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/string_compare.h"

namespace ovl {
namespace {

using foundation::Dictionary;
using foundation::Value;
using Utilities = OVLWatchKitUtilities;

constexpr double kGracePeriodSeconds = 2.0;

// The pointer leads into the request dictionary itself and is good only while that dictionary
// lives unchanged; the handlers take what they need from it before starting asynchronous work.
const Value* member(const Dictionary& request, std::string_view key)
{
    auto found = request.find(key);
    return found == request.end() ? nullptr : &found->second;
}

// A missing key reads as 0, which no request number uses, so a dictionary without "request" ends
// up as "Unknown Request".
std::int64_t integerMember(const Dictionary& request, std::string_view key)
{
    const Value* value = member(request, key);
    return value ? integerValue(*value) : 0;
}

Dictionary response(unsigned status, std::optional<std::string> message = std::nullopt)
{
    return Utilities::responseDictionaryWithStatus(status, message, std::nullopt, std::nullopt);
}

// A background task that is ended once, whoever asks first: its expiration
// handler, a timer or the request's answer.
class OnceEndedTask {
public:
    // Must run before end(): an end() that comes first finds no function to call, yet marks the
    // task as ended, and a later begin would then stay open. The lock is held until the ID is
    // stored, so an expiration on another thread waits for it. The handler must not run on this
    // thread from inside beginBackgroundTask, because end() takes the same mutex.
    void begin(const OVLWatchKitServices& services, std::function<void()> expirationHandler)
    {
        std::lock_guard lock(mutex_);
        // Copied from the table, so the task is ended through the services that began it even if
        // others are installed meanwhile.
        end_ = services.endBackgroundTask;
        id_ = services.beginBackgroundTask(std::move(expirationHandler));
    }
    void end()
    {
        // The function is moved out under the lock and called after it is released, so the service
        // may take its time or call back into this object without blocking on the mutex. A second
        // caller sees the flag and leaves.
        std::function<void(foundation::BackgroundTasks::TaskId)> end;
        {
            std::lock_guard lock(mutex_);
            if (ended_) return;
            ended_ = true;
            end.swap(end_);
        }
        if (end) end(id_);
    }

private:
    std::mutex mutex_;
    foundation::BackgroundTasks::TaskId id_ = foundation::BackgroundTasks::invalidTask;
    std::function<void(foundation::BackgroundTasks::TaskId)> end_;
    bool ended_ = false;
};

// The one answer of a request: the first reply goes to the watch and ends
// the request's task; any later one (a result after the timeout) is dropped.
class RequestAnswer {
public:
    explicit RequestAnswer(Utilities::Reply reply) : reply_(std::move(reply)) {}
    OnceEndedTask task;

    // The flag decides the race between the timeout and the result: if the timeout comes first, a
    // fetch that completes later returns at the check. Swapping the callback out also frees what
    // it captured once this call is over, even though others may still hold the answer.
    void send(const Dictionary& answer)
    {
        Utilities::Reply reply;
        {
            std::lock_guard lock(mutex_);
            if (answered_) return;
            answered_ = true;
            reply.swap(reply_);
        }
        if (reply) reply(answer);
        // Ended only after the reply has been made, so the background time covers the sending too.
        task.end();
    }

private:
    std::mutex mutex_;
    Utilities::Reply reply_;
    bool answered_ = false;
};

bool isWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// A video ID as the store keeps them (32 bits); one that does not fit names
// no video, and cutting it down would name another one.
std::optional<std::int32_t> videoID(std::optional<std::int64_t> id)
{
    // For example 4294967301 is refused here; cut down to 32 bits it would have become video 5.
    if (!id || *id < std::numeric_limits<std::int32_t>::min() || *id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*id);
}

// The request's "contentID": a whole number, or decimal digits, within range.
std::optional<std::int32_t> contentIDMember(const Dictionary& request)
{
    const Value* value = member(request, "contentID");
    // A request without a content ID counts as ID 0, not as an invalid one; an empty optional
    // means that a value was given but cannot be used.
    if (!value) return std::int32_t(0);
    if (const std::string* text = value->getString()) {
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(text->c_str(), &end, 10);
        // Refuses text that overflows, has no digits or goes on after them: "12a" stops at the
        // "a". "3000000000" passes this test, being a valid long long, and is refused by the
        // 32-bit range check that follows.
        if (errno == ERANGE || end == text->c_str() || *end != '\0') return std::nullopt;
        return videoID(parsed);
    }
    if (value->isDouble()) {
        const double number = *value->getDouble();
        // Tested before the conversion, because turning a double that is too large into an integer
        // is undefined. The negated form also refuses NaN, for which both comparisons are false.
        if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
    }
    return videoID(integerValue(*value));
}

}  // namespace

OVLWatchKitServices& OVLWatchKitUtilities::services()
{
    // Built on first use and never deleted, so late callbacks can still reach the table while the
    // process shuts down.
    static auto* installed = new OVLWatchKitServices(OVLWatchKitServices::storeServices());
    return *installed;
}

void OVLWatchKitUtilities::setServices(OVLWatchKitServices replacement)
{
    // Assigns over the one table without a lock, which is why it has to happen before requests are
    // being served.
    services() = std::move(replacement);
}

Dictionary OVLWatchKitUtilities::responseDictionaryWithStatus(unsigned status, const std::optional<std::string>& message,
                                                             const std::optional<foundation::Url>& url,
                                                             const std::optional<Value>& video)
{
    // Optional parts that are absent leave their key out of the reply altogether; only "status" is
    // there in every case.
    Dictionary reply{{"status", Value(status)}};
    if (message) reply["message"] = *message;
    if (url) reply["url"] = url->absoluteString();
    if (video) reply["video"] = *video;
    return reply;
}

void OVLWatchKitUtilities::applicationHandleWatchKitExtensionRequest(const OVLWatchKitApplication& application,
                                                                     const Dictionary& request, Reply reply)
{
    const OVLWatchKitServices& installed = services();
    // A short grace period for the application as a whole.
    auto grace = std::make_shared<OnceEndedTask>();
    grace->begin(installed, [grace] { grace->end(); });
    // This task does not depend on the answer: a request answered after 0.1 s still leaves it open
    // until the 2 s have passed, unless the system expires it sooner.
    foundation::MainQueue::after(kGracePeriodSeconds, [grace] { grace->end(); });

    auto answer = std::make_shared<RequestAnswer>(std::move(reply));
    // Has to come before the dispatch, since a handler may answer before it returns, and that
    // answer ends this task.
    answer->task.begin(installed, [answer] { answer->send(response(kStatusFailure, "request timeout")); });
    Reply answerOnce = [answer](const Dictionary& dictionary) { answer->send(dictionary); };

    switch (integerMember(request, "request")) {
    case 2: handleWatchKitUpdateRequest(request, answerOnce); break;
    case 3: handleWatchKitURLRequest(request, application, answerOnce); break;
    case 4: handleWatchKitContentItemRequest(request, answerOnce); break;
    default: answer->send(response(kStatusNotServed, "Unknown Request")); break;
    }
}

void OVLWatchKitUtilities::handleWatchKitUpdateRequest(const Dictionary& request, Reply reply)
{
    // Read before the fetch starts, because the request is only a reference and may be gone when
    // the completion runs.
    const int maxVideoCount = static_cast<int>(integerMember(request, "numvideos"));
    services().performFetch([maxVideoCount, reply](OVLBackgroundFetchResult result) {
        // Only Failed stops the update; with any other result the collection file is still written
        // from the store.
        if (result == OVLBackgroundFetchResult::Failed) {
            reply(response(kStatusFailure, "fetch failed"));
            return;
        }
        const auto file = services().watchKitJSONDataURL();
        if (!file) {
            reply(response(kStatusFailure, ""));
            return;
        }
        // The path is copied into the completion, as the local one is gone once this function
        // returns. The reply names the file by a file URL only if it was written.
        services().updateWatchVideoCollection(
            *file, maxVideoCount, [file = *file, reply](bool written, const std::optional<foundation::Error>& error) {
                if (written)
                    reply(responseDictionaryWithStatus(kStatusSuccess, "udated successfully",
                                                       foundation::Url::fileURLWithPath(file.string()), std::nullopt));
                else
                    reply(response(kStatusFailure, error ? error->localizedDescription() : ""));
            });
    });
}

void OVLWatchKitUtilities::handleWatchKitContentItemRequest(const Dictionary& request, Reply reply)
{
    // A negative type turns into a huge unsigned number and so falls to the last branch; a missing
    // one reads as 0 and gets "Unknown Content Type".
    const auto contentType = static_cast<std::uint64_t>(integerMember(request, "contentType"));
    const auto contentID = contentIDMember(request);
    // An unusable ID is refused before any fetch is spent on it. Other content types ignore the
    // ID, so the 0 put in for it below never reaches the video lookup.
    if (contentType == 1 && !contentID) {
        reply(response(kStatusFailure, "content unavailiable for specified contentID"));
        return;
    }
    services().performFetch([contentType, contentID = contentID.value_or(0), reply](OVLBackgroundFetchResult result) {
        if (result == OVLBackgroundFetchResult::Failed) {
            reply(response(kStatusFailure, "fetch failed"));
        } else if (contentType == 1) {
            if (auto video = services().watchKitRepresentationOfVideo(contentID))
                reply(responseDictionaryWithStatus(kStatusSuccess, "video content retrieved", std::nullopt, *video));
            else
                reply(response(kStatusFailure, "content unavailiable for specified contentID"));
        } else if (contentType == 0) {
            reply(response(kStatusNotServed, "Unknown Content Type"));
        } else {
            reply(response(kStatusNotServed, ""));
        }
    });
}

void OVLWatchKitUtilities::handleWatchKitURLRequest(const Dictionary& request,
                                                    const OVLWatchKitApplication& application, Reply reply)
{
    const Value* text = member(request, "url");
    std::optional<foundation::Url> url;
    if (text && text->getString() && !text->getString()->empty()) url = foundation::Url::parse(*text->getString());
    if (!url) {
        reply(response(kStatusFailure, "invalid url"));
        return;
    }
    // Starts as a failure, so the refusing branches need to set only the message; the select and
    // favourite handlers write both values.
    unsigned status = kStatusFailure;
    std::optional<std::string> message;
    const std::string scheme = foundation::lowercased(url->scheme());
    if (scheme == kOVLURLScheme) {
        const std::string host = foundation::lowercased(url->host());
        if (host == "select")
            handleWatchKitSelectURLRequest(*url, request, &status, &message, application);
        else if (host == "favorite")
            handleWatchKitFavoriteURLRequest(*url, request, &status, &message);
        else
            message = "unhandled url type [" + host + "]";
    } else if (isWebScheme(scheme)) {
        // A sharing URL of the channel's site plays as the content it names.
        foundation::Error error;
        // The host is checked before the path is parsed. The parse serves purely as a test, with
        // null for its outputs, and a URL that passes is rewritten as a deep link marked with the
        // watch source, so both kinds of link share the same selection handler.
        if (foundation::lowercased(url->host()) != kSharingHost)
            message = "unhandled url type [" + foundation::lowercased(url->host()) + "]";
        else if (ovl_parseSharingURL(url, nullptr, nullptr, nullptr, &error))
            handleWatchKitSelectURLRequest(*ovl_parseIntoDeepLinkFromSharingURL(url, kWatchKitSource), request,
                                           &status, &message, application);
        else
            message = error.localizedDescription();
    } else {
        message = "unhandled url scheme [" + scheme + "]";
    }
    reply(response(status, message));
}

void OVLWatchKitUtilities::handleWatchKitSelectURLRequest(const foundation::Url& url, const Dictionary&,
                                                          unsigned* status, std::optional<std::string>* message,
                                                          const OVLWatchKitApplication& application)
{
    // An application without its own state function is judged by the shared lifecycle. The URL is
    // opened only in the Active state; otherwise the watch gets 500 and is told to use hand-off.
    const auto state = application.applicationState ? application.applicationState()
                                                    : foundation::ApplicationLifecycle::shared().state();
    if (state == foundation::ApplicationState::Active) {
        if (application.handleContentSelectionURL) application.handleContentSelectionURL(url);
        *status = kStatusSuccess;
        *message = "watching video";
    } else {
        *status = kStatusFailure;
        *message = "application state not active. please fallback to hand-off APIs.";
    }
}

void OVLWatchKitUtilities::handleWatchKitFavoriteURLRequest(const foundation::Url& url, const Dictionary&,
                                                            unsigned* status, std::optional<std::string>* message)
{
    std::string contentType;
    std::optional<std::int64_t> contentID;
    foundation::Error error;
    // Checks go from the link's form to the ID's range to the content type, and only a link that
    // passes them all changes the favourites. The type is compared without regard to case, so
    // "VideoID" is accepted, while an ID such as 3000000000 is refused. Unlike selection, this
    // does not need an active application.
    if (!ovl_parseDeepLinkURL(url, nullptr, &contentType, &contentID, nullptr, &error)) {
        *status = kStatusFailure;
        *message = error.localizedDescription();
    } else if (foundation::lowercased(contentType) == "videoid" && !videoID(*contentID)) {
        *status = kStatusFailure;
        *message = "content unavailiable for specified contentID";
    } else if (foundation::lowercased(contentType) == "videoid") {
        services().addFavoriteVideo(*videoID(*contentID));
        *status = kStatusSuccess;
        *message = "video favorited";
    } else {
        *status = kStatusFailure;
        *message = "unhandled content type";
    }
}

}  // namespace ovl
