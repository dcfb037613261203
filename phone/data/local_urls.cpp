/*
 * Builds the file URLs of user data; the one-argument overload passes the group container's path
 * to the other, so the naming rule stays in one place.
 */
#include "phone/data/local_urls.h"

#include "platform/foundation/standard_directories.h"

namespace ovl {

foundation::Url ovl_applicationGroupSharedDirectoryURL()
{
    return foundation::Url::fileURLWithPath(
        foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationGroup));
}

foundation::Url ovl_localUserDataURLWithName(const std::string& name)
{
    return ovl_localUserDataURLWithName(name, ovl_applicationGroupSharedDirectoryURL().filePath());
}

foundation::Url ovl_localUserDataURLWithName(const std::string& name, const std::string& directory)
{
    // A name of "favorites" in "/data" gives "/data/OVLUserData_favorites.json".
    return foundation::Url::fileURLWithPath(directory + "/OVLUserData_" + name + ".json");
}

}  // namespace ovl
