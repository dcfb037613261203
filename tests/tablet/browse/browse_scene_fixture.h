#pragma once

#include "tablet/data/image_names.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

// Tablet scene frames whose catalogue pictures are asked of a loopback port
// where nothing listens: every picture fails at once, never leaving the machine.
class BrowseSceneTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        OVL::Data::setCatalogueImageBase("http://127.0.0.1:9/site/image-bin/images/");
    }
    void TearDown() override
    {
        TabletSceneTest::TearDown();
        OVL::Data::setCatalogueImageBase("");
    }
};
