/*
 * Runs a completion once a group of animations has both been committed and drained. begin() pushes
 * a group and a completion slot on two parallel stacks, which must grow and shrink together;
 * commit() pops both, and the group lives on through whoever still reports animation ends to it.
 * The stacks have no lock.
 */
#include "platform/ui/transaction.h"

#include <vector>

#include "platform/foundation/main_queue.h"

namespace ui {
namespace {

struct OpenTransaction {
    std::shared_ptr<TransactionGroup> group;
};

std::vector<OpenTransaction>& openTransactions()
{
    static std::vector<OpenTransaction> stack;
    return stack;
}

// Forwards to the transaction's completion, which may be set after the
// first animations were added.
struct CompletionSlot {
    std::function<void(bool)> completion;
};

std::vector<std::shared_ptr<CompletionSlot>>& slots()
{
    static std::vector<std::shared_ptr<CompletionSlot>> stack;
    return stack;
}

}  // namespace

void TransactionGroup::animationEnded(bool finished)
{
    --pending_;
    // One early removal makes the result false for good, however the remaining animations end.
    finished_ = finished_ && finished;
    runCompletionIfDone();
}

void TransactionGroup::committed()
{
    committed_ = true;
    runCompletionIfDone();
}

void TransactionGroup::runCompletionIfDone()
{
    // Without the committed_ test, an animation that ends while the transaction is still open
    // would run the completion before later ones join.
    if (!committed_ || pending_ > 0 || ran_) return;
    ran_ = true;
    // The callback and result are copied, so the group may be gone when the queue runs this.
    if (completion_) foundation::MainQueue::async([completion = completion_, finished = finished_] { completion(finished); });
}

void Transaction::begin()
{
    auto slot = std::make_shared<CompletionSlot>();
    slots().push_back(slot);
    openTransactions().push_back({std::make_shared<TransactionGroup>([slot](bool finished) {
        if (slot->completion) slot->completion(finished);
    })});
}

void Transaction::setCompletionBlock(std::function<void()> completion)
{
    setCompletion([completion = std::move(completion)](bool) {
        if (completion) completion();
    });
}

void Transaction::setCompletion(std::function<void(bool finished)> completion)
{
    // Only the innermost open transaction is changed; with none open the completion is dropped.
    if (slots().empty()) return;
    slots().back()->completion = std::move(completion);
}

void Transaction::commit()
{
    if (openTransactions().empty()) return;
    auto open = std::move(openTransactions().back());
    openTransactions().pop_back();
    slots().pop_back();
    open.group->committed();
}

void Transaction::joinOpenTransactions(const std::function<void(const std::shared_ptr<TransactionGroup>&)>& visit)
{
    for (auto& open : openTransactions()) visit(open.group);
}

}  // namespace ui
