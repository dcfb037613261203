/*
 * Checks how feed names become local file names, and that the JSON files under
 * resources/IncludedData equal what writeIncludedData produces. The second test writes a fresh set
 * to a temporary directory, compares it byte for byte, counts both sides to notice leftovers, and
 * then follows the committed dictionary to its files. It needs OVL_SOURCE_DIR to name the source
 * tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/json.h"
#include "tools/channel-service/included_data_writer.h"

namespace channel_service {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as stored. A file that cannot be opened reads as an empty text.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IncludedData, LocalFileNamesFollowTheApplicationsRule)
{
    // Spaces, the tab and # become underscores, while the apostrophe, slash, colon and brackets
    // are dropped, so "a/b:c (d)" gives abc_d.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Orvandelyte Editor's Pick Featured Videos", "OVLFeed_Orvandelyte_Editors_Pick_Featured_Videos.json"},
        {"Orvandelyte Video List", "OVLFeed_Orvandelyte_Video_List.json"},
        {"Dictionary", "OVLFeed_Dictionary.json"},
        {"Into the Past", "OVLFeed_Into_the_Past.json"},
        {"a/b:c (d)", "OVLFeed_abc_d.json"},
        {"x$y+z=w~v_u-t", "OVLFeed_x$y+z=w~v_u-t.json"},
        {"tab\there#", "OVLFeed_tab_here_.json"},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(localFeedFileName(name), file) << name;
}

// The committed copies under resources/IncludedData are exactly what the
// generator writes: regenerate them when the catalogue changes.
TEST(IncludedData, CommittedCopiesAreCurrent)
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path committed = fs::path(source) / "resources" / "IncludedData";
    // The process id keeps runs at the same time out of each other's directory.
    const fs::path fresh = fs::temp_directory_path() / ("ovl-included-" + std::to_string(getpid()));
    CatalogueOptions options;
    // The start is a constant, as is the base address below: output that varied from run to run
    // could not match stored copies.
    options.scheduleStart = kIncludedDataScheduleStart;
    writeIncludedData(fresh.string(), options, "http://127.0.0.1:8642");

    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fresh)) {
        ++files;
        const fs::path copy = committed / entry.path().filename();
        ASSERT_TRUE(fs::exists(copy)) << copy << " is missing: run channel-service --write-included-data "
                                      << committed;
        EXPECT_EQ(readFile(copy), readFile(entry.path()))
            << copy << " is stale: run channel-service --write-included-data " << committed;
    }
    std::size_t committedFiles = 0;
    for (const auto& entry : fs::directory_iterator(committed))
        if (entry.path().extension() == ".json") ++committedFiles;
    // The loop above finds missing and stale copies; the count finds a committed file that the
    // generator no longer writes.
    EXPECT_EQ(committedFiles, files);
    EXPECT_GE(files, 17u);

    // Every feed the shipped dictionary lists is shipped.
    const auto dictionary = foundation::parseJson(readFile(committed / "OVLFeed_Dictionary.json"));
    ASSERT_TRUE(dictionary);
    for (const auto& [key, entry] : (*dictionary.value)["dictionary"].asDictionary()) {
        if (entry.contains("name")) {
            EXPECT_TRUE(fs::exists(committed / localFeedFileName(entry["name"].asString()))) << key;
        }
    }
    fs::remove_all(fresh);
}

}  // namespace
}  // namespace channel_service
