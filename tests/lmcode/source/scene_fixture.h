#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/draw_order.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/event.h"
#include "lmcode/source/event_center.h"
#include "lmcode/source/matrix_stacks.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/object.h"
#include "lmcode/source/object_modifier.h"
#include "lmcode/source/thread_center.h"
#include "platform/foundation/clock.h"

namespace lmtest {

// A node whose behaviour a test gives with lambdas, optionally with a fixed
// size of its own (a plain leaf has empty bounds).
class Probe : public lm::Object {
public:
    explicit Probe(const std::string& probeName = "") : lm::Object(probeName) {}
    Probe(const std::string& probeName, const lm::Rect& ownBounds) : lm::Object(probeName), size(ownBounds) {}

    // Each hook runs from a copy, so it may delete this node.
    void update() override { run(onUpdate); }
    void draw() override { run(onDraw); }
    void eventHandler(lm::Event& event) override { run(onEvent, event); }
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override {
        if (onMessage) {
            run(onMessage, message, dictionary, sender);
        } else {
            lm::Object::messageHandler(message, dictionary, sender);
        }
    }
    lm::Rect getBounds() const override { return size ? *size : lm::Object::getBounds(); }

    std::optional<lm::Rect> size;
    std::function<void()> onUpdate;
    std::function<void()> onDraw;
    std::function<void(lm::Event&)> onEvent;
    std::function<void(const std::string&, const lm::Dictionary&, lm::Object*)> onMessage;

private:
    template <typename Hook, typename... Args>
    static void run(const Hook& hook, Args&&... args) {
        if (hook) {
            const Hook copy = hook;
            copy(std::forward<Args>(args)...);
        }
    }
};

// Drives frames the way the framework window does, headless: a virtual clock,
// a root object under a 1024 × 768 two-dimensional camera, and the update
// pass (events, messages, workers, tree) and draw pass (draw orders, tree).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::setSharedClock(clock);
        lm::getElapsedTime();
        root = std::make_unique<lm::Object>("root");
    }
    void TearDown() override {
        root.reset();
        runUpdate();
        foundation::setSharedClock(nullptr);
    }

    void runUpdate() {
        lm::EventCenter::get().processEvents(queue);
        queue.clear();
        lm::MessageCenter::update();
        lm::ThreadCenter::update();
        if (root) root->updateTree();
    }
    void runDraw() {
        lm::resetDrawOrderCounter();
        lm::EventCenter::get().resetDrawOrders();
        lm::MatrixStacks& stacks = lm::matrixStacks();
        stacks.reset();
        stacks.setViewport(0, 0, 1024, 768);
        stacks.setOrthoProjection(0, 1024, 768, 0, -1, 1);
        lm::currentCameraType = 1;
        if (root) root->drawTree();
    }
    // Advances the clock, then one update and one draw.
    void frame(double seconds = 1.0 / 60.0) {
        clock->advance(seconds);
        runUpdate();
        runDraw();
    }
    void queueInput(int type, float x, float y) {
        lm::Event event;
        event.type = type;
        event.globalPosition = lm::Point(x, y, 0.0f);
        event.touchID = 0;
        queue.push_back(event);
    }

    std::shared_ptr<foundation::VirtualClock> clock = std::make_shared<foundation::VirtualClock>();
    std::unique_ptr<lm::Object> root;
    std::deque<lm::Event> queue;
};

}  // namespace lmtest
