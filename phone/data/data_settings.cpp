/*
 * Holds the single settings object, created on the first call to shared().
 */
#include "phone/data/data_settings.h"

namespace ovl {

OVLDataSettings& OVLDataSettings::shared()
{
    static OVLDataSettings settings;
    return settings;
}

}  // namespace ovl
