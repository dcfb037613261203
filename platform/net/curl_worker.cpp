/*
 * Drives HTTP transfers on one thread around a libcurl multi handle. start and cancel only append
 * to a mutex-guarded queue and wake the poll; run takes the queue, applies it, lets libcurl move
 * data through onHeader and onBody, then passes ended or idle transfers to finish. finish takes
 * the transfer out of running_, fills in its result and calls the completion handler. running_ and
 * the easy handles belong to the worker thread until the destructor has joined it, so they need no
 * lock.
 */
#include "platform/net/curl_worker.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Longest wait of the worker between two looks at its command queue and at
// idle time-outs; new commands wake it at once.
constexpr int pollMilliseconds = 50;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

TransferResult::Outcome outcomeFor(CURLcode code)
{
    if (code == CURLE_OK) return TransferResult::Outcome::Completed;
    if (code == CURLE_OPERATION_TIMEDOUT) return TransferResult::Outcome::TimedOut;
    return TransferResult::Outcome::Failed;
}

}  // namespace

// State of one transfer. libcurl holds raw pointers to this object, its error buffer and its
// header list, so it must stay at one address: it travels from queue to map only through its
// unique_ptr.
struct CurlWorker::Transfer {
    TransferId id = 0;
    TransferSpec spec;
    ProgressHandler progress;
    CompletionHandler completion;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::FILE* file = nullptr;
    TransferResult result;
    SteadyClock::time_point lastActivity = SteadyClock::now();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        closeFile();
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    void closeFile()
    {
        if (file) std::fclose(file);
        file = nullptr;
    }

    bool openFile()
    {
        // An open file is kept, since opening again with "wb" would truncate what is already
        // written.
        if (!file) file = std::fopen(spec.bodyFile.c_str(), "wb");
        return file != nullptr;
    }

    // A new response begins (a redirect or an authentication round): what the
    // previous one sent is no longer the transfer's.
    void beginResponse()
    {
        result.responseHeaders.clear();
        result.body.clear();
        result.progress = {};
        if (file) {
            // The flush comes first, so buffered bytes can't reach the file after it is cut to
            // zero. Without the rewind the next body would start at the old position, behind a gap
            // of zero bytes.
            std::fflush(file);
            std::rewind(file);
            std::error_code ignored;
            std::filesystem::resize_file(spec.bodyFile, 0, ignored);
        }
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        transfer.lastActivity = SteadyClock::now();
        std::string_view line(data, length);
        // A status line opens each response. Other lines are split at their first colon, so "Date:
        // Mon 10:15:00" keeps its time whole; the blank closing line has no colon and is dropped.
        // Repeated names stay separate entries in arrival order.
        if (line.starts_with("HTTP/")) {
            transfer.beginResponse();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            transfer.result.responseHeaders.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                                         std::string(trimmed(line.substr(colon + 1))));
        }
        return length;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        transfer.lastActivity = SteadyClock::now();
        if (transfer.spec.bodyFile.empty()) {
            transfer.result.body.insert(transfer.result.body.end(), data, data + length);
        } else if (!transfer.openFile() || std::fwrite(data, 1, length, transfer.file) != length) {
            return 0;  // libcurl ends the transfer with a write error
        }
        curl_off_t expected = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        transfer.result.progress.received += static_cast<std::int64_t>(length);
        transfer.result.progress.expected = expected;
        if (transfer.progress) transfer.progress(transfer.result.progress);
        return length;
    }

    // Builds the easy handle; false only when libcurl gives none. libcurl copies the string
    // options, but the callbacks, error buffer and header list need this object alive as long as
    // the handle is used.
    bool configure()
    {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method == "GET" ? nullptr : spec.method.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        // Credentials stay with the host that asked for them: libcurl drops
        // them when a redirect leads elsewhere unless told otherwise.
        curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // libcurl takes whole milliseconds: 2.5 s becomes 2500. Zero or less leaves the option
        // unset.
        if (spec.totalTimeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(spec.totalTimeoutSeconds * 1000));
        for (const auto& [name, value] : spec.headers)
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        if (spec.credential) {
            curl_easy_setopt(easy, CURLOPT_USERNAME, spec.credential->user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, spec.credential->password.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH,
                             spec.credential->scheme == TransferCredential::Scheme::Digest ? CURLAUTH_DIGEST
                                                                                           : CURLAUTH_BASIC);
        }
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        return true;
    }
};

namespace {

// Set once the shared worker's destructor has begun; trivially destructible,
// so it can still be read by destructors that run after it.
std::atomic<bool> sharedWorkerEnded{false};

// The destructor body runs before the worker member is destroyed, so the flag is already set while
// the thread is being joined.
struct SharedWorker {
    CurlWorker worker;
    ~SharedWorker() { sharedWorkerEnded = true; }
};

}  // namespace

CurlWorker& CurlWorker::shared()
{
    static SharedWorker shared;
    return shared.worker;
}

void CurlWorker::cancelShared(TransferId id)
{
    if (!sharedWorkerEnded) shared().cancel(id);
}

