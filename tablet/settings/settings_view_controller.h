#pragma once

#include <array>
#include <functional>
#include <vector>

#include "lmcode/source/object.h"
#include "tablet/settings/settings_page.h"

namespace OVL::Data {
class Store;
}

namespace OVL::Settings {

// The settings scene's page controller: the ten pages, built once, and the
// stack of pages passed through (the visible page last). A push hides the
// page below, sets the pushed page's back label, reports the page view and
// shows it; a pop never removes the menu page. Not in the scene graph.
class ViewController : public lm::Object {
public:
    static ViewController& instance();

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // Builds the ten pages over the store, in id order, each hidden; pages
    // of an earlier call are deleted (they must be detached).
    void createPages(Data::Store& store);
    // Pushes a page; an id outside 0 to 9 is refused with a log line.
    void showPage(int id);
    void back();
    void clearStack();
    Page* page(int id) const;
    const std::vector<Page*>& stack() const { return stack_; }

private:
    void labelAndReport(int id, Page& page);

    std::vector<Page*> stack_;
    std::array<Page*, kPageCount> pages_{};
};

}  // namespace OVL::Settings
