/*
 * Loads an asset's keys asynchronously and reports either the asset or an error. Control goes from
 * main() to loadAsset() on the main queue, then from the asset's completion back to the main queue
 * for checkAsset(), which calls one of the blocks and finishes the operation.
 */
#include "services/playback/asset_loading_operation.h"

#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"

namespace ovl {

const char* const kGVNAVAssetLoadingOperationErrorDomain = "com.orvandelyte.channel.GVNAVAssetLoadingOperation";

GVNAVAssetLoadingOperation::GVNAVAssetLoadingOperation(std::string assetURL, std::vector<std::string> assetKeysToLoad,
                                                       Success success, Failure failure)
    : assetURL_(std::move(assetURL)),
      assetKeysToLoad_(std::move(assetKeysToLoad)),
      success_(std::move(success)),
      failure_(std::move(failure))
{
}

std::vector<std::string> GVNAVAssetLoadingOperation::assetKeysRequiredForPlayback()
{
    return {media::kAssetKeyPlayable, media::kAssetKeyHasProtectedContent};
}

// The cancelled flag is set first, so a load callback set off by stopping the asset already sees
// it. An operation that has not started is only flagged, not finished.
void GVNAVAssetLoadingOperation::cancelLoad()
{
    cancel();
    if (asset_) asset_->cancelLoading();
    if (isExecuting()) finish();
}

void GVNAVAssetLoadingOperation::main()
{
    std::weak_ptr<Operation> weak = weak_from_this();
    auto begin = [weak] {
        auto self = std::static_pointer_cast<GVNAVAssetLoadingOperation>(weak.lock());
        if (!self || self->isCancelled()) return;
        self->loadAsset();
    };
    if (foundation::MainQueue::isCurrent())
        begin();
    else
        foundation::MainQueue::async(begin);
}

void GVNAVAssetLoadingOperation::loadAsset()
{
    asset_ = media::Asset::withURL(assetURL_);
    std::weak_ptr<Operation> weak = weak_from_this();
    const std::string url = assetURL_;
    // The operation owns the asset, so a strong capture in the asset's callback could keep both
    // alive.
    asset_->loadValuesAsynchronously(assetKeysToLoad_, [weak, url] {
        auto self = std::static_pointer_cast<GVNAVAssetLoadingOperation>(weak.lock());
        if (!self || self->isCancelled()) {
            foundation::logf("Skipping cancelled operation for: %s", url.c_str());
            return;
        }
        // The checks run even when the operation is cancelled before they do.
        foundation::MainQueue::async([self] { self->checkAsset(); });
    });
}

void GVNAVAssetLoadingOperation::checkAsset()
{
    std::optional<foundation::Error> error;
    for (const auto& key : assetKeysRequiredForPlayback()) {
        foundation::Error keyError;
        if (asset_->statusOfValue(key, &keyError) == media::KeyValueStatus::Failed) {
            error = keyError;
            break;
        }
    }
    // These two checks replace an error found for a key, so an asset that is not playable reports
    // code 1 even when loading a key failed.
    if (!asset_->isPlayable())
        error = foundation::Error::withDescription(kGVNAVAssetLoadingOperationErrorDomain, 1,
                                                   "Asset isn't playable: " + assetURL_);
    else if (asset_->hasProtectedContent())
        error = foundation::Error::withDescription(kGVNAVAssetLoadingOperationErrorDomain, 2,
                                                   "Asset has protected content: " + assetURL_);
    if (error) {
        if (failure_) failure_(*error);
    } else if (!isCancelled() && success_) {
        success_(asset_);
    }
    // Comes after the blocks, so a serial queue starts its next operation only once they have
    // returned.
    finish();
}

}  // namespace ovl
