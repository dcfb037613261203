/*
 * Keeps one settings object for the process, made with its defaults on first use, and answers from
 * it where posts go and which accounts exist.
 */
#include "platform/social/social_settings.h"

#include <filesystem>
#include <memory>

#include "platform/foundation/standard_directories.h"

namespace social {

namespace {

std::unique_ptr<SocialSettings>& settings()
{
    static std::unique_ptr<SocialSettings> instance;
    return instance;
}

}  // namespace

const char* serviceTypeName(ServiceType service) { return service == ServiceType::Facebook ? "Facebook" : "Twitter"; }

SocialSettings& SocialSettings::shared()
{
    if (!settings()) settings() = std::make_unique<SocialSettings>();
    return *settings();
}

// References from shared() end here; the next call starts again from the defaults.
void SocialSettings::resetShared() { settings().reset(); }

// Worked out at each call, so a changed directory applies to the next post. The folder is not
// created here.
std::string SocialSettings::outbox() const
{
    if (!outboxDirectory.empty()) return outboxDirectory;
    return (std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport)) /
            "Posts")
        .string();
}

bool SocialSettings::hasAccount(ServiceType service) const
{
    return service == ServiceType::Facebook ? facebookAccount : twitterAccount;
}

}  // namespace social
