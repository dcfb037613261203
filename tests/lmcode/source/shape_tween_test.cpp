/*
 * Checks that a shape may be deleted by the completion message of one of its own tweens while
 * another is still running. The message reaches NotifiedShape, whose hook removes the shape from
 * the root during the update.
 */
#include <gtest/gtest.h>

#include <functional>

#include "lmcode/source/easing.h"
#include "lmcode/source/rect_shape.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

// A shape that hands its tween completions to a hook.
class NotifiedShape : public lm::RectShape {
public:
    NotifiedShape() : lm::RectShape(10, 10, 0) {}
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override {
        if (onMessage) {
            // The hook may delete this shape and its onMessage member with it, so a local copy is
            // called.
            const auto hook = onMessage;
            hook();
        } else {
            lm::RectShape::messageHandler(message, dictionary, sender);
        }
    }
    std::function<void()> onMessage;
};

class ShapeTweenTest : public lmtest::SceneTest {};

}  // namespace

TEST_F(ShapeTweenTest, AShapeDeletedInsideItsOwnCompletionStopsItsColourTween) {
    auto* shape = root->addChild(new NotifiedShape());
    shape->alphaTween.endValue = 0.0f;
    shape->alphaTween.setTweenFunction(lm::linearFunc).setDuration(0.5f);
    shape->alphaTween.setNotification(shape, "FADED_OUT_MESSAGE");
    shape->fillColorTween.endValue = lm::Color(1, 0, 0, 1);
    shape->fillColorTween.setTweenFunction(lm::linearFunc).setDuration(2.0f);
    int completions = 0;
    shape->onMessage = [&, shape] {
        ++completions;
        root->removeChild(shape, true);
    };
    shape->alphaTween.start();
    shape->fillColorTween.start();
    // 0.6 seconds is past the alpha tween's 0.5 but well short of the colour tween's 2.0, so the
    // colour tween is still active at the deletion.
    clock->advance(0.6);
    runUpdate();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(root->getNumChildren(), 0);
}
