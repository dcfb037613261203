#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/thread_center.h"
#include "platform/sdk/analytics.h"
#include "services/app/link_shortener_settings.h"
#include "tablet/core/back_button.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/store.h"
#include "tablet/settings/settings_scene.h"
#include "tablet/settings/settings_view_controller.h"
#include "tests/tablet/core/tablet_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"

// The settings scene over a small catalogue, entered at once, with the
// analytics calls recorded. The shortener's service is a closed loopback
// port, so a share never leaves the machine.
class SettingsTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        ovl::OVLLinkShortenerSettings::shared().serviceURL = "http://127.0.0.1:9/shortener/v3/shorten";
        OVL::touchIsTap = true;
        store = &catalogue.load();
        scene = root->addChild(new OVL::Settings::Scene(*store));
        scene->transitionIn(2);
        runUpdate();
        analytics.clear();
    }
    void TearDown() override
    {
        // The help page's picture workers read the framework's platform, which the base puts back.
        lm::ThreadCenter::stop();
        OVL::touchIsTap = false;
        TabletSceneTest::TearDown();
    }
    OVL::Settings::ViewController& controller() { return OVL::Settings::ViewController::instance(); }
    OVL::Settings::Page* page(int id) { return controller().page(id); }
    OVL::Settings::Page* top() { return controller().stack().back(); }
    // The menu entry of the visible page with that label.
    lm::UI::Button* entry(const std::string& label)
    {
        lm::Object* menu = top()->menu;
        for (int i = 0; i < menu->getNumChildren(); ++i) {
            auto* button = static_cast<lm::UI::Button*>(menu->getChild(i));
            if (button->label->getText() == label) return button;
        }
        ADD_FAILURE() << "no entry " << label;
        return nullptr;
    }
    // A release of the button, as its owner hears it on the next frame.
    void release(lm::UI::Button* button)
    {
        if (!button) return;
        button->sendReleasedMessage();
        runUpdate();
    }
    void back() { release(top()->backButton); }
    std::string backLabel() { return top()->backButton ? top()->backButton->labelBox->getText() : ""; }

    CatalogueFixture catalogue;
    OVL::Data::Store* store = nullptr;
    OVL::Settings::Scene* scene = nullptr;
    sdk::AnalyticsRecorder analytics;
};
