#pragma once

#include <string>

#include "tablet/browse/show_scroller_item.h"

namespace lm {
class RectShape;
}

namespace OVL::FindAShow {

// A Find a Show tile: the show scroller tile with its title (and, for a
// series with full episodes, an episode line and a badge), the description
// shortened at a word to fit under the title's lines, and a counts row
// naming full episodes, videos and galleries ("2 FULL EPISODES, 0 VIDEO",
// "3 GALLERIES").
class Item : public ShowScroller::Item {
public:
    explicit Item(Show* itemShow);
    explicit Item(Series* itemSeries);

    void setScale(float s) override;
    std::string sortKey() const override;
    void makeText() override;

    int bodyLimitShort = 60;
    int bodyLimitMedium = 110;
    int bodyLimitLong = 200;
    int countsGap = 26;
    lm::RectShape* badge = nullptr;
    lm::Object* countsRow = nullptr;
    lm::TextBox* episodeText = nullptr;
    lm::TextBox* videoCountText = nullptr;
    lm::TextBox* galleryCountText = nullptr;

private:
    void makeCounts();
    int fullEpisodes() const;
};

// The counts texts, before upper-casing: "2 Full Episodes, 0 Video",
// "3 Videos"; "" without videos. And "1 Gallery", "3 Galleries", "".
std::string videoCountsText(int videos, int fullEpisodes);
std::string galleryCountText(int galleries);

}  // namespace OVL::FindAShow
