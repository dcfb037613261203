#pragma once

namespace ovl {

// Registers the show page "OVLShowInfoViewController" and the gallery
// "OVLGalleryViewController" in the phone storyboard, with the page's modal
// segue "showOVLGalleryViewController_show", replacing the stand-in page.
void registerOVLShowPageScenes();

}  // namespace ovl
