/*
 * Serves the option names from one constant map, built on the first call and returned by
 * reference.
 */
#include "tablet/social/share_options.h"

namespace OVL::Social {

const std::map<int, std::string>& shareOptionNames()
{
    static const std::map<int, std::string> names{
        {shareOptionFacebook, "facebook"}, {shareOptionTwitter, "twitter"}, {shareOptionEmail, "email"}};
    return names;
}

}  // namespace OVL::Social
