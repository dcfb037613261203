#pragma once

#include <string>

#include "platform/foundation/value.h"

namespace ovl {

// What the viewer's data provider writes to a user-data file: a name (the
// file name part) and the dictionary written as the file's JSON object.
class OVLUserDataProtocol {
public:
    virtual ~OVLUserDataProtocol() = default;
    virtual std::string name() const = 0;
    virtual foundation::Value dictionaryRepresentation() const = 0;
};

}  // namespace ovl
