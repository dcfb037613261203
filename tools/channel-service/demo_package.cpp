/*
 * Builds a demo installation for load tests and points the running process at it; the old tree
 * goes first, so each run starts from newly written feeds.
 */
#include "tools/channel-service/demo_package.h"

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/bundle.h"
#include "tools/channel-service/included_data_writer.h"

namespace channel_service {

std::filesystem::path installDemoPackage(const std::filesystem::path& root, int scale)
{
    const auto includedData = root / "resources" / "IncludedData";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(includedData);
    CatalogueOptions options;
    options.scale = scale;
    options.scheduleStart = foundation::Date::now();
    writeIncludedData(includedData.string(), options, "http://127.0.0.1:8642");
    ::setenv("OVL_HOME", (root / "home").c_str(), 1);
    foundation::setResourceDirectory(root / "resources");
    return includedData;
}

int benchmarkScale()
{
    const char* text = std::getenv("OVL_BENCHMARK_SCALE");
    // Text that is no number reads as 0 and is raised to 1, as is a negative scale.
    return text ? std::max(1, std::atoi(text)) : 100;
}

}  // namespace channel_service
