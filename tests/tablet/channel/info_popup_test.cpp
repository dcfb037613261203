/*
 * Checks the pop-up that describes a show, in both of its kinds. It is filled twice from the same
 * show, first with a short and then with a long description, and the heights of its parts are
 * compared; the subtitle's count and running time are read as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/channel/info_popup.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::InfoPopup;

class InfoPopupTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        store = &catalogueBuilder.build({{1, "Lanterns of the Harbour", {"coasts"}, 1}, {2, "Tides", {"coasts"}, 2}},
                                        {"coasts"});
    }
    ChannelCatalogue catalogueBuilder;
    OVL::Data::Store* store = nullptr;
};

TEST_F(InfoPopupTest, OnlyTheMiddleStretchesWithALongerDescription)
{
    // The top and bottom pieces must keep their exact height, so the whole growth has to come from
    // the middle.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto popup = std::make_unique<InfoPopup>(kind);
        Show* show = store->showForId(1);
        show->description = "A keeper's year on the breakwater.";
        popup->setShow(*show);
        EXPECT_EQ(popup->subtitle->getText(), "1 VIDEO | 1m 0s running time");
        const float shortBottom = popup->frameBottom();
        const float topHeight = popup->top->getHeight(), bottomHeight = popup->bottom->getHeight();
        const float shortText = popup->description->getHeight();
        show->description = "A keeper's year on the breakwater, from the autumn gales that shake the lamp room to the "
                            "still summer nights when the whole harbour comes out to watch the boats return, told by "
                            "the three families who have kept the light burning for a century and more.";
        // The description was changed in the show, so setShow has to run again for the pop-up to
        // lay out the new text.
        popup->setShow(*show);
        const float grown = popup->description->getHeight() - shortText;
        // Without real growth the comparison below would hold for a frame that never stretches.
        ASSERT_GT(grown, 0.0f);
        EXPECT_NEAR(popup->frameBottom() - shortBottom, grown, 1.0f) << "taller by the text's growth";
        EXPECT_FLOAT_EQ(popup->top->getHeight(), topHeight);
        EXPECT_FLOAT_EQ(popup->bottom->getHeight(), bottomHeight);
    }
    auto popup = std::make_unique<InfoPopup>(0);
    popup->setShow(*store->showForId(2));
    EXPECT_EQ(popup->subtitle->getText(), "2 VIDEOS | 2m 0s running time");
}

}  // namespace
