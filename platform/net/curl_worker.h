#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/curl_transfer.h"

namespace net {

// The one thread that runs every HTTP transfer of the process through a
// libcurl multi handle. Both handlers of a transfer run on that thread: the
// progress handler after each received chunk, the completion handler exactly
// once at the end (also for a cancelled transfer). Callers hand results on to
// the thread they belong to.
class CurlWorker {
public:
    using TransferId = std::uint64_t;

    static CurlWorker& shared();
    // Cancels a transfer of the shared worker; nothing once the shared worker
    // has ended at process exit (a session destroyed by a later static's
    // destructor still cancels its transfers).
    static void cancelShared(TransferId id);

    CurlWorker();
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Thread-safe.
    TransferId start(TransferSpec spec, ProgressHandler progress, CompletionHandler completion);
    // Ends a running transfer as cancelled; unknown or finished ids do nothing.
    void cancel(TransferId id);

    struct Transfer;

private:
    struct Command {
        enum class Kind { Start, Cancel } kind;
        TransferId id = 0;
        std::unique_ptr<Transfer> transfer;
    };

    void run();
    void apply(Command command);
    void finish(TransferId id, TransferResult::Outcome outcome, int curlCode);
    void enforceIdleTimeouts();

    void* multi_ = nullptr;  // CURLM
    std::mutex mutex_;
    std::deque<Command> commands_;
    std::map<TransferId, std::unique_ptr<Transfer>> running_;
    std::atomic<TransferId> nextId_{1};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace net
