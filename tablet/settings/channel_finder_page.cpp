/*
 * Wraps a finder scene as a settings page and passes show and hide on to it as transitions.
 */
#include "tablet/settings/channel_finder_page.h"

#include "lmcode/source/button.h"
#include "tablet/core/named_scene.h"

namespace OVL::Settings {

namespace {

ChannelFinder::FinderMaker& finderMaker()
{
    // Built on first use, so registering works even during static initialisation.
    static ChannelFinder::FinderMaker maker;
    return maker;
}

}  // namespace

void ChannelFinder::registerFinderMaker(FinderMaker maker) { finderMaker() = std::move(maker); }

ChannelFinder::ChannelFinder()
{
    // The first call tests for a maker, the second pair of parentheses runs it.
    finder = addChild(finderMaker() ? finderMaker()() : new NamedScene("Channel Finder"));
}

void ChannelFinder::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    // Other releases stop here instead of reaching the base class's page switching.
    if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE && isBackButton(sender)) Page::messageHandler(message, dictionary, sender);
}

void ChannelFinder::show()
{
    Page::show();
    finder->transitionIn(2);
}

void ChannelFinder::hide()
{
    Page::hide();
    finder->transitionOut(2);
}

}  // namespace OVL::Settings
