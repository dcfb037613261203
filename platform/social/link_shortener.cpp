/*
 * Turns a long URL into a GET request, and its reply into a call of didShorten or didFail. The
 * shared account is read at each request, so a changed login applies from the next one on. The
 * reply holds the client's state only weakly, which ties the delegate calls to the client's life.
 */
#include "platform/social/link_shortener.h"

#include "platform/foundation/percent_encoding.h"
#include "platform/social/shortener_answer.h"

namespace social {

namespace {

std::unique_ptr<LinkShortenerConfiguration>& configuration()
{
    static std::unique_ptr<LinkShortenerConfiguration> instance;
    return instance;
}

// Escapes the characters that would end or split a query value: "a&b" is sent as "a%26b", so a
// long URL with a query of its own stays one parameter.
std::string queryValue(const std::string& text)
{
    return foundation::percentEncode(text, foundation::AllowedCharacters::Unreserved);
}

constexpr double kTimeout = 20;

}  // namespace

// Made with empty fields on first use. The reference holds until resetShared(), after which the
// next call makes a new object.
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
        // The lock keeps the delegate alive until this callback returns, even when a handler lets
        // go of the client.
        auto state = weak.lock();
        if (!state) return;
        const auto fail = [&](long code, const std::string& text) {
            if (state->delegate.didFail) state->delegate.didFail(longURL, code, text);
        };
        if (error) return fail(0, error->localizedDescription());
        // Without a response the status passed on is 0, which stays the failure's code unless the
        // body names its own.
        const auto answer = ShortenerAnswer::read(
            std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), response ? response->statusCode : 0);
        if (!answer.shortURL) return fail(answer.statusCode, answer.statusText);
        if (state->delegate.didShorten) state->delegate.didShorten(longURL, *answer.shortURL);
    });
    task->resume();
}

}  // namespace social
