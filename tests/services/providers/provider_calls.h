#pragma once

#include <gtest/gtest.h>

#include "services/providers/tv_provider_api.h"
#include "tests/platform/foundation/bounded_wait.h"

namespace ovl::provider_testing {

// The identifier the service answers (nothing when it names none), waiting
// on the main loop for the answer.
inline std::optional<std::int64_t> fetchIdentifier()
{
    std::optional<std::int64_t> identifier;
    bool answered = false;
    OVLTVProviderAPI::getAPIIdentifier(
        [&](const OVLTVProviderAPI::Request&, std::optional<std::int64_t> value) {
            identifier = value;
            answered = true;
        },
        nullptr);
    EXPECT_TRUE(bounded::runMainLoopUntil([&] { return answered; }));
    return identifier;
}

}  // namespace ovl::provider_testing
