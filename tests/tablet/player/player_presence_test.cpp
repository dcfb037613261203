/*
 * Drives the player's open and close state through its requests and the end of each animation. A
 * begin call returns whether it was accepted, and animationEnded() settles an opening into Open
 * and a closing into Idle.
 */
#include <gtest/gtest.h>

#include "tablet/player/player_presence.h"

namespace {

using State = OVL::PlayerPresence::State;

TEST(PlayerPresence, RequestsDuringAnAnimationAreIgnored)
{
    OVL::PlayerPresence presence;
    EXPECT_FALSE(presence.beginClosing());
    EXPECT_TRUE(presence.beginOpening());
    EXPECT_FALSE(presence.beginOpening());  // a second play within 0.5 s
    EXPECT_FALSE(presence.beginClosing());  // back while it opens
    presence.animationEnded();
    EXPECT_EQ(presence.state(), State::Open);
    EXPECT_FALSE(presence.beginOpening());
    EXPECT_TRUE(presence.beginClosing());
    EXPECT_FALSE(presence.beginClosing());  // a second exit while it closes
    EXPECT_TRUE(presence.isBusy());
    presence.animationEnded();
    EXPECT_EQ(presence.state(), State::Idle);
    // An animation end that arrives when nothing is animating must leave Idle alone, and the next
    // opening must still be accepted.
    presence.animationEnded();
    EXPECT_EQ(presence.state(), State::Idle);
    EXPECT_TRUE(presence.beginOpening());
}

TEST(PlayerPresence, ClosingAtOnceIsIdempotentFromEveryState)
{
    // Steps 0, 1 and 2 call closeNow() while opening, once open, and while closing. Only the first
    // call reports that there was something to close.
    for (int steps = 0; steps < 3; ++steps) {
        OVL::PlayerPresence presence;
        presence.beginOpening();
        if (steps > 0) presence.animationEnded();
        if (steps > 1) presence.beginClosing();
        EXPECT_TRUE(presence.closeNow()) << steps;
        EXPECT_FALSE(presence.closeNow()) << steps;
        EXPECT_FALSE(presence.beginClosing()) << steps;
        EXPECT_EQ(presence.state(), State::Idle) << steps;
        EXPECT_FALSE(presence.isBusy()) << steps;
    }
    EXPECT_FALSE(OVL::PlayerPresence().closeNow());
}

}  // namespace
