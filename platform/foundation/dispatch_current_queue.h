#pragma once

namespace foundation::detail {

// The queue whose blocks the current thread runs (set by each queue's worker
// threads), for DispatchQueue::isCurrent().
inline thread_local const void* currentQueue = nullptr;

}  // namespace foundation::detail
