/*
 * Keeps the two observable flags of picture in picture and runs the start and stop sequences on
 * the main queue. The possible flag is worked out again when the layer gets another player or the
 * current item's status changes. A start or stop request checks the flags at once and queues the
 * rest, with the delegate called before and after the active flag changes. Between request and
 * change transition_ is set, which makes further requests return without effect. Queued blocks
 * hold the controller weakly, so they do nothing once it is gone.
 */
#include "platform/media/picture_in_picture.h"

#include <cstdlib>
#include <cstring>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/object_class.h"
#include "platform/media/media_error.h"

namespace media {

const foundation::ClassInfo& PictureInPictureController::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<PictureInPictureController>("AVPictureInPictureController", Object::staticClassInfo())
            .readonly("pictureInPictureActive", &PictureInPictureController::isPictureInPictureActive,
                      &PictureInPictureController::active_)
            .readonly("pictureInPicturePossible", &PictureInPictureController::isPictureInPicturePossible,
                      &PictureInPictureController::possible_)
            .skipUnchanged()
            .build();
    return info;
}

// The callbacks hold the controller by address: the tokens that keep them
// registered die with it. A layer may be given its player from inside
// another observer of that player; the item's status is observed once that
// call is over (an observation begun inside it would miss the change's end).
PictureInPictureController::PictureInPictureController(std::shared_ptr<PlayerLayer> layer) : layer_(std::move(layer))
{
    if (layer_) {
        playerWatch_ = layer_->watchPlayer([this] {
            itemStatusObservation_ = {};
            updatePossible();
            // The weak pointer is taken when the callback runs, because in the constructor no
            // shared owner exists yet and it would be empty.
            std::weak_ptr<Object> weak = weak_from_this();
            foundation::MainQueue::async([weak] {
                if (auto self = weak.lock()) static_cast<PictureInPictureController&>(*self).followPlayer();
            });
        });
    }
    // watchPlayer reports later changes, not the player the layer already has, so that one is
    // followed here.
    followPlayer();
}

PictureInPictureController::~PictureInPictureController() = default;

void PictureInPictureController::followPlayer()
{
    itemStatusObservation_ = {};
    if (const auto& player = layer_ ? layer_->player() : nullptr)
        itemStatusObservation_ = player->observe("currentItem.status", foundation::ObservingOptions::New,
                                                 [this](const foundation::Change&) { updatePossible(); });
    updatePossible();
}

void PictureInPictureController::updatePossible()
{
    const auto item = layer_ && layer_->player() ? layer_->player()->currentItem() : nullptr;
    const bool possible = isPictureInPictureSupported() && item && item->status() == PlayerItemStatus::ReadyToPlay;
    setProperty("pictureInPicturePossible", possible_, possible);
}

bool PictureInPictureController::isPictureInPictureSupported()
{
    // Just the exact text "0" turns the feature off: unset, empty or "00" leave it supported.
    const char* setting = std::getenv("OVL_PICTURE_IN_PICTURE");
    return !(setting && std::strcmp(setting, "0") == 0);
}

void PictureInPictureController::startPictureInPicture()
{
    if (active_ || transition_) return;
    auto weak = std::weak_ptr<PictureInPictureController>(std::static_pointer_cast<PictureInPictureController>(shared_from_this()));
    if (!isPictureInPicturePossible()) {
        // The refusal is reported after this call has returned, like the other delegate calls.
        // transition_ stays false, so a new start can be tried right away.
        foundation::MainQueue::async([weak] {
            auto self = weak.lock();
            auto d = self ? self->delegate() : nullptr;
            if (d && d->failedToStart)
                d->failedToStart(mediaError(kMediaErrorUnknown, "Picture in picture is not possible now",
                                            "the player has no item ready to play"));
        });
        return;
    }
    transition_ = true;
    foundation::MainQueue::async([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate(); d && d->willStart) d->willStart();
        // Cleared before the flag changes, so that an observer of the flag or didStart can already
        // ask for a stop and have it accepted.
        self->transition_ = false;
        self->setProperty("pictureInPictureActive", self->active_, true);
        if (auto d = self->delegate(); d && d->didStart) d->didStart();
    });
}

void PictureInPictureController::stopPictureInPicture()
{
    if (!active_ || transition_) return;
    transition_ = true;
    auto weak = std::weak_ptr<PictureInPictureController>(std::static_pointer_cast<PictureInPictureController>(shared_from_this()));
    foundation::MainQueue::async([weak] {
        auto self = weak.lock();
        if (!self) return;
        // The delegate may keep this and call it later. Until then the controller stays active and
        // in transition, and start and stop both return early. The argument is ignored: the flag
        // goes to false whether or not the view was restored.
        auto finish = [weak](bool) {
            auto inner = weak.lock();
            if (!inner) return;
            inner->transition_ = false;
            inner->setProperty("pictureInPictureActive", inner->active_, false);
            if (auto d = inner->delegate(); d && d->didStop) d->didStop();
        };
        auto d = self->delegate();
        if (d && d->willStop) d->willStop();
        if (d && d->restoreUserInterfaceForStop)
            d->restoreUserInterfaceForStop(finish);
        else
            finish(true);
    });
}

}  // namespace media
