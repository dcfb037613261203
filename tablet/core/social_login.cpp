/*
 * Ties the application delegate to the social login session: it opens and closes the session,
 * hands it the returning URL and reacts to its state changes. Login and logout are broadcast from
 * handleSocialLoginReturn() and closeSession(), while sessionStateChanged() clears tokens, logs
 * and shows errors.
 */
#include "lmcode/source/message_center.h"
#include "platform/foundation/log.h"
#include "platform/ui/alert_view.h"
#include "tablet/core/app_delegate.h"
#include "tablet/data/globals.h"

bool AppDelegate::openSessionWithAllowLoginUI(bool allow)
{
    // The completion may run after the delegate is gone; the weak pointer then reduces it to a log
    // line.
    std::weak_ptr<ovl::OVLBaseAppDelegate> weak = weak_from_this();
    const bool open = social::LoginSession::active().open(
        allow, [weak](social::LoginSession& session, social::SessionState state,
                      const std::optional<foundation::Error>& error) {
            foundation::log("openSessionWithAllowLoginUI COMPLETE");
            if (auto self = std::static_pointer_cast<AppDelegate>(weak.lock()))
                self->sessionStateChanged(session, state, error);
        });
    foundation::log("-------------- openSessionWithAllowLoginUI(): status: " + std::to_string(open ? 1 : 0));
    return open;
}

void AppDelegate::sessionStateChanged(social::LoginSession& session, social::SessionState state,
                                      const std::optional<foundation::Error>& error)
{
    foundation::log("-------------- sessionStateChanged(): " + std::to_string(int(state)));
    // A failed login is handled like a closed session, so neither leaves its token behind.
    if (state == social::SessionState::Closed || state == social::SessionState::ClosedLoginFailed) {
        session.closeAndClearTokenInformation();
    } else if (state == social::SessionState::Open) {
        foundation::log("Session opened");
        if (!error) foundation::log("User session found");
    }
    // An error is shown whatever the state, once the token has been dealt with.
    if (error) {
        auto alert = std::make_shared<ui::AlertView>("Error", error->localizedDescription());
        alert->addButtonWithTitle("OK");
        alert->show();
    }
}

void AppDelegate::closeSession()
{
    foundation::log("-------------- closeSession()");
    social::LoginSession::active().closeAndClearTokenInformation();
    lm::MessageCenter::broadcastMessage(OVL::facebookLoggedOutMessage);
}

bool AppDelegate::handleSocialLoginReturn(const std::string& url)
{
    const bool accepted = social::LoginSession::active().handleOpenURL(url);
    // A URL the session turns down is no login and sends no message.
    if (accepted) lm::MessageCenter::broadcastMessage(OVL::facebookLoggedInMessage);
    return accepted;
}
