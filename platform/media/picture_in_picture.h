#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/error.h"
#include "platform/foundation/object.h"
#include "platform/media/player_layer.h"

namespace media {

// What a picture-in-picture controller tells its delegate; a slot left
// empty is a method the delegate does not implement.
struct PictureInPictureDelegate {
    std::function<void()> willStart;
    std::function<void()> didStart;
    std::function<void(const foundation::Error&)> failedToStart;
    std::function<void()> willStop;
    std::function<void()> didStop;
    // Asked before stopping: put the player's view back, then call the completion.
    std::function<void(std::function<void(bool restored)>)> restoreUserInterfaceForStop;
};

// Picture in picture for a player layer. On Linux the picture keeps playing
// where it is and the controller keeps the state (the flag is what the
// application reads). Observable: "pictureInPictureActive",
// "pictureInPicturePossible" (which follows the layer's player, its current
// item and that item's status). Delegate calls run on the main queue.
class PictureInPictureController : public foundation::Object {
    FOUNDATION_OBJECT(PictureInPictureController)
public:
    explicit PictureInPictureController(std::shared_ptr<PlayerLayer> layer);
    ~PictureInPictureController() override;
    // Supported unless the setting OVL_PICTURE_IN_PICTURE is "0".
    static bool isPictureInPictureSupported();

    const std::shared_ptr<PlayerLayer>& playerLayer() const { return layer_; }
    // Held weakly, as the platform does.
    void setDelegate(const std::shared_ptr<PictureInPictureDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PictureInPictureDelegate> delegate() const { return delegate_.lock(); }

    bool isPictureInPictureActive() const { return active_; }
    // The layer shows a player whose current item is ready.
    bool isPictureInPicturePossible() const { return possible_; }
    void startPictureInPicture();
    void stopPictureInPicture();

private:
    void followPlayer();
    void updatePossible();

    std::shared_ptr<PlayerLayer> layer_;
    std::shared_ptr<void> playerWatch_;
    foundation::Observation itemStatusObservation_;
    bool possible_ = false;
    std::weak_ptr<PictureInPictureDelegate> delegate_;
    bool active_ = false;
    bool transition_ = false;
};

}  // namespace media
