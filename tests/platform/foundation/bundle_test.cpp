/*
 * Checks how the resource directory is chosen and how bundle information is read from JSON. The
 * resource test climbs through the sources in order of strength: the default place, the
 * environment variable, then a directory set in code. The reading test writes small files into a
 * temporary directory and passes them to BundleInfo::read, which reports failure through an Error
 * out-parameter.
 */
#include "platform/foundation/bundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/file_error.h"
#include "tests/platform/foundation/scoped_environment.h"
#include "tests/platform/foundation/temporary_directory.h"

namespace {

using namespace foundation;

std::filesystem::path sourceResources() { return std::filesystem::path(std::getenv("OVL_SOURCE_DIR")) / "resources"; }

TEST(Bundle, ResourcesAreFoundNextToTheExecutableUnlessOverridden)
{
    // Building a path from a null pointer is undefined, so this must stop the test before
    // sourceResources() runs.
    ASSERT_NE(std::getenv("OVL_SOURCE_DIR"), nullptr);
    ScopedEnvironment env;
    env.set("OVL_RESOURCES", std::nullopt);
    // tests/<executable> finds build/resources, the link to the source tree's resources/.
    EXPECT_EQ(std::filesystem::canonical(resourceDirectory()), std::filesystem::canonical(sourceResources()));

    env.set("OVL_RESOURCES", "/srv/other-resources");
    EXPECT_EQ(resourceDirectory(), "/srv/other-resources");
    setResourceDirectory("/chosen/by/code");
    EXPECT_EQ(resourceDirectory(), "/chosen/by/code");
    // An empty path withdraws the choice made in code. ScopedEnvironment restores variables only,
    // so without this call the choice would outlast the test.
    setResourceDirectory({});
    EXPECT_EQ(resourceDirectory(), "/srv/other-resources");
}

TEST(Bundle, MainBundleInfoComesFromInfoJson)
{
    const BundleInfo& info = mainBundleInfo();
    EXPECT_EQ(info.identifier(), "com.orvandelyte.channel");
    EXPECT_EQ(info.shortVersion(), "4.2");
    EXPECT_EQ(info.build(), "420");
    EXPECT_EQ(info.displayName(), "Orvandelyte");
    EXPECT_EQ(info.text("NoSuchKey"), "");
}

TEST(Bundle, UnreadableInfoFilesAreErrors)
{
    TemporaryDirectory dir;
    auto write = [&](const char* name, const char* text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(dir.path() / name) << text;
        return dir.path() / name;
    };
    Error error;
    EXPECT_FALSE(BundleInfo::read(dir.path() / "missing.json", &error));
    EXPECT_EQ(error.code(), kFileReadNoSuchFileError);
    // The first text is broken JSON; the second is valid JSON whose top level is not an object.
    // Both count as corrupt.
    for (auto file : {write("truncated.json", "{\"CFBundleVersion\": \"4"), write("array.json", "[1, 2]")}) {
        EXPECT_FALSE(BundleInfo::read(file, &error)) << file;
        EXPECT_EQ(error.code(), kFileReadCorruptFileError) << file;
    }
    auto numeric = BundleInfo::read(write("numeric.json", "{\"CFBundleVersion\": 420}"));
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->build(), "") << "a number is not the build text";
    EXPECT_EQ(numeric->infoDictionary().at("CFBundleVersion"), Value(420));
}

}  // namespace
