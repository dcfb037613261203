#pragma once

namespace ovl {

// Whether the device can send mail; when it cannot, tells the viewer so in an
// alert ("Email not available") before the caller gives up on the mail.
bool ovlCanSendMailOrExplain();

}  // namespace ovl
