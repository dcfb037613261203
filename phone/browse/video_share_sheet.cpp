/*
 * Creates the share sheet from a storyboard, fills it through the OVLSharingScreen interface and
 * presents it, giving up with null before anything is shown if a needed piece is absent.
 */
#include "phone/browse/video_share_sheet.h"

#include "phone/browse/sharing_view_controller.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/storyboard_iphone.h"
#include "services/data/data_store.h"
#include "platform/ui/storyboard.h"

namespace ovl {

ui::ViewControllerRef presentVideoShareSheet(ui::NavigationController& navigation, const std::shared_ptr<OVLVideoModel>& video,
                                             const OptionalText& parentPage)
{
    // A null video also yields null, as the texts below dereference it.
    if (!video) return nullptr;
    // Prefers the navigation controller's own storyboard and loads the iPhone one by name if it
    // has none.
    auto board = navigation.storyboard() ? navigation.storyboard() : ui::Storyboard::named(kOVLStoryboardIPhoneName);
    auto controller = board ? board->instantiateViewControllerWithIdentifier(kOVLModalSharingViewControllerIdentifier)
                            : nullptr;
    // The cast gives null both for a missing controller and for one that is not a sharing screen.
    auto* sheet = dynamic_cast<OVLSharingScreen*>(controller.get());
    if (!sheet) return nullptr;
    auto& texts = OVLSharingTextContentHelper::sharedInstance();
    sheet->setTwitterContent(texts.twitterTextContentForVideoSharing(*video));
    sheet->setFacebookContent(texts.facebookTextContentForVideoSharing(*video));
    sheet->setEmailSubject(texts.emailSubjectTextContentForVideoSharing(*video));
    sheet->setEmailContent(texts.emailContentTextContentForVideoSharing(*video));
    const auto url = video->sharingURL();
    sheet->setSharingURL(url ? url->absoluteString() : "");
    auto store = OVLDataStore::sharedDataStore();
    sheet->setTrackingData(OVLAnalyticsUtility::shareVideoDictionaryWithParentPage(
        parentPage, video, store->showModelForVideoModel(*video), store->seriesModelForVideoModel(*video)));
    // Taken before presenting, so the picture shows the screen without the sheet. Another kind of
    // OVLSharingScreen is presented without a snapshot.
    if (auto* modal = dynamic_cast<OVLSharingViewController*>(controller.get()))
        modal->setSnapshotView(navigation.view()->snapshotView());
    controller->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
    controller->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    navigation.presentViewController(controller, true);
    return controller;
}

}  // namespace ovl
