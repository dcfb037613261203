/*
 * Gives every load a fresh number from a counter and lets its answer act only while that number is
 * still the newest, so a view that has moved on to another address can't receive an older picture.
 * The callbacks hold the view and the counter weakly, so a request under way keeps neither alive.
 */
#include "phone/browse/image_view_loading.h"

#include "services/data/image_cache_seeder.h"
#include "platform/ui/view_animation.h"

namespace ovl {

void OVLImageViewLoading::load(const std::shared_ptr<ui::ImageView>& view, const std::optional<foundation::Url>& url,
                               const ui::ImageRef& placeholder, Failed failed)
{
    const std::uint64_t generation = ++*generation_;
    view->setImage(placeholder);
    const std::string address = url ? url->absoluteString() : "";
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) {
        if (failed)
            failed(foundation::Error::withDescription("OVLImageViewLoading", 1,
                                                      "The picture's address is not an http or https address."),
                   address);
        return;
    }
    std::weak_ptr<ui::ImageView> weak = view;
    std::weak_ptr<std::uint64_t> current = generation_;
    // Stays true while the enqueue call runs, so a picture delivered inside that call is set at
    // once, and one that comes later fades in.
    auto loading = std::make_shared<bool>(true);
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
        *url, OVLImageCacheSeeder::kDefaultTimeoutInterval,
        [weak, current, generation, loading](const net::ImageRef& picture) {
            auto shown = weak.lock();
            auto latest = current.lock();
            // After two loads on a new object the first holds 1 and the counter reads 2, so the
            // first picture is dropped here.
            if (!shown || !latest || *latest != generation || !picture) return;
            auto image = ui::Image::fromData(picture->data());
            if (!image) return;
            if (*loading) {
                shown->setImage(image);
                return;
            }
            ui::ViewAnimation::transition(shown, kCrossDissolve, ui::ViewTransition::CrossDissolve,
                                          [shown, image] { shown->setImage(image); });
        },
        [current, generation, failed, address](const foundation::Error& error) {
            auto latest = current.lock();
            if (!latest || *latest != generation) return;
            if (failed) failed(error, address);
        });
    *loading = false;
}

}  // namespace ovl
