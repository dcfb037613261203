/*
 * Serves the channel over HTTP on a loopback address and lets a test change, delay or spoil the
 * answers while it runs. Binding comes first: it fixes the port, and only then can the catalogue
 * and the state built on the base URL exist; running then blocks until another thread stops the
 * server. A request is either a control command or is logged, put through a matching fault and the
 * credential check, and then routed by path to feeds, airings, galleries, pictures or videos.
 * Worker threads share the credentials, the request log and the replaced answers under one mutex.
 */
#include "tools/channel-service/channel_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "tools/channel-service/channel_state.h"
#include "tools/channel-service/http_server.h"
#include "tools/channel-service/link_shortener_route.h"
#include "tools/channel-service/picture_drawer.h"
#include "tools/channel-service/service_paths.h"
#include "tools/channel-service/provider_lookup_route.h"
#include "tools/channel-service/tablet_routes.h"
#include "tools/channel-service/video_file_answer.h"

namespace channel_service {

namespace {

// Built while the program loads, before the server's threads, which would otherwise race on the
// locale's narrowing table compiling patterns at once.
const std::regex dimensionForm("[1-9][0-9]{0,3}x[1-9][0-9]{0,3}");
// Group 1 is the picture's name without its size, groups 2 and 3 are width and height.
// "/images/show/red-planet_7_640x360.jpg" gives "show/red-planet_7", "640" and "360". The sizes
// may be 0 or have leading zeros here, so picture() checks the range itself.
const std::regex pictureForm("/images/([a-z]+/[a-z0-9-]+_[a-z]*[0-9]+)_([0-9]{1,4})x([0-9]{1,4})\\.jpg");

using foundation::Value;

constexpr const char* kJsonType = "application/json; charset=utf-8";
// The request log keeps the newest requests of a long run.
constexpr std::size_t kRequestLogLimit = 20000;

bool isLoopback(const std::string& address)
{
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1 && (ntohl(parsed.s_addr) >> 24) == 127;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Closes the connection of a request without an answer. httplib does not hand
// the socket to handlers, so it is found among the process's descriptors by
// its two endpoints.
void dropConnection(int localPort, int remotePort)
{
    // This listing exists on Linux only. If it can't be opened, the connection is left alone and
    // the caller's status 500 goes out instead.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        // The entries "." and ".." convert to 0, so the next test skips them together with the
        // standard streams.
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2) continue;
        sockaddr_in local{}, remote{};
        socklen_t localLength = sizeof local, remoteLength = sizeof remote;
        // Fails for descriptors that are not sockets, such as files and this directory itself; the
        // family test then leaves out Unix and IPv6 sockets, whose addresses would be misread as
        // sockaddr_in.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 || local.sin_family != AF_INET)
            continue;
        // The listening socket has the same local port but no peer, so it fails here and is never
        // shut down.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteLength) != 0) continue;
        // Many connections share the local port, so the remote port picks the right one. A client
        // socket in this same process has the two ports the other way round and does not match.
        // The socket is shut down but not closed: httplib still owns the descriptor, and closing
        // it here could let a new connection take the same number before httplib closes it again.
        if (ntohs(local.sin_port) == localPort && ntohs(remote.sin_port) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

// One entry of the request log, copied out of the request because httplib's object does not
// outlive the answer.
struct RequestRecord {
    std::string method;
    std::string path;
    std::string query;
    // True for an Authorization header of any scheme, even when no user name could be read from
    // it.
    bool authorization = false;
    // Empty without readable Basic credentials.
    std::string user;
    std::string accept;
};

// Takes the query from the raw target, so percent escapes and parameter order stay as the client
// sent them: "/a?x=1&y=2" gives "x=1&y=2". No question mark gives an empty text.
std::string queryOf(const httplib::Request& req)
{
    const auto mark = req.target.find('?');
    return mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
}

// A missing, malformed or zero parameter all give nullopt, so callers can't tell them apart and
// report one error for them.
std::optional<int> positiveParam(const httplib::Request& req, const char* name)
{
    if (!req.has_param(name)) return std::nullopt;
    const std::string text = req.get_param_value(name);
    // Nine digits reach at most 999999999, which fits an int, so stoi can't throw. Signs and
    // spaces are refused, while leading zeros pass: "007" is 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int value = std::stoi(text);
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

void answerJson(httplib::Response& res, int status, const Value& body)
{
    res.status = status;
    res.set_content(foundation::writeJson(body), kJsonType);
}

// Errors have one shape, an object with the single key "error", so a client or test can read the
// reason whatever the status.
void answerError(httplib::Response& res, int status, const std::string& message)
{
    answerJson(res, status, Value::dictionary({{"error", message}}));
}

}  // namespace

// More than the connections a client opens at once for a full synchronisation.
constexpr std::size_t kWorkerThreads = 64;

// Keeps httplib and the other members out of the public header. Handlers run on several workers at
// once, so a member that changes after bind() needs mutex_ or locking of its own.
class ChannelServer::Impl {
public:
    // options_ is declared before videos_ and so is initialised first; the video directory must be
    // read from options_, because the parameter has been moved from by then.
    explicit Impl(ServerOptions options)
        : options_(std::move(options)),
          videos_(options_.videoDirectory.empty() ? VideoLibrary::defaultDirectory() : options_.videoDirectory)
    {
        // Rules given at the start go into the same table that the setFault command fills later.
        for (const auto& rule : options_.faults) faults_.set(rule);
        // One handler takes every path, so logging, faults and credentials can't be bypassed by a
        // route of its own. POST is registered for the control commands; handle() answers 405 to
        // it elsewhere.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // An idle keep-alive connection holds a worker until it times out, and
        // stopping waits for every worker: keep that wait short.
        server_.set_keep_alive_timeout(1);
        // Every connection holds a worker while it stays open, and a client
        // opens one per parallel download: with fewer workers than that, a
        // request waits for an idle connection to time out first.
        server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
        // The port is this service's alone: without SO_REUSEPORT a second
        // service (or a stale one) cannot share it and answer in its place.
        server_.set_socket_options([](int socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
    }

    // Must succeed before run(), since the handlers use state_ without testing it. Returns the
    // actual port, which matters when the options ask for port 0.
    int bind()
    {
        if (!isLoopback(options_.bindAddress))
            throw std::runtime_error("the service listens on loopback addresses only, not " + options_.bindAddress);
        int port = options_.port;
        if (port == 0) {
            // Port 0 lets the system choose a free port; a negative result means that none could
            // be bound.
            port = server_.bind_to_any_port(options_.bindAddress);
            if (port < 0) throw std::runtime_error("cannot bind " + options_.bindAddress);
        } else if (!server_.bind_to_port(options_.bindAddress, port)) {
            throw std::runtime_error("cannot bind " + options_.bindAddress + ":" + std::to_string(port) +
                                     ": the port is taken or not available");
        }
        port_ = port;
        // Uses the bound port and not the requested one, as the state receives this address and
        // port 0 would lead nowhere.
        baseURL_ = "http://" + options_.bindAddress + ":" + std::to_string(port);
        Catalogue catalogue = generateCatalogue(options_.catalogue);
        // Has to come before the next line, which moves the catalogue away.
        videos_.setCatalogue(catalogue);
        state_ = std::make_unique<ChannelState>(std::move(catalogue), baseURL_, options_.minimumVersion);
        return port;
    }

    const std::string& baseURL() const { return baseURL_; }
    void run() { server_.listen_after_bind(); }
    // Called from another thread, as run() is still blocking. The fault table is closed first
    // because a worker may be sitting in waitWhileHeld, and stopping waits for the workers.
    void stop()
    {
        faults_.close();
        server_.stop();
    }

private:
    // The order of the steps decides what a test sees: log, hold, delay, drop, credentials,
    // redirect, fault status, method, and then the real answer. A request without valid
    // credentials therefore gets 401 even when a redirect or another status is set for its path.
    void handle(const httplib::Request& req, httplib::Response& res)
    {
        if (options_.verbose) {
            const std::string query = providerQueryForLog(req.path, queryOf(req));
            std::cerr << req.method << " " << req.path << (query.empty() ? "" : "?" + query) << std::endl;
        }
        // Control requests leave before the log and the faults, so a held or failing path can't
        // block the command that releases it.
        if (req.path == kControlPath || startsWith(req.path, "/_control/")) return control(req, res);
        // Logged before any fault applies, so dropped and held requests appear too.
        record(req);

        // Taken once and kept for the whole request, so a change to the table during a wait
        // doesn't alter the later steps.
        std::optional<FaultRule> fault = faults_.take(req.path);
        if (fault) faults_.waitWhileHeld(*fault);
        if (fault && fault->delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMilliseconds));
        if (fault && fault->drop) {
            // The client sees the connection end; the status set next only gives httplib a
            // finished response to work with.
            dropConnection(port_, req.remote_port);
            res.status = 500;
            return;
        }
        if (needsCredentials(req.path) && !authorized(req)) return challenge(res);
        if (fault && !fault->redirectTo.empty()) {
            res.status = 302;
            // redirectTo is a prefix put before the full target, query included. The target begins
            // with a slash, so a prefix P and "/feeds/a?x=1" give "P/feeds/a?x=1".
            res.set_header("Location", fault->redirectTo + req.target);
            res.set_content("", "text/plain");
            return;
        }
        // 0 means that the rule sets no status. 401 goes through challenge() so that it carries
        // the same header as a real refusal.
        if (fault && fault->status != 0) {
            if (fault->status == 401) return challenge(res);
            return answerError(res, fault->status, "fault switch: status " + std::to_string(fault->status));
        }
        if (req.method != "GET") return answerError(res, 405, "only GET is served here");
        serve(req, res);
        // Only successful answers are damaged; an error keeps its readable message.
        if (fault && fault->body != FaultRule::Body::Intact && res.status == 200) damageBody(res, fault->body);
    }

    void serve(const httplib::Request& req, httplib::Response& res)
    {
        // The application joins the endpoint bases and their queries with a
        // slash ("/ov/api/assets/images/?showId=1"): one trailing slash names
        // the same resource.
        std::string path = req.path;
        // The root path "/" is kept, as removing its slash would leave an empty path.
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        res.status = 200;
        {
            // Replaced answers win over every route below. The lock covers just this lookup, so
            // drawing a picture or reading a feed doesn't hold up other requests. The key is
            // compared after the trailing slash is gone.
            std::lock_guard lock(mutex_);
            if (auto it = responseOverrides_.find(path); it != responseOverrides_.end())
                return res.set_content(it->second, kJsonType);
        }
        // These two return true once they have filled the response, which ends the routing.
        if (answerTabletRequest(*state_, pictures_, req, path, res)) return;
        if (answerProviderLookupRequest(req, res)) return;
        if (path == kPhoneDictionaryPath || path == kTabletIdiomDictionaryPath) {
            // Built for each request with the wrong-checksum paths of that moment, so a fault set
            // or cleared shows at the next fetch.
            res.set_content(state_->dictionary(faults_.wrongChecksumPaths()), kJsonType);
        } else if (startsWith(path, kFeedDirectoryPath)) {
            if (auto feed = state_->feedAtPath(path))
                res.set_content(feed->body, kJsonType);
            else
                answerError(res, 404, "no feed at " + path);
        } else if (path == kAiringsPath) {
            airings(req, res);
        } else if (path == kGalleryPath) {
            gallery(req, res);
        } else if (path == kLinkShortenerPath) {
            answerShortenRequest(req, res);
        } else if (startsWith(path, kImageDirectoryPath)) {
            picture(path, res);
        } else if (startsWith(path, kVideoDirectoryPath)) {
            serveVideoFile(videos_, path, res);
        } else {
            answerError(res, 404, "nothing at " + path);
        }
    }

    void airings(const httplib::Request& req, httplib::Response& res)
    {
        if (req.get_param_value("isEnabled") != "true") return answerError(res, 400, "isEnabled must be true");
        const auto count = positiveParam(req, "numOfAirings");
        const auto showId = positiveParam(req, "showId");
        const auto seriesId = positiveParam(req, "seriesId");
        if (!count || *count > 50) return answerError(res, 400, "numOfAirings must be 1 to 50");
        // Equal means both or neither was given. A malformed value counts as absent:
        // "showId=abc&seriesId=5" passes as a request for series 5.
        if (showId.has_value() == seriesId.has_value())
            return answerError(res, 400, "give exactly one of showId and seriesId, a positive number");
        const foundation::Date now = foundation::Date::now();
        // 0 stands for the id that was not given, as it does in the catalogue's records.
        answerJson(res, 200, state_->nextAirings(showId.value_or(0), seriesId.value_or(0), *count, now));
    }

    void gallery(const httplib::Request& req, httplib::Response& res)
    {
        const std::string dimension = req.get_param_value("dimension");
        const auto showId = positiveParam(req, "showId");
        if (req.get_param_value("likeType") != "gal") return answerError(res, 400, "likeType must be gal");
        if (!std::regex_match(dimension, dimensionForm)) return answerError(res, 400, "dimension must be WIDTHxHEIGHT");
        if (!showId) return answerError(res, 400, "showId must be a positive number");
        if (auto answer = state_->gallery(*showId, dimension))
            answerJson(res, 200, *answer);
        else
            answerError(res, 404, "no show " + std::to_string(*showId));
    }

    void picture(const std::string& path, httplib::Response& res)
    {
        std::smatch match;
        if (!std::regex_match(path, match, pictureForm)) return answerError(res, 404, "no picture at " + path);
        // The pattern allows four digits at most, so neither conversion can overflow.
        const int width = std::stoi(match[2]), height = std::stoi(match[3]);
        const auto subject = state_->picture(match[1]);
        if (!subject) return answerError(res, 404, "no picture at " + path);
        // Catches a side of 0, which the pattern lets through, and keeps the drawer within its
        // limit.
        if (width < 1 || height < 1 || width > PictureDrawer::kMaximumSide || height > PictureDrawer::kMaximumSide)
            return answerError(res, 404, "picture sizes run from 1 to " + std::to_string(PictureDrawer::kMaximumSide));
        res.set_content(pictures_.jpeg(path, *subject, width, height), "image/jpeg");
    }

    static void damageBody(httplib::Response& res, FaultRule::Body body)
    {
        // Shared because the provider below is called after this function has returned, when a
        // local string would be gone.
        auto full = std::make_shared<std::string>(std::move(res.body));
        res.body.clear();
        const std::size_t half = full->size() / 2;
        const std::string type = res.get_header_value("Content-Type");
        // A cut body is a complete HTTP answer whose length matches the half that is sent, so the
        // client notices only when it parses the content or checks it. The other kind fails in
        // transport.
        if (body == FaultRule::Body::Cut) {
            res.set_content(full->substr(0, half), type);
            return;
        }
        // Promise every byte, send half of them, then give up on the connection.
        res.set_content_provider(full->size(), type, [full, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // For 1000 bytes, half is 500: the calls send bytes 0 to 499 in pieces of at most the
            // requested length, and the call at offset 500 returns false, which makes httplib end
            // the connection short of the promised length.
            if (offset >= half) return false;
            sink.write(full->data() + offset, std::min(length, half - offset));
            return true;
        });
    }

    // Paths outside these two prefixes, such as "/images/", are answered without credentials.
    static bool needsCredentials(const std::string& path)
    {
        return startsWith(path, "/feeds/") || startsWith(path, "/ov/api/");
    }

    bool authorized(const httplib::Request& req) const
    {
        const auto credentials = configuredCredentials();
        // An empty user name turns the check off.
        if (credentials.first.empty()) return true;
        const auto presented = presentedCredentials(req);
        // Compares the joined text, so a colon inside the password needs no special treatment.
        return presented && *presented == credentials.first + ":" + credentials.second;
    }

    static std::optional<std::string> presentedCredentials(const httplib::Request& req)
    {
        const std::string header = req.get_header_value("Authorization");
        if (!startsWith(header, "Basic ")) return std::nullopt;
        // Skips the six characters of "Basic " and decodes the rest; text that is not base64
        // counts as no credentials.
        const auto decoded = foundation::base64Decode(std::string_view(header).substr(6));
        if (!decoded) return std::nullopt;
        return std::string(decoded->begin(), decoded->end());
    }

    static void challenge(httplib::Response& res)
    {
        res.set_header("WWW-Authenticate", "Basic realm=\"Orvandelyte Feeds\"");
        answerError(res, 401, "credentials required");
    }

    // Returns copies made under one lock, so a setCredentials command in between can't pair an old
    // user with a new password.
    std::pair<std::string, std::string> configuredCredentials() const
    {
        std::lock_guard lock(mutex_);
        return {options_.user, options_.password};
    }

    void record(const httplib::Request& req)
    {
        RequestRecord r{req.method, req.path, providerQueryForLog(req.path, queryOf(req)), req.has_header("Authorization"), {},
                        req.get_header_value("Accept")};
        // Keeps the part before the first colon, so the password of a "user:password" pair stays
        // out of the log.
        if (auto presented = presentedCredentials(req)) r.user = presented->substr(0, presented->find(':'));
        std::lock_guard lock(mutex_);
        // At 20000 entries the oldest 10000 go at once. Erasing from the front of a vector moves
        // the rest, so this costs one move per 10000 requests and not one for each.
        if (requests_.size() >= kRequestLogLimit) requests_.erase(requests_.begin(), requests_.begin() + kRequestLogLimit / 2);
        requests_.push_back(std::move(r));
    }

    // The control endpoint (its own requests are not logged): GET /_control/requests, GET /_control/faults,
    // GET /_control/held, POST /_control with one command object or an array of them.
    void control(const httplib::Request& req, httplib::Response& res)
    {
        if (!isLoopback(req.remote_addr)) return answerError(res, 403, "control is for loopback clients only");
        if (req.method == "GET" && req.path == "/_control/requests") {
            foundation::Array list;
            std::lock_guard lock(mutex_);
            for (const auto& r : requests_)
                list.push_back(Value::dictionary({{"method", r.method},
                                                  {"path", r.path},
                                                  {"query", r.query},
                                                  {"authorization", r.authorization},
                                                  {"user", r.user},
                                                  {"accept", r.accept}}));
            return answerJson(res, 200, Value::dictionary({{"requests", std::move(list)}}));
        }
        if (req.method == "GET" && req.path == "/_control/faults") {
            foundation::Array list;
            for (const auto& rule : faults_.rules()) list.push_back(faultRuleToJson(rule));
            return answerJson(res, 200, Value::dictionary({{"faults", std::move(list)}}));
        }
        if (req.method == "GET" && req.path == "/_control/held") {
            foundation::Dictionary held;
            for (const auto& [path, count] : faults_.held()) held.emplace(path, count);
            return answerJson(res, 200, Value::dictionary({{"held", Value(std::move(held))}}));
        }
        if (req.method != "POST" || req.path != kControlPath) return answerError(res, 404, "unknown control request");
        const auto parsed = foundation::parseJson(req.body);
        if (!parsed) return answerError(res, 400, "control body is not JSON: " + parsed.error);
        // A single command is wrapped in an array so that both forms take the same path.
        foundation::Array commands =
            parsed.value->isArray() ? parsed.value->asArray() : foundation::Array{*parsed.value};
        for (const auto& command : commands) {
            std::string error;
            // Commands run in order and stop at the first failure; those before it stay in effect.
            if (!apply(command, error)) return answerError(res, 400, error);
        }
        answerJson(res, 200, Value::dictionary({{"ok", true}}));
    }

    // Returns false with error filled in when the command is refused. The state, the fault table
    // and the mutex are used here while other workers answer requests.
    bool apply(const Value& command, std::string& error)
    {
        const std::string* action = command["action"].getString();
        if (!action) {
            error = "a command is an object with an \"action\"";
            return false;
        }
        // A missing key and a value that is not a text both give nullopt.
        auto text = [&](const char* key) -> std::optional<std::string> {
            if (const auto* s = command[key].getString()) return *s;
            return std::nullopt;
        };
        auto videoId = [&]() -> std::optional<int> {
            if (!command["id"].isInteger()) return std::nullopt;
            return static_cast<int>(command["id"].asInteger());
        };
        // Passes found through and sets the message only on failure, so a lookup and its error fit
        // in one return.
        auto known = [&](bool found, const std::string& what) {
            if (!found) error = "unknown " + what;
            return found;
        };
        if (*action == "setFault") {
            auto rule = faultRuleFromJson(command, error);
            if (!rule) return false;
            faults_.set(std::move(*rule));
            return true;
        }
        if (*action == "clearFaults") {
            faults_.clear(text("path"));
            return true;
        }
        if (*action == "release") {
            faults_.release(text("path"));
            return true;
        }
        if (*action == "setCredentials") {
            std::lock_guard lock(mutex_);
            // A missing user becomes empty, which switches the credential check off; this is how a
            // test opens the feeds again.
            options_.user = text("user").value_or("");
            options_.password = text("password").value_or("");
            return true;
        }
        if (*action == "setMinimumVersion") {
            const auto version = text("version");
            if (!version) return known(false, "version");
            state_->setMinimumVersion(*version);
            return true;
        }
        if (*action == "bumpFeed") return known(state_->bumpFeed(text("feed").value_or("")), "feed");
        if (*action == "setFeedBody") {
            const auto& body = command["body"];
            // Only a text or null may pass, because text() would turn a number into nullopt just
            // like null.
            if (!body.isNull() && !body.isString()) return known(false, "body (a text or null)");
            return known(state_->setFeedBody(text("feed").value_or(""), text("body")), "feed");
        }
        if (*action == "setResponseBody") {
            const auto path = text("path");
            if (!path || path->empty() || (*path)[0] != '/') return known(false, "path");
            if (!command["body"].isNull() && !command["body"].isString()) return known(false, "body (a text or null)");
            std::lock_guard lock(mutex_);
            // A text replaces the answer for the path, an empty one included; null or no body
            // removes the replacement and the normal route answers again.
            if (const auto body = text("body"))
                responseOverrides_[*path] = *body;
            else
                responseOverrides_.erase(*path);
            return true;
        }
        if (*action == "removeVideo") return known(videoId() && state_->removeVideo(*videoId()), "video");
        if (*action == "updateVideo") {
            // Stays nullopt unless the command holds a real boolean, so leaving it out differs
            // from sending false.
            const auto disabled = command["disabled"].isBool() ? std::optional<bool>(command["disabled"].asBool()) : std::nullopt;
            return known(videoId() && state_->updateVideo(*videoId(), disabled, text("title"), text("description")), "video");
        }
        if (*action == "clearRequests") {
            std::lock_guard lock(mutex_);
            requests_.clear();
            return true;
        }
        error = "unknown action \"" + *action + "\"";
        return false;
    }

    ServerOptions options_;
    HttpServer server_;
    // Set by bind(); handle() needs it to find the connection to drop.
    int port_ = 0;
    std::string baseURL_;
    // Null until bind() has run.
    std::unique_ptr<ChannelState> state_;
    FaultTable faults_;
    PictureDrawer pictures_;
    VideoLibrary videos_;
    mutable std::mutex mutex_;  // credentials, the request log and the replaced answers
    std::vector<RequestRecord> requests_;
    std::map<std::string, std::string> responseOverrides_;  // by path
};

ChannelServer::ChannelServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ChannelServer::~ChannelServer() = default;
int ChannelServer::bind() { return impl_->bind(); }
const std::string& ChannelServer::baseURL() const { return impl_->baseURL(); }
void ChannelServer::run() { impl_->run(); }
void ChannelServer::stop() { impl_->stop(); }

}  // namespace channel_service
