/*
 * Gives the storyboard one factory for the show page and one for its gallery; the page's factory
 * also adds the segue that leads to the gallery.
 */
#include "phone/browse/show_page_scenes.h"

#include "phone/browse/gallery_view_controller.h"
#include "phone/browse/show_info_view_controller.h"
#include "phone/shell/storyboard_iphone.h"

namespace ovl {

void registerOVLShowPageScenes()
{
    registerOVLStoryboardIPhoneScene(kOVLShowInfoViewControllerScene, [](ui::Storyboard& board) -> ui::ViewControllerRef {
        // The factory can run again on the same board, so the segue is added only when the lookup
        // finds none.
        if (!board.segue(kOVLShowInfoViewControllerScene, kShowOVLGalleryViewControllerShowSegue))
            board.addModalSegue(kOVLShowInfoViewControllerScene, kShowOVLGalleryViewControllerShowSegue,
                                kOVLGalleryViewControllerScene);
        return std::make_shared<OVLShowInfoViewController>();
    });
    registerOVLStoryboardIPhoneScene(kOVLGalleryViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
        auto gallery = std::make_shared<OVLGalleryViewController>();
        gallery->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
        return gallery;
    });
}

}  // namespace ovl
