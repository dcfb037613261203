/*
 * Stores two callbacks at start-up, one that passes on share requests and one that makes finder
 * scenes; neither runs until its page calls it.
 */
#include "app/tablet_connections.h"

#include "tablet/browse/show_page_sharing.h"
#include "tablet/finder/channel_finder_scene.h"
#include "tablet/settings/channel_finder_page.h"
#include "tablet/social/share_controller.h"

namespace ovl {

void connectTabletPieces()
{
    OVL::ShowPage::setShareAction([](const OVL::ShowPage::ShareRequest& request) {
        auto& controller = OVL::Social::ShareController::instance();
        switch (request.option) {
        case 0: controller.shareOnFacebook(request.message, request.link); break;
        case 1: controller.shareOnTwitter(request.message, request.link); break;
        case 2: controller.shareByEmail(request.subject, request.htmlBody, request.link); break;
        default: break;
        }
    });
    // Each call allocates a new scene and keeps no pointer to it, so the caller takes ownership.
    OVL::Settings::ChannelFinder::registerFinderMaker([]() -> OVL::Scene* { return new OVL::ChannelFinder::Scene(); });
}

}  // namespace ovl
