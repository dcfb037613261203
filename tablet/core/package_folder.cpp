/*
 * Works the path out from the resource directory's parent on each call.
 */
#include "tablet/core/package_folder.h"

#include "platform/foundation/bundle.h"

namespace OVL {

std::string packageFolder()
{
    return (foundation::resourceDirectory().parent_path() / "tablet-resources").string() + "/";
}

}  // namespace OVL
