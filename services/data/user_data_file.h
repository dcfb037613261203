#pragma once

#include <optional>
#include <string>

#include "services/data/user_data_protocol.h"
#include "platform/foundation/error.h"
#include "platform/foundation/value.h"

namespace ovl {

inline constexpr const char* kOVLUserDataErrorDomain = "OVLUserDataErrorDomain";
inline constexpr int kOVLUserDataInvalidRepresentationError = 1;
inline constexpr int kOVLUserDataNoDirectoryError = 2;

// Writes an item's dictionary representation as pretty-printed UTF-8 JSON to
// "OVLUserData_<name>.json" in the directory (an empty directory, outside
// an application group, is an error), atomically (temporary file,
// fsync, rename), creating the directory when missing. A representation that
// is not a JSON object is an error and nothing is written. Failures are
// logged as "JSON Data Error: %@" or "JSON Data write error: %@".
bool saveUserDataItem(const OVLUserDataProtocol& item, const std::string& directory, foundation::Error* error);

// The JSON value of a user-data file; nothing when there is no file, it
// cannot be read, or it is not JSON ("JSON Error: %@" logged for a parse
// error). The name is the file's own: an object's "name" member becomes the
// name it was read under, so that a damaged name can never send the next
// save to another file.
std::optional<foundation::Value> loadUserDataFile(const std::string& name, const std::string& directory);

// Removes the temporary files of user-data saves that never reached their
// rename (".OVLUserData_<name>.json.XXXXXX", the process was killed) and
// have not been touched for a minute, so a save under way is left alone.
void removeAbandonedUserDataTemporaries(const std::string& directory);

}  // namespace ovl
