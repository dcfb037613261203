/*
 * Joins the resource folder and a relative name, adding the slash only when missing; without a
 * folder the name stays relative.
 */
#include "tablet/core/bundle_path.h"

#include "lmcode/source/platform.h"

namespace OVL {

std::string bundlePath(const std::string& relative)
{
    const std::string folder = lm::resourceDirectory();
    if (folder.empty()) return relative;
    return folder.back() == '/' ? folder + relative : folder + "/" + relative;
}

}  // namespace OVL
