#pragma once

#include <optional>
#include <string>

namespace social {

// The social networks a posting sheet can post to.
enum class ServiceType { Facebook, Twitter };

// "Facebook" or "Twitter".
const char* serviceTypeName(ServiceType service);

// How a posting sheet ended: Done once the post is written.
enum class ComposeResult { Cancelled = 0, Done = 1 };

// The desktop holds none of the platform's social accounts, so this stands
// in for them: whether an account of each network is signed in, where
// posts go (one JSON file each), and the accept/reject switch of tests and
// demos, which finishes a sheet as soon as it has appeared.
struct SocialSettings {
    bool facebookAccount = true;
    bool twitterAccount = true;
    std::string outboxDirectory;  // empty: "Posts" in the application-support directory
    std::optional<ComposeResult> scriptedResult;

    static SocialSettings& shared();
    static void resetShared();
    std::string outbox() const;
    bool hasAccount(ServiceType service) const;
};

}  // namespace social
