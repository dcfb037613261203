#pragma once

#include <string>

namespace OVL::Data {

// The still of a show or series on the image server: key, "_01_", the width
// and "x" and the height ("w" alone for a height of -1), ".jpg".
std::string catalogueImageFileName(const std::string& key, int width, int height);
// The image base, the folder, "/", the file name.
std::string catalogueImageURL(const std::string& folder, const std::string& fileName);
// Where the catalogue's stills are served from ("…/site/image-bin/images/");
// empty: the build's image host (OVL::imageBaseURL). Safe from any thread.
void setCatalogueImageBase(const std::string& base);

}  // namespace OVL::Data
