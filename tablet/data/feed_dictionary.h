#pragma once

#include <memory>
#include <string>

#include "lmcode/source/dictionary.h"

namespace OVL::Data {

// The tablet feed dictionary's answer: whether the application must be
// updated, and feed name → feed address.
struct FeedDictionary {
    bool forceAppUpdate = false;
    std::unique_ptr<lm::Dictionary> feedMap;
};

// Reads the text; false (nothing changed) when it is no feed dictionary.
bool readFeedDictionary(const std::string& text, FeedDictionary& dictionary);

}  // namespace OVL::Data
