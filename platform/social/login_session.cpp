/*
 * Moves the login session between its states, driven by a token in the keychain or by an answer
 * URL. open() either finds a token and is done, or enters CreatedOpening and queues an answer to
 * the application delegate. handleOpenURL() takes that answer, stores the token and opens the
 * session, or marks it failed. State changes pass through changeState(), which tells the handler.
 */
#include "platform/social/login_session.h"

#include <memory>

#include "platform/foundation/keychain.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/random.h"
#include "platform/foundation/url.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"

namespace social {

namespace {

constexpr const char* kKeychainService = "social.login";
constexpr const char* kKeychainAccount = "token";

std::unique_ptr<LoginSession>& activeSession()
{
    static std::unique_ptr<LoginSession> session = std::make_unique<LoginSession>();
    return session;
}

std::string newToken()
{
    std::string token;
    for (int i = 0; i < 32; ++i) token += "0123456789abcdef"[foundation::RandomSource::shared().uniform(16)];
    return token;
}

}  // namespace

bool& LoginPage::accepts()
{
    static bool accepts = true;
    return accepts;
}

LoginSession& LoginSession::active() { return *activeSession(); }

// Destroys the former session, so references taken from active() before this call end here.
void LoginSession::resetActive() { activeSession() = std::make_unique<LoginSession>(); }

bool LoginSession::open(bool allowLoginUI, StateHandler handler)
{
    // Set before any change of state, so the handler already hears Open or CreatedOpening before
    // open() returns. It replaces the former handler even when no state changes.
    handler_ = std::move(handler);
    if (foundation::Keychain::shared().password(kKeychainService, kKeychainAccount)) {
        changeState(SessionState::Open);
        return true;
    }
    if (!allowLoginUI) return false;
    // This comes before the answer is queued because handleOpenURL() accepts one only in
    // CreatedOpening.
    changeState(SessionState::CreatedOpening);
    // The login page answers through the application's URL opening, as the
    // network's own page returns to the application that sent the viewer there.
    const std::string answer = std::string(kLoginReturnScheme) + "://authorize#" +
                               (LoginPage::accepts() ? "access_token=" + newToken() : std::string("error=access_denied"));
    foundation::MainQueue::async([answer] {
        if (auto delegate = ui::Application::shared().delegate()) delegate->openURL(answer, kLoginPageSourceApplication);
    });
    return false;
}

bool LoginSession::handleOpenURL(const std::string& text)
{
    const auto url = foundation::Url::parse(text);
    // The state check lets an answer count once: a repeated URL, or one arriving after the session
    // has failed, changes nothing.
    if (!url || url->scheme() != kLoginReturnScheme || state_ != SessionState::CreatedOpening) return false;
    const std::string fragment = url->fragment().value_or("");
    const std::string tokenKey = "access_token=";
    // "access_token=ab12" stores "ab12"; "access_token=" with nothing behind it is treated as a
    // refusal.
    if (fragment.rfind(tokenKey, 0) == 0 && fragment.size() > tokenKey.size()) {
        foundation::Keychain::shared().setPassword(kKeychainService, kKeychainAccount, fragment.substr(tokenKey.size()));
        changeState(SessionState::Open);
        return true;
    }
    changeState(SessionState::ClosedLoginFailed,
                foundation::Error::withDescription(kSocialErrorDomain, 2, "The login was not granted."));
    return false;
}

void LoginSession::handleDidBecomeActive()
{
    // An answer handled earlier has already left CreatedOpening, so nothing happens then. This
    // failure carries no error, unlike a refusal.
    if (state_ == SessionState::CreatedOpening) changeState(SessionState::ClosedLoginFailed);
}

void LoginSession::close()
{
    if (state_ == SessionState::Closed || state_ == SessionState::Created) return;
    changeState(SessionState::Closed);
}

void LoginSession::closeAndClearTokenInformation()
{
    // The token goes even when close() finds nothing to close, so the next open() needs the login
    // page.
    foundation::Keychain::shared().deletePassword(kKeychainService, kKeychainAccount);
    close();
}

void LoginSession::changeState(SessionState state, std::optional<foundation::Error> error)
{
    state_ = state;
    if (handler_) {
        // The handler may call open(), which replaces handler_, so a copy is run. The state is
        // already set, and state() agrees with what the handler is told.
        const StateHandler handler = handler_;
        handler(*this, state, error);
    }
}

}  // namespace social
