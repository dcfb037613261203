/*
 * Owns the settings pages and moves between them with a stack of raw pointers into the page array.
 * createPages must run before any page is looked up or shown. showPage then hides the current top,
 * labels and reports the new page and pushes it, while back reverses one such step. Only
 * visibility changes here; attaching pages to a scene is left to the caller.
 */
#include "tablet/settings/settings_view_controller.h"

#include <iostream>

#include "platform/foundation/log.h"
#include "tablet/core/analytics.h"
#include "tablet/settings/about_pages.h"
#include "tablet/settings/action_pages.h"
#include "tablet/settings/channel_finder_page.h"
#include "tablet/settings/help_page.h"
#include "tablet/settings/main_page.h"

namespace OVL::Settings {

ViewController& ViewController::instance()
{
    static ViewController* controller = new ViewController();
    return *controller;
}

void ViewController::eventHandler(lm::Event&) {}

void ViewController::messageHandler(const std::string&, const lm::Dictionary&, lm::Object*) {}

void ViewController::createPages(Data::Store& store)
{
    // The stack points at the pages deleted below, so it is emptied before they go.
    stack_.clear();
    for (Page*& old : pages_) {
        delete old;
        old = nullptr;
    }
    // page(id) uses the id as an index into this list, so its order must match PageId: kHelpPage
    // is 5 and Help stands sixth.
    pages_ = {new Main(),         new About(),        new AboutApp(),           new AboutChannel(),
              new AboutLumora(),  new Help(),         new AppSettings(store),   new Share(),
              new Feedback(),     new ChannelFinder()};
    for (Page* created : pages_) created->hide();
}

Page* ViewController::page(int id) const { return id >= 0 && id < kPageCount ? pages_[std::size_t(id)] : nullptr; }

void ViewController::showPage(int id)
{
    Page* pushed = page(id);
    if (!pushed) {
        foundation::logf(foundation::LogLevel::Warning, "No settings page %d", id);
        return;
    }
    if (!stack_.empty()) stack_.back()->hide();
    // Runs before the push because the channel finder's label depends on stack_.back() still being
    // the page the user came from.
    labelAndReport(id, *pushed);
    stack_.push_back(pushed);
    pushed->show();
}

void ViewController::labelAndReport(int id, Page& pushed)
{
    switch (id) {
    case kMainPage:
        return;
    case kAboutPage:
    case kAppSettingsPage:
    case kSharePage:
    case kFeedbackPage:
        pushed.setBackLabel("Menu");
        return trackMenuSelection("Settings", pushed.heading());
    case kAboutAppPage:
    case kAboutChannelPage:
    case kAboutLumoraPage:
        pushed.setBackLabel("About");
        return trackSettingsSelection("About", pushed.title());
    case kHelpPage:
        pushed.setBackLabel("Menu");
        return trackMenuSelection("Settings", pushed.title());
    default:
        // With only the menu page below, the size is 1 and the label is "Menu". With menu, About
        // and About the App below, the size is 3 and the last entry selects "About the App".
        if (stack_.size() < 2) {
            std::cout << "PAGE WAS NONE" << std::endl;
            pushed.setBackLabel("Menu");
        } else if (stack_.back() == pages_[kAboutAppPage]) {
            pushed.setBackLabel("About the App");
        } else if (stack_.back() == pages_[kAboutChannelPage]) {
            pushed.setBackLabel("About the Channel");
        }
        return trackMenuSelection("Settings", "Channel Finder");
    }
}

void ViewController::back()
{
    // The bottom page stays, so back() on a stack holding just the menu page, or on an empty one,
    // does nothing.
    if (stack_.size() <= 1) return;
    stack_.back()->hide();
    stack_.pop_back();
    stack_.back()->show();
}

void ViewController::clearStack() { stack_.clear(); }

}  // namespace OVL::Settings
