/*
 * Fetches a resource over HTTP into a file or a string through one shared routine, transfer().
 * getFile() and getFileAsString() each give it a sink and a matching write callback, and it
 * configures a fresh libcurl handle, runs it and judges whether the answer is complete. A sink may
 * already hold part of a body when transfer() returns false, so callers must discard it then. The
 * server host is the only state shared between requests, and a mutex guards it.
 */
#include "lmcode/source/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <strings.h>

#include "platform/foundation/atomic_write.h"
#include "lmcode/source/log.h"

namespace lm {

namespace {

// Read and write host only with the mutex held, since transfers on several threads consult it.
struct ServerHost {
    std::mutex mutex;
    std::string host;
};

ServerHost& serverHost()
{
    static ServerHost s;
    return s;
}

void initialiseCurlOnce()
{
    static std::once_flag once;
    // curl_global_init is not thread-safe in every libcurl build, so call_once makes concurrent
    // first transfers wait for a single initialisation.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string hostOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), curl_url_cleanup);
    // libcurl's own parser extracts the host, and a missing scheme is guessed. An address that
    // cannot be parsed gives an empty host, which transfer() treats as not entitled to the login.
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(parts.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
    std::string out = host;
    curl_free(host);
    return out;
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    // fwrite counts items, while libcurl expects bytes. A short write, such as on a full disk,
    // returns fewer bytes than were offered and makes libcurl abort the transfer.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

std::size_t appendToString(char* data, std::size_t size, std::size_t count, void* text)
{
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

// A 200 with a body, or a 206 whose range is the whole resource from its
// first byte ("bytes 0-N/N+1") and arrived complete.
bool isWholeBody(long status, curl_off_t received, const char* contentRange)
{
    if (status == 200) return received > 0;
    if (status != 206 || contentRange == nullptr) return false;
    long long first = -1, last = -1, complete = -1;
    char end = 0;
    // Exactly three conversions are required: an unknown total written as * yields two, and
    // trailing text fills the %c and yields four. "bytes 0-99/100" passes with 100 bytes received,
    // while "bytes 0-99/200" fails because 99 + 1 is not 200.
    if (std::sscanf(contentRange, " bytes %lld-%lld/%lld%c", &first, &last, &complete, &end) != 3) return false;
    return first == 0 && last + 1 == complete && received == complete;
}

}  // namespace

void URL::setServerHost(const std::string& host)
{
    std::lock_guard lock(serverHost().mutex);
    serverHost().host = host;
}

std::string URL::getServerHost()
{
    std::lock_guard lock(serverHost().mutex);
    return serverHost().host;
}

bool URL::transfer(void* sink, Writer write) const
{
    initialiseCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) {
        lm::log("cURL returned: could not start a transfer for %s", url_.c_str());
        return false;
    }
    CURL* curl = handle.get();

    curl_slist* headerList = nullptr;
    for (const std::string& line : headers_) headerList = curl_slist_append(headerList, line.c_str());
    // libcurl keeps the list pointer rather than a copy, so this owner has to live until
    // curl_easy_perform returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(headerList, curl_slist_free_all);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    // Keeps libcurl from using signals for time-outs, which would be unsuitable with transfers on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);

    if (!user_.empty() || !password_.empty()) {
        std::string host = hostOf(url_);
        std::string allowed = getServerHost();
        // While no server host is set, allowed is empty and cannot match the non-empty host, so
        // the login is withheld. The request itself still goes out.
        if (!host.empty() && strcasecmp(host.c_str(), allowed.c_str()) == 0) {
            if (!user_.empty()) curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
            if (!password_.empty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
        } else {
            lm::log("lm::URL: login not sent to %s, which is not the server host", host.c_str());
        }
    }
    // These can override the settings made above, but not the ones made below.
    for (const auto& [option, value] : options_) curl_easy_setopt(curl, CURLoption(option), value);

    char errorText[CURL_ERROR_SIZE + 1] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // The floor of 1 matters because libcurl reads 0 as its default connect time-out, and as no
    // limit for the other two. A timeout_ of 2.5 gives 2500 ms to connect and in total, and a
    // stall limit rounded up to 3 whole seconds.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1.0f, timeout_ * 1000.0f)));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1.0f, std::ceil(timeout_))));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max(1.0f, timeout_ * 1000.0f)));
    // Turns statuses of 400 and above into a failed result, so an error page is not taken for
    // data.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Set after the caller's options, so none of them can widen these: no
    // local file or other protocol is ever read, not even through a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

    CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        lm::log("cURL returned: %s (%s)", errorText[0] ? errorText : curl_easy_strerror(result), url_.c_str());
        return false;
    }
    // A redirect that was not followed carries a page about the move, an
    // answer without content (204, an empty 200) or with part of it has
    // nothing to replace a kept copy with: only the whole body is data.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t received = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_header* range = nullptr;
    // The -1 selects the last request, so after a followed redirect the range comes from the final
    // answer.
    const bool ranged = curl_easy_header(curl, "Content-Range", 0, CURLH_HEADER, -1, &range) == CURLHE_OK;
    if (!isWholeBody(status, received, ranged ? range->value : nullptr)) {
        lm::log("cURL returned: HTTP status %ld with %ld bytes is not the whole data (%s)", status, long(received),
                url_.c_str());
        return false;
    }
    return true;
}

FilePath URL::getFile(const FilePath& savePath) const
{
    if (url_.empty() || !savePath.isSet()) {
        lm::log("lm::URL::getFile error, url or savePath not set for URL:%s FilePath: %s", url_.c_str(),
                savePath.toString().c_str());
        return savePath;
    }
    foundation::AtomicFileWriter file(savePath.toString());
    if (!file.isOpen()) {
        lm::log("URLLoader:: File Open:: %s (%s)", file.error().c_str(), savePath.toString().c_str());
        return savePath;
    }
    // commit() runs only after a complete transfer. The returned path is the same on success and
    // failure, so it tells the caller nothing about the outcome.
    if (transfer(file.stream(), writeToFile) && !file.commit()) {
        lm::log("URLLoader:: File Save:: %s (%s)", file.error().c_str(), savePath.toString().c_str());
    }
    return savePath;
}

std::string URL::getFileAsString() const
{
    if (url_.empty()) {
        lm::log("lm::URL::getFileAsString error, url not set");
        return {};
    }
    std::string body;
    // Drops whatever part of the body arrived before the failure.
    if (!transfer(&body, appendToString)) return {};
    return body;
}

}  // namespace lm
