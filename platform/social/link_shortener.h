#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/net/url_session.h"

namespace social {

// The account of the link-shortening service every client uses: its
// endpoint, login and API key.
struct LinkShortenerConfiguration {
    std::string serviceURL;
    std::string login;
    std::string apiKey;

    static LinkShortenerConfiguration& shared();
    static void resetShared();
};

// What a shortening tells its owner, on the main queue.
struct LinkShortenerDelegate {
    std::function<void(const std::string& longURL, const std::string& shortURL)> didShorten;
    std::function<void(const std::string& longURL, long statusCode, const std::string& statusText)> didFail;
};

// A client of the link-shortening service: GET <serviceURL>?login=&apiKey=
// &longUrl=&format=json, answered with {"status_code", "status_txt",
// "data": {"url"}}. A transport failure reports status code 0 and the
// error's text; an answer that is no such JSON reports its HTTP status.
class LinkShortener {
public:
    explicit LinkShortener(LinkShortenerDelegate delegate);
    ~LinkShortener();

    void shortenURL(const std::string& longURL);

private:
    struct State;
    std::shared_ptr<State> state_;
    std::shared_ptr<net::URLSession> session_;
};

}  // namespace social
