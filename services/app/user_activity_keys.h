#pragma once

namespace ovl {

// The hand-off activity's user-info key of the deep link it continues: the
// player publishes it and the delegate reads it back.
inline constexpr const char* kOVLUserActivityUserInfoDeepLink = "kOVLUserActivityUserInfoDeepLink";

}  // namespace ovl
