#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "tablet/data/schedule.h"
#include "tablet/data/store.h"

class Video;

namespace lm {
class GeometryMask;
class RectShape;
class TextBox;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::ShowPage {

// The show page's tab bodies as one stack of sections, one per tab id, 38
// points apart: the description (0, collapsed above 230 bytes with a
// [+]/[-] toggle), full episodes (1), videos in two columns (2), the
// gallery (3) and the airings with the store link (4). Its clip follows
// the pinned banner so the bodies vanish under it.
class Content : public lm::Object {
public:
    explicit Content(Data::Store& store);
    ~Content() override;

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void setWidth(int columnWidth);
    float totalHeight() const;
    void setClipOffset(float y);
    std::vector<int> sectionIds() const { return sectionOrder; }
    float sectionTop(int id) const;
    float sectionHeight(int id) const;
    void addSection(lm::Object* body, int id);
    void layoutSections();
    void clear();

    void setDescription(const std::string& heading, const std::string& text);
    void setExpanded(bool flag);
    void setFullEpisodes(const std::vector<Video*>& videos);
    void setVideos(const std::vector<Video*>& videos);
    void setGallery(const Data::ShowGallery& gallery);
    void setAirings(const std::vector<Data::Airing>& airings, const std::string& storeLink);

    int width = 0;
    int bodyTop = 41;
    int sectionGap = 38;
    int separatorHeight = 1;
    int thumbGap = 28;
    int airingListGap = 13;
    int airingRowGap = 4;
    int iconGap = 11;
    std::size_t descriptionLimit = 230;
    lm::RectShape* clipShape = nullptr;
    std::map<int, lm::Object*> sections;
    std::vector<int> sectionOrder;
    lm::TextBox* descriptionBox = nullptr;
    std::string fullDescription;
    bool descriptionPressed = false;
    bool expanded = false;
    std::map<lm::UI::Button*, Data::Airing> airingButtons;
    lm::UI::Button* storeButton = nullptr;

    // Opens a store link; the platform's by default (tests put their own in).
    std::function<void(const std::string&)> openLink;

private:
    lm::RectShape* makeSeparator() const;

    Data::Store& store_;
    std::unique_ptr<lm::GeometryMask> mask_;
};

// The description as the collapsed or expanded section shows it, with its
// markup toggle: shorter than the limit whole and without toggle; else in
// full with "  [-]" when expanded, or cut at a word with "..." and "  [+]".
// The text is escaped for the markup.
std::string descriptionMarkup(const std::string& text, std::size_t limit, bool expanded);
// Whether a store link may be opened: an http or https address only.
bool isOpenableStoreLink(const std::string& link);

}  // namespace OVL::ShowPage
