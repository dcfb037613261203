#include "platform/social/link_shortener.h"

#include "platform/foundation/json.h"
#include "platform/foundation/percent_encoding.h"

namespace social {

namespace {

std::unique_ptr<LinkShortenerConfiguration>& configuration()
{
    static std::unique_ptr<LinkShortenerConfiguration> instance;
    return instance;
}

std::string queryValue(const std::string& text)
{
    return foundation::percentEncode(text, foundation::AllowedCharacters::Unreserved);
}

constexpr double kTimeout = 20;

}  // namespace

LinkShortenerConfiguration& LinkShortenerConfiguration::shared()
{
    if (!configuration()) configuration() = std::make_unique<LinkShortenerConfiguration>();
    return *configuration();
}

void LinkShortenerConfiguration::resetShared() { configuration().reset(); }

// The delegate lives here so that an answer arriving after the client is
// gone finds nobody to tell.
struct LinkShortener::State {
    LinkShortenerDelegate delegate;
};

LinkShortener::LinkShortener(LinkShortenerDelegate delegate)
    : state_(std::make_shared<State>(State{std::move(delegate)}))
{
    auto settings = net::URLSessionConfiguration::defaultConfiguration();
    settings.timeoutIntervalForRequest = kTimeout;
    session_ = net::URLSession::create(settings);
}

LinkShortener::~LinkShortener() { session_->invalidateAndCancel(); }

void LinkShortener::shortenURL(const std::string& longURL)
{
    const auto& account = LinkShortenerConfiguration::shared();
    net::URLRequest request(account.serviceURL + "?login=" + queryValue(account.login) +
                            "&apiKey=" + queryValue(account.apiKey) + "&longUrl=" + queryValue(longURL) +
                            "&format=json");
    request.setValue("application/json", "Accept");
    std::weak_ptr<State> weak = state_;
    auto task = session_->dataTask(request, [weak, longURL](const std::vector<std::uint8_t>& body,
                                                            const std::optional<net::URLResponse>& response,
                                                            const std::optional<foundation::Error>& error) {
        auto state = weak.lock();
        if (!state) return;
        const auto fail = [&](long code, const std::string& text) {
            if (state->delegate.didFail) state->delegate.didFail(longURL, code, text);
        };
        if (error) return fail(0, error->localizedDescription());
        const long httpStatus = response ? response->statusCode : 0;
        const auto answer = foundation::parseJson(std::string(body.begin(), body.end()));
        if (!answer || !answer.value->isDictionary()) return fail(httpStatus, "the answer is not JSON");
        const auto& fields = answer.value->asDictionary();
        const auto status = fields.find("status_code");
        const auto statusText = fields.find("status_txt");
        const long code = status != fields.end() && status->second.isInteger() ? status->second.asInteger() : httpStatus;
        const std::string text =
            statusText != fields.end() && statusText->second.isString() ? statusText->second.asString() : "";
        const auto data = fields.find("data");
        if (code == 200 && data != fields.end() && data->second.isDictionary()) {
            const auto& shortened = data->second.asDictionary();
            if (auto url = shortened.find("url"); url != shortened.end() && url->second.isString() &&
                                                  !url->second.asString().empty()) {
                if (state->delegate.didShorten) state->delegate.didShorten(longURL, url->second.asString());
                return;
            }
        }
        fail(code, text);
    });
    task->resume();
}

}  // namespace social