CurlWorker::CurlWorker()
{
    // The static runs the global set-up once per process, however many workers exist, and before
    // the first multi handle. The thread starts last because run reads multi_ at once.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker()
{
    // The order matters: the wakeup cuts the poll short, and only after the join may this thread
    // touch running_. Easy handles leave the multi handle before clear() frees them, and the multi
    // handle goes last.
    stopping_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    for (auto& [id, transfer] : running_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    running_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

CurlWorker::TransferId CurlWorker::start(TransferSpec spec, ProgressHandler progress, CompletionHandler completion)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->spec = std::move(spec);
    transfer->progress = std::move(progress);
    transfer->completion = std::move(completion);
    // Copied now because the transfer moves into the queue. The worker may pick it up at once, so
    // a handler can run before the caller has the id.
    const TransferId id = transfer->id;
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(Command{Command::Kind::Start, id, std::move(transfer)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void CurlWorker::cancel(TransferId id)
{
    {
        // Sharing the queue with start keeps the order: a cancel issued after start is applied
        // after it, and finds the transfer running or already ended.
        std::lock_guard lock(mutex_);
        commands_.push_back(Command{Command::Kind::Cancel, id, nullptr});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWorker::apply(Command command)
{
    if (command.kind == Command::Kind::Cancel) {
        if (running_.contains(command.id)) finish(command.id, TransferResult::Outcome::Cancelled, CURLE_OK);
        return;
    }
    auto& transfer = command.transfer;
    const TransferId id = transfer->id;
    // This transfer never entered running_, where finish looks, so its completion handler is
    // called directly.
    if (!transfer->configure()) {
        transfer->result.outcome = TransferResult::Outcome::Failed;
        transfer->result.curlCode = CURLE_FAILED_INIT;
        transfer->result.message = curl_easy_strerror(CURLE_FAILED_INIT);
        if (transfer->completion) transfer->completion(std::move(transfer->result));
        return;
    }
    // Restarts the idle clock, so time spent in the queue does not count.
    transfer->lastActivity = SteadyClock::now();
    curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy);
    running_.emplace(id, std::move(transfer));
}

void CurlWorker::finish(TransferId id, TransferResult::Outcome outcome, int curlCode)
{
    auto found = running_.find(id);
    if (found == running_.end()) return;
    // Out of the map but kept alive by this local, as the easy handle and error buffer are still
    // read below.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    running_.erase(found);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);

    TransferResult& result = transfer->result;
    result.outcome = outcome;
    result.curlCode = curlCode;
    // A cancel passes CURLE_OK and so gets no message. libcurl's detailed text, when there is one,
    // wins over the generic one.
    if (curlCode != CURLE_OK)
        result.message = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
    if (char* effective = nullptr; curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        result.effectiveUrl = effective;

    if (!transfer->spec.bodyFile.empty()) {
        // A finished download always leaves its file, also for an empty body;
        // any other end leaves none.
        if (outcome == TransferResult::Outcome::Completed && !transfer->openFile()) {
            result.outcome = TransferResult::Outcome::Failed;
            result.curlCode = CURLE_WRITE_ERROR;
            result.message = "cannot create " + transfer->spec.bodyFile.string();
        }
        transfer->closeFile();
        // Tests result.outcome, not the parameter, because the failed open above may just have
        // changed it.
        if (result.outcome != TransferResult::Outcome::Completed) {
            std::error_code ignored;
            std::filesystem::remove(transfer->spec.bodyFile, ignored);
        }
    }
    if (transfer->completion) transfer->completion(std::move(result));
}

void CurlWorker::enforceIdleTimeouts()
{
    const auto now = SteadyClock::now();
    // Ids are gathered first because finish erases from running_, which would break a loop over
    // it.
    std::vector<TransferId> expired;
    for (const auto& [id, transfer] : running_) {
        const double idle = transfer->spec.idleTimeoutSeconds;
        if (idle > 0 && now - transfer->lastActivity > std::chrono::duration<double>(idle)) expired.push_back(id);
    }
    for (TransferId id : expired) {
        // finish takes its message from this buffer: a limit of 60 gives "no data received for 60
        // s".
        std::snprintf(running_.at(id)->errorBuffer, CURL_ERROR_SIZE, "no data received for %.3g s",
                      running_.at(id)->spec.idleTimeoutSeconds);
        finish(id, TransferResult::Outcome::TimedOut, CURLE_OPERATION_TIMEDOUT);
    }
}

void CurlWorker::run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    while (!stopping_) {
        std::deque<Command> batch;
        {
            std::lock_guard lock(mutex_);
            // Swapped out so the lock is free while commands are applied: a completion handler may
            // call start, which locks the same mutex.
            batch.swap(commands_);
        }
        for (auto& command : batch) apply(std::move(command));

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Read before finish, since removing the easy handle from the multi handle invalidates
            // message.
            const CURLcode code = message->data.result;
            if (transfer) finish(transfer->id, outcomeFor(code), code);
        }
        enforceIdleTimeouts();
        // A wakeup sent before this call still makes it return at once, so a command queued since
        // the swap does not wait out the 50 ms.
        curl_multi_poll(multi, nullptr, 0, pollMilliseconds, nullptr);
    }
}

}  // namespace net
