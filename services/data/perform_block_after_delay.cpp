/*
 * Defers a block by queueing a wrapper on the main run loop under the kind that cancellation uses;
 * an empty block is queued as well and does nothing when it fires.
 */
#include "services/data/perform_block_after_delay.h"

#include "platform/foundation/run_loop.h"

namespace ovl {

void gvn_performBlockAfterDelay(const std::shared_ptr<const void>& object, std::function<void()> block,
                                double delay)
{
    foundation::RunLoop::main().perform(object, kGVNFireBlockAfterDelayKind, delay,
                                        [block = std::move(block)] { gvn_fireBlockAfterDelay(block); });
}

void gvn_fireBlockAfterDelay(const std::function<void()>& block)
{
    if (block) block();
}

}  // namespace ovl
