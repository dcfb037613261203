/*
 * Keeps the settings document in memory and remembers one pending deep link. Until readSettings
 * has run, the getters give empty text and the writing calls do nothing.
 */
#include "lmcode/source/file_path.h"
#include "tablet/data/store.h"

namespace OVL::Data {

void Store::readSettings()
{
    settings_ = std::make_unique<lm::XMLDocument>();
    settings_->read((documents_.empty() ? lm::getDocumentsDirectory() : documents_) + settingsPath);
    // Changes the document in memory only; the file gets it with the next saveSettings.
    settings_->getRootNode().getChild("isFirstLaunch").setInnerString("0");
}

void Store::saveSettings()
{
    if (settings_) settings_->write((documents_.empty() ? lm::getDocumentsDirectory() : documents_) + settingsPath);
}

std::string Store::settingValue(const std::string& element) const
{
    return settings_ ? settings_->getRootNode().getChild(element).getInnerString() : std::string();
}

std::string Store::channelFinderChannel() const
{
    return settings_ ? settings_->getRootNode().getChild("channelFinder").getChild("channel").getInnerString() : "";
}

std::string Store::channelFinderProvider() const
{
    return settings_ ? settings_->getRootNode().getChild("channelFinder").getChild("provider").getInnerString() : "";
}

void Store::setChannelFinder(const std::string& provider, const std::string& channel)
{
    if (!settings_) return;
    lm::XMLNode finder = settings_->getRootNode().getChild("channelFinder");
    finder.getChild("channel").setInnerString(channel);
    finder.getChild("provider").setInnerString(provider);
    // Writes the whole document, so the isFirstLaunch value goes out with it.
    saveSettings();
}

void Store::setPendingDeepLink(std::int32_t type, std::int32_t id, const std::string& source)
{
    setPendingDeepLink(type, id, "", source);
}

void Store::setPendingDeepLink(std::int32_t type, std::int32_t id, const std::string& collection, const std::string& source)
{
    // A link set before the last one was taken replaces it.
    pending_ = {type, id, collection, source};
    pendingFlag_ = true;
}

PendingDeepLink Store::pendingDeepLink() const
{
    return pending_;
}

bool Store::takePendingDeepLink()
{
    bool waiting = pendingFlag_;
    // Only the flag is cleared: pendingDeepLink still returns the link afterwards, while a second
    // take gives false until another link is set.
    pendingFlag_ = false;
    return waiting;
}

}  // namespace OVL::Data
