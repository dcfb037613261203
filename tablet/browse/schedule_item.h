#pragma once

#include "tablet/browse/show_scroller_item.h"
#include "tablet/data/schedule.h"

namespace lm {
class RectShape;
}

namespace OVL::ScheduleView {

// A focus-scroller tile of one airing: its start time, the show's or
// series' title and cut description, its picture and an Add to Calendar
// button that fades out with the tile's size. An airing with neither show
// nor series shows empty texts and opens no page.
class Item : public ShowScroller::Item {
public:
    Item(const Data::ScheduleDay& day, const Data::Airing& airing);

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void setScale(float s) override;
    void loadImage() override;
    void makeText() override;

    Data::Airing airing() const { return airingRecord; }

    int pictureWidth = 500;
    int pictureHeight = 217;
    int titleGap = 6;
    int buttonGap = 7;
    int labelGap = 11;
    std::size_t descriptionLimit = 100;
    lm::TextBox* timeText = nullptr;
    lm::UI::Button* calendarButton = nullptr;
    lm::RectShape* calendarIcon = nullptr;
    Data::Airing airingRecord;
};

}  // namespace OVL::ScheduleView
