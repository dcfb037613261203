#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/error.h"

namespace social {

// The social network's login session, as its SDK offers it: opened from a
// token kept on the device or through the network's login page, which hands
// its answer back to the application as a URL of the network's scheme.
// Here the login page is a local stand-in: it accepts or refuses as
// LoginPage::accepts says and returns at once, through the application
// delegate's URL opening. The token lives in the keychain.
enum class SessionState { Created, CreatedOpening, Open, ClosedLoginFailed, Closed };

inline constexpr const char* kLoginReturnScheme = "ovlsocial";
inline constexpr const char* kLoginPageSourceApplication = "social-login";
inline constexpr const char* kSocialErrorDomain = "social.login";

struct LoginPage {
    // Whether the viewer grants the login (a switch for demos and tests).
    static bool& accepts();
};

class LoginSession {
public:
    using StateHandler =
        std::function<void(LoginSession&, SessionState, const std::optional<foundation::Error>&)>;

    static LoginSession& active();
    // A new active session (tests).
    static void resetActive();

    SessionState state() const { return state_; }
    bool isOpen() const { return state_ == SessionState::Open; }

    // Opens with the kept token at once (true). Without one, with the login
    // interface allowed, shows the login page (false now; the answer comes
    // back as a URL for handleOpenURL); otherwise false. The handler hears
    // every later change of state.
    bool open(bool allowLoginUI, StateHandler handler);
    // The login page's return: true when the URL carries a granted login,
    // which opens the session; a refusal closes it as failed. URLs of other
    // schemes are not the session's: false, nothing changes.
    bool handleOpenURL(const std::string& url);
    // The application became active again: a login page left without an
    // answer counts as cancelled.
    void handleDidBecomeActive();
    void close();
    void closeAndClearTokenInformation();

private:
    void changeState(SessionState state, std::optional<foundation::Error> error = std::nullopt);

    SessionState state_ = SessionState::Created;
    StateHandler handler_;
};

}  // namespace social
