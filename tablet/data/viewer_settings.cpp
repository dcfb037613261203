/*
 * Reads and writes the channel finder choices in the settings XML, parsing the file afresh on each
 * call. An unreadable file yields empty choices on reading.
 */
#include "tablet/data/viewer_settings.h"

#include "lmcode/source/xml.h"

namespace OVL::Data {

ViewerSettings readViewerSettings(const std::string& settingsPath)
{
    lm::XMLDocument document;
    if (!document.read(settingsPath)) return {};
    lm::XMLNode finder = document.getRootNode().getChild("channelFinder");
    return {finder.getChild("channel").getInnerString(), finder.getChild("provider").getInnerString()};
}

bool applyViewerSettings(const std::string& settingsPath, const ViewerSettings& settings)
{
    lm::XMLDocument document;
    if (!document.read(settingsPath)) return false;
    lm::XMLNode finder = document.getRootNode().getChild("channelFinder");
    // A settings file without this element gets one, and the loop does the same for its two
    // children, so existing elements are reused rather than doubled.
    if (!finder.isValid()) finder = document.getRootNode().addChild("channelFinder");
    for (const auto& [name, value] : {std::pair{"channel", settings.channel}, {"provider", settings.provider}}) {
        lm::XMLNode element = finder.getChild(name);
        if (!element.isValid()) element = finder.addChild(name);
        element.setInnerString(value);
    }
    return document.write(settingsPath);
}

}  // namespace OVL::Data
