#pragma once

#include <functional>
#include <memory>

namespace ui {

// Waits for the animations added to layers while a transaction was open.
class TransactionGroup {
public:
    explicit TransactionGroup(std::function<void(bool finished)> completion) : completion_(std::move(completion)) {}
    void animationAdded() { ++pending_; }
    // An animation ended; finished is false when it was removed early.
    void animationEnded(bool finished);
    void committed();

private:
    void runCompletionIfDone();

    std::function<void(bool)> completion_;
    int pending_ = 0;
    bool committed_ = false;
    bool finished_ = true;
    bool ran_ = false;
};

// Groups the animations added between begin() and commit(): the completion
// block runs (on the main run loop, never inside the call) once every one of
// them has ended; at once when none was added. Transactions nest; an
// animation belongs to every open transaction.
class Transaction {
public:
    static void begin();
    static void setCompletionBlock(std::function<void()> completion);
    static void commit();
    // The open groups an animation added now joins (innermost last).
    static void joinOpenTransactions(const std::function<void(const std::shared_ptr<TransactionGroup>&)>& visit);

    // Used by view animations, which want to know whether all finished.
    static void setCompletion(std::function<void(bool finished)> completion);
};

}  // namespace ui
