#pragma once

#include <functional>
#include <memory>

namespace ovl {

inline constexpr const char* kGVNFireBlockAfterDelayKind = "gvn_fireBlockAfterDelay";

// Runs the block once after the delay (seconds) on the main run loop, never
// inside the call, also with a delay of 0. The object is held until then; its
// pending blocks are cancelled with RunLoop::cancelPerforms(object, kind).
void gvn_performBlockAfterDelay(const std::shared_ptr<const void>& object, std::function<void()> block,
                                double delay);

void gvn_fireBlockAfterDelay(const std::function<void()>& block);

}  // namespace ovl
