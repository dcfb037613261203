/*
 * Builds the file names and addresses of catalogue stills on a replaceable base guarded by a
 * mutex, with the build's image host as the fallback.
 */
#include "tablet/data/image_names.h"

#include <mutex>

#include "tablet/data/globals.h"

namespace OVL::Data {

std::string catalogueImageFileName(const std::string& key, int width, int height)
{
    // Key abc with 320 and 240 gives abc_01_320x240.jpg; with 320 and -1 it gives abc_01_320w.jpg.
    std::string size = height == -1 ? "w" : "x" + std::to_string(height);
    return key + "_01_" + std::to_string(width) + size + ".jpg";
}

namespace {

std::mutex& baseMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& configuredBase()
{
    static std::string base;
    return base;
}

}  // namespace

void setCatalogueImageBase(const std::string& base)
{
    const std::lock_guard lock(baseMutex());
    configuredBase() = base;
}

std::string catalogueImageURL(const std::string& folder, const std::string& fileName)
{
    // Copied under the lock, so the address is joined after the lock is released.
    std::string base;
    {
        const std::lock_guard lock(baseMutex());
        base = configuredBase();
    }
    return (base.empty() ? OVL::imageBaseURL : base) + folder + "/" + fileName;
}

}  // namespace OVL::Data
