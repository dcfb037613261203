#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_controller.h"
#include "tablet/player/embedded_info_view.h"

namespace OVL {

// The detail strip above the player's control bar: the playing video's
// title and description with an info button that opens the info popup. The
// popup goes into a container of the owner's (so that it can reach outside
// the strip); it posts kInfoPopupOpenedNotice as it starts to open and
// kInfoPopupClosedNotice once it has closed, with the detail controller as
// sender.
inline constexpr const char* kInfoPopupOpenedNotice = "infopopupopenednotice";
inline constexpr const char* kInfoPopupClosedNotice = "infopopupclosednotice";

class OVLDetailViewController : public ui::ViewController {
public:
    static constexpr double kPopupFade = 0.3;

    explicit OVLDetailViewController(EmbeddedInfoView::AiringsLookup airings = EmbeddedInfoView::scheduleAirings(),
                                     EmbeddedInfoView::CalendarRequest calendar = EmbeddedInfoView::deviceCalendar());

    void loadView() override;

    // Shows the video's title and description and gives the popup the video;
    // the popup is hidden at once. None empties the labels and the popup keeps
    // its texts.
    void setVideo(const Video* video);
    // Opens the popup when it is closed and the strip is fully shown, else closes it.
    void infoBtnPress();
    void closeFromInfo();

    const Video* video() const { return video_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& description() const { return description_; }
    const std::shared_ptr<ui::Button>& infoBtn() const { return infoBtn_; }
    const std::shared_ptr<EmbeddedInfoView>& fromInfo() const { return fromInfo_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapClosedGesture() const { return tapClosedGesture_; }

private:
    std::weak_ptr<OVLDetailViewController> weakSelf();
    void post(const char* notice);

    const Video* video_ = nullptr;
    bool closing_ = false;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> description_;
    std::shared_ptr<ui::Button> infoBtn_;
    std::shared_ptr<EmbeddedInfoView> fromInfo_;
    std::shared_ptr<ui::TapGestureRecognizer> tapClosedGesture_;
    std::weak_ptr<ui::View> closingTapHost_;
};

}  // namespace OVL
