/*
 * Drives an alert window against a test platform that keeps a list of requested alerts, so a test
 * can press a button by calling the stored clicked callback. The alert is shown from inside a
 * probe's update, and the answer comes back to that probe's onMessage, which appends it to
 * answers. A request must be shown before platform->alerts is indexed. The later tests change the
 * handler, or destroy it or the alert window, between the request and the click.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/alert_window.h"
#include "tests/lmcode/source/scene_fixture.h"
#include "tests/lmcode/source/test_platform.h"

namespace {

// framesBefore is the number of completed steps when the answer came in: 1 means after the first
// frame and before the second has finished.
struct Answer {
    std::string message;
    int index = -1;
    lm::Object* sender = nullptr;
    int framesBefore = 0;
};

// A scene whose asker shows an alert from its update, as scene code does.
class AlertWindow : public lmtest::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        platform = std::make_unique<lmtest::TestPlatform>(nullptr, nullptr);
        asker = root->addChild(new lmtest::Probe("asker"));
        asker->onMessage = [this](const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) {
            answers.push_back({message, dictionary.getInt("index"), sender, frames});
        };
    }
    void TearDown() override
    {
        platform.reset();
        SceneTest::TearDown();
    }
    void showFromUpdate(lmUIAlertWindow& alert, const std::string& message)
    {
        // The alert is captured by reference, which holds because step() runs the update before
        // this method returns. Clearing onUpdate makes the alert show once instead of on each
        // later frame.
        asker->onUpdate = [this, &alert, message] {
            alert.show("Update required", "Please update.", asker, message);
            asker->onUpdate = nullptr;
        };
        step();
    }
    void step()
    {
        frame();
        // Counted after the frame, so an answer delivered while a frame runs still carries the
        // previous count.
        ++frames;
    }

    std::unique_ptr<lmtest::TestPlatform> platform;
    lmtest::Probe* asker = nullptr;
    std::vector<Answer> answers;
    int frames = 0;
};

TEST_F(AlertWindow, ShowsCancelAndOkAndAnswersWithinTheFrame)
{
    lmUIAlertWindow alert;
    showFromUpdate(alert, "UPDATE_ALERT_MESSAGE");
    ASSERT_EQ(platform->alerts.size(), 1u);
    const lm::AlertRequest& shown = platform->alerts[0];
    EXPECT_EQ(shown.title, "Update required");
    EXPECT_EQ(shown.message, "Please update.");
    EXPECT_EQ(shown.cancelButtonTitle, "Cancel");
    EXPECT_EQ(shown.otherButtonTitle, "OK");

    shown.clicked(1);
    ASSERT_EQ(answers.size(), 1u) << "delivered at once, not queued for the next frame";
    EXPECT_EQ(answers[0].message, "UPDATE_ALERT_MESSAGE");
    EXPECT_EQ(answers[0].index, 1);
    EXPECT_EQ(answers[0].sender, nullptr);
    EXPECT_EQ(answers[0].framesBefore, 1);

    shown.clicked(0);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].index, 0) << "Cancel answers 0";
    // One more frame gives a queued duplicate the chance to arrive; the count must stay at 2.
    step();
    EXPECT_EQ(answers.size(), 2u) << "nothing arrives again through the queue";
}

TEST_F(AlertWindow, ASecondShowReplacesHandlerAndMessage)
{
    auto* other = root->addChild(new lmtest::Probe("other"));
    std::vector<std::string> otherAnswers;
    other->onMessage = [&](const std::string& message, const lm::Dictionary&, lm::Object*) {
        otherAnswers.push_back(message);
    };
    lmUIAlertWindow alert;
    showFromUpdate(alert, "FIRST_MESSAGE");
    alert.show("Log out", "Log out of Facebook?", other, "SECOND_MESSAGE");
    ASSERT_EQ(platform->alerts.size(), 2u);
    // The first request's callback is clicked, yet the answer carries the second message to the
    // second handler: the alert window holds one current target, not one per request.
    platform->alerts[0].clicked(1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(otherAnswers, (std::vector<std::string>{"SECOND_MESSAGE"}));
}

TEST_F(AlertWindow, AnAnswerAfterTheHandlerOrTheAlertIsGoneIsDropped)
{
    lmUIAlertWindow alert;
    showFromUpdate(alert, "CLEAR_HISTORY_MESSAGE");
    delete asker;
    asker = nullptr;
    platform->alerts.at(0).clicked(1);
    EXPECT_TRUE(answers.empty()) << "the destroyed handler is not called";

    auto second = std::make_unique<lmUIAlertWindow>();
    auto* handler = root->addChild(new lmtest::Probe("handler"));
    int calls = 0;
    handler->onMessage = [&](const std::string&, const lm::Dictionary&, lm::Object*) { ++calls; };
    second->show("Clear", "Clear history?", handler, "CLEAR_MESSAGE");
    // The handler stays alive here, so a count of zero can only come from the alert window being
    // gone.
    second.reset();
    platform->alerts.at(1).clicked(1);
    EXPECT_EQ(calls, 0) << "the platform's late answer cannot reach a destroyed alert window";
}

}  // namespace
