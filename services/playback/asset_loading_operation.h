#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/operation.h"
#include "platform/media/asset.h"

namespace ovl {

// The operation's own error domain (codes 1: not playable, 2: protected).
extern const char* const kGVNAVAssetLoadingOperationErrorDomain;

// Opens a movie, loads the keys playback needs and checks that it plays and
// is not protected, then hands the asset or the error to its blocks on the
// main queue. It stays executing until the asset has answered, so a queue of
// one concurrent operation opens one movie at a time. Cancelling (cancelLoad)
// ends the operation at once and stops its asset's load.
class GVNAVAssetLoadingOperation : public foundation::Operation {
public:
    using Success = std::function<void(const std::shared_ptr<media::Asset>&)>;
    using Failure = std::function<void(const foundation::Error&)>;

    GVNAVAssetLoadingOperation(std::string assetURL, std::vector<std::string> assetKeysToLoad, Success success,
                               Failure failure);

    // "playable" and "hasProtectedContent", in this order.
    static std::vector<std::string> assetKeysRequiredForPlayback();

    const std::string& assetURL() const { return assetURL_; }
    const std::vector<std::string>& assetKeysToLoad() const { return assetKeysToLoad_; }

    // Cancels and ends the operation, whether or not its load is running.
    void cancelLoad();

protected:
    void main() override;
    bool isAsynchronous() const override { return true; }

private:
    void loadAsset();
    void checkAsset();

    std::string assetURL_;
    std::vector<std::string> assetKeysToLoad_;
    Success success_;
    Failure failure_;
    std::shared_ptr<media::Asset> asset_;
};

}  // namespace ovl
