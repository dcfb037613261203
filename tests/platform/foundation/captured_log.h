/*
 * Installs itself as the log's capture handler and gathers the lines as text that can be searched.
 * The destructor removes the handler, which holds `this`, before the members go away.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/log.h"

// Collects the log's lines while it lives.
class CapturedLog {
public:
    CapturedLog()
    {
        foundation::setLogCapture([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            text_ += std::string(line) + "\n";
        });
    }
    ~CapturedLog() { foundation::setLogCapture(nullptr); }
    bool contains(std::string_view fragment) const
    {
        std::lock_guard lock(mutex_);
        return text_.find(fragment) != std::string::npos;
    }

private:
    // Mutable so that the const contains() can lock it.
    mutable std::mutex mutex_;
    std::string text_;
};
