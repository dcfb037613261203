/*
 * Downloads and decodes the player's images through one shared queue, and turns hex numbers into
 * colours. Each call adds an operation; its completion is reached only with a decoded image.
 */
#include "tablet/player/thumbnail_downloads.h"

#include "platform/foundation/log.h"
#include "platform/net/image_request_operation_manager.h"
#include "platform/net/url_error.h"

namespace OVL {

namespace {

// Lives to the end of the process: operations may still deliver at exit.
net::ImageRequestOperationManager& downloads()
{
    // Made on first use and deliberately never deleted, so no destructor runs at exit.
    static net::ImageRequestOperationManager* manager = [] {
        auto* made = new net::ImageRequestOperationManager();
        made->operationQueue().setMaxConcurrentOperationCount(kThumbnailDownloadsAtOnce);
        return made;
    }();
    return *manager;
}

}  // namespace

void downloadImageAsync(const std::string& url, std::function<void(const ui::ImageRef&)> completion)
{
    auto& manager = downloads();
    auto operation = manager.imageRequestOperationWithRequest(
        net::URLRequest(url),
        [url, completion = std::move(completion)](const net::ImageRef& image) {
            // A null image counts as empty data, which takes it into the same failed branch as
            // bytes that can't be decoded.
            const auto& bytes = image ? image->data() : std::vector<std::uint8_t>{};
            ui::ImageRef decoded = ui::Image::fromData(std::vector<unsigned char>(bytes.begin(), bytes.end()));
            if (!decoded) {
                foundation::log(foundation::LogLevel::Warning, "couldn't download '" + url + "'");
                return;
            }
            completion(decoded);
        },
        [url](const foundation::Error& error) {
            // Cancelling is a normal end, for example when the drawer goes away, so it leaves no
            // warning in the log.
            const bool cancelled =
                error.domain() == net::kURLErrorDomain && error.code() == std::int64_t(net::URLErrorCode::Cancelled);
            if (!cancelled) foundation::log(foundation::LogLevel::Warning, "couldn't download '" + url + "'");
        });
    manager.operationQueue().addOperation(operation);
    manager.operationQueue().setSuspended(false);
}

void cancelImageDownloads() { downloads().cancelAllOperations(); }

ui::Color colorFromHex(std::uint32_t rgb)
{
    // 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0.
    return ui::Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
}

}  // namespace OVL
