#include "tablet/data/image_names.h"

#include "tablet/data/globals.h"

namespace OVL::Data {

std::string catalogueImageFileName(const std::string& key, int width, int height)
{
    std::string size = height == -1 ? "w" : "x" + std::to_string(height);
    return key + "_01_" + std::to_string(width) + size + ".jpg";
}

std::string catalogueImageURL(const std::string& folder, const std::string& fileName)
{
    return OVL::imageBaseURL + folder + "/" + fileName;
}

}  // namespace OVL::Data
