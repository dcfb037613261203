#pragma once

namespace OVL {

// Whether the player screen is up, and its 0.5 s animations in and out: while
// one runs, a request to open or to leave with animation is ignored, so two
// plays within 0.5 s open one player and a second exit sends nothing; closing
// at once is allowed from any state and does nothing when nothing is up.
class PlayerPresence {
public:
    enum class State { Idle, Opening, Open, Closing };

    // True when the request goes ahead (the caller then starts the animation).
    bool beginOpening();
    bool beginClosing();
    // The running animation ended: opening leaves the player open, closing idle.
    void animationEnded();
    // True when there was a player to close.
    bool closeNow();

    State state() const { return state_; }
    bool isBusy() const { return state_ == State::Opening || state_ == State::Closing; }

private:
    State state_ = State::Idle;
};

}  // namespace OVL
