/*
 * Checks how the viewer's channel finder choice is carried from an installed settings file into
 * another one. The choice is read from the first file and applied to a newer file, to an older one
 * that lacks the finder, and to a damaged one. The results are read back from disk each time.
 */
#include <gtest/gtest.h>

#include "tablet/data/viewer_settings.h"
#include "tests/tablet/data/temp_folder.h"

namespace {

TEST(ViewerSettings, TheChannelFinderSurvivesANewDataVersion)
{
    TempFolder folder;
    std::string installed = folder.write("installed.xml",
                                         "<root><version>1</version><channelFinder><channel>Channel 4</channel>"
                                         "<provider>Cable Co</provider></channelFinder></root>");
    // The newer file has empty finder elements that must be filled in, while its version 2 must
    // survive and not be replaced by the installed 1.
    std::string shipped = folder.write("shipped.xml",
                                       "<root><version>2</version><isFirstLaunch>1</isFirstLaunch><forceUpdate>0</forceUpdate>"
                                       "<channelFinder><channel /><provider /></channelFinder></root>");
    OVL::Data::ViewerSettings choices = OVL::Data::readViewerSettings(installed);
    EXPECT_EQ(choices.channel, "Channel 4");
    ASSERT_TRUE(OVL::Data::applyViewerSettings(shipped, choices));
    std::string text = folder.read("shipped.xml");
    EXPECT_NE(text.find("<channel>Channel 4</channel>"), std::string::npos) << text;
    EXPECT_NE(text.find("<provider>Cable Co</provider>"), std::string::npos);
    EXPECT_NE(text.find("<version>2</version>"), std::string::npos);

    // A settings file of an older layout, without the finder, gains it.
    std::string old = folder.write("old.xml", "<root><version>0</version></root>");
    ASSERT_TRUE(OVL::Data::applyViewerSettings(old, choices));
    EXPECT_EQ(OVL::Data::readViewerSettings(old).provider, "Cable Co");
    // Unreadable files give nothing and are not written.
    std::string broken = folder.write("broken.xml", "<root><version>");
    EXPECT_EQ(OVL::Data::readViewerSettings(broken).channel, "");
    EXPECT_FALSE(OVL::Data::applyViewerSettings(broken, choices));
    EXPECT_EQ(folder.read("broken.xml"), "<root><version>");
}

}  // namespace
