/*
 * Moves the player's state from Idle through Opening, Open and Closing back to Idle.
 */
#include "tablet/player/player_presence.h"

namespace OVL {

bool PlayerPresence::beginOpening()
{
    if (state_ != State::Idle) return false;
    state_ = State::Opening;
    return true;
}

bool PlayerPresence::beginClosing()
{
    if (state_ != State::Open) return false;
    state_ = State::Closing;
    return true;
}

// Does nothing in Idle, so an animation that ends after closeNow leaves the player closed.
void PlayerPresence::animationEnded()
{
    if (state_ == State::Opening)
        state_ = State::Open;
    else if (state_ == State::Closing)
        state_ = State::Idle;
}

bool PlayerPresence::closeNow()
{
    if (state_ == State::Idle) return false;
    state_ = State::Idle;
    return true;
}

}  // namespace OVL
