/*
 * Tests the scene node: its child list, geometry, messages, modifiers, copying and XML form, and
 * the update and draw walks over the tree. Most tests build nodes below the fixture's root, run
 * frame() and then read what the walks left in the nodes, such as draw order, applied alpha and
 * captured matrices. Hooks on the probes log calls or change the tree in the middle of a walk.
 * Where a node is deleted that way, the tests also check that the modelview stack is back at
 * identity, so that pushes and pops stay balanced.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lmtest::Probe;

// Rotated frames come out of sine and cosine, so the edges are compared with a small tolerance
// instead of exactly.
void expectRect(const lm::Rect& r, float x, float y, float width, float height) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, width, 1e-3f);
    EXPECT_NEAR(r.height, height, 1e-3f);
}

class ObjectTest : public lmtest::SceneTest {};

TEST_F(ObjectTest, AddingAChildThatHasAParentMovesItWithAWarning) {
    auto* a = root->addChild(new lm::Object("a"));
    auto* b = root->addChild(new lm::Object("b"));
    auto* child = a->addChild(new lm::Object("kid"));

    // Capture starts after the first adds, so the expected text holds only what this one move
    // prints.
    testing::internal::CaptureStdout();
    b->addChild(child);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "lmCode::Child kidadded in two place, removing from old...\n");
    EXPECT_EQ(a->getNumChildren(), 0);
    EXPECT_EQ(child->getParent(), b);

    testing::internal::CaptureStdout();
    // addChildAt() moves the child just as addChild() does, but prints no warning.
    a->addChildAt(child, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(b->getNumChildren(), 0);
    EXPECT_EQ(child->getParent(), a);
}

TEST_F(ObjectTest, ChildListOperations) {
    auto* a = root->addChild(new lm::Object("a"));
    auto* b = root->addChild(new lm::Object("b"));
    // Inserting at index 1 pushes b back, so the order is a, c, b.
    auto* c = root->addChildAt(new lm::Object("c"), 1);
    EXPECT_EQ(root->getChildIndex(c), 1);
    EXPECT_EQ(root->getChild(2), b);
    // An index outside the list gives null at either end, and the name lookup below is case
    // sensitive.
    EXPECT_EQ(root->getChild(3), nullptr);
    EXPECT_EQ(root->getChild(-1), nullptr);
    EXPECT_EQ(root->getChildByName("b"), b);
    EXPECT_EQ(root->getChildByName("B"), nullptr);

    // Front means the end of the list, which is drawn last: a, c, b becomes c, b, a. Moving b to
    // the back then gives b, c, a.
    root->moveChildToFront(a);
    EXPECT_EQ(root->getChild(2), a);
    root->moveChildToBack(b);
    EXPECT_EQ(root->getChild(0), b);

    lm::Object stranger;
    // A node that is not in the list leaves it unchanged, and removing it reports false.
    root->moveChildToFront(&stranger);
    EXPECT_EQ(root->getNumChildren(), 3);
    EXPECT_FALSE(root->removeChild(&stranger, false));

    // With false the node is only detached, so the test has to delete it.
    EXPECT_TRUE(root->removeChild(c, false));
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(root->getChildIndex(c), -1);
    delete c;
    root->removeAllChildren(true);
    EXPECT_EQ(root->getNumChildren(), 0);
}

TEST_F(ObjectTest, DestroyingAChildDetachesItFromItsParent) {
    auto* keep = root->addChild(new Probe("keep"));
    auto* gone = root->addChild(new Probe("gone"));
    // Deleting a node directly also takes it out of its parent's list, so no dangling pointer is
    // left for the frame below to walk into.
    delete gone;
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(root->getChild(0), keep);
    frame();
    // The root takes number 0, so its only remaining child gets 1.
    EXPECT_EQ(keep->getDrawOrder(), 1);
}

TEST_F(ObjectTest, BoundsStartWithTheFirstChildWhateverItsVisibility) {
    auto* hidden = root->addChild(new Probe("hidden", lm::Rect(0, 0, 10, 10)));
    hidden->position = lm::Point(-50, -50);
    hidden->visible = false;
    auto* shown = root->addChild(new Probe("shown", lm::Rect(0, 0, 20, 20)));
    shown->position = lm::Point(100, 100);
    // The hidden child is first and so starts the union: x and y run from -50 to 100 + 20, which
    // makes 170 each way.
    expectRect(root->getBounds(), -50, -50, 170, 170);

    root->moveChildToBack(shown);
    // Now the visible child starts the union and the hidden one, no longer first, is left out.
    expectRect(root->getBounds(), 100, 100, 20, 20);
}

TEST_F(ObjectTest, FramesFollowPositionScaleOffsetAndRotation) {
    struct Case {
        float rotation;
        lm::Point scale;
        lm::Point offset;
        float x, y, width, height;
    };
    // Rows give rotation, scale and offset, then the expected frame of a 100 × 50 rect at (10,
    // 20). At 90 degrees (x, y) turns to (-y, x), so x runs from -50 to 0 and y from 0 to 100
    // before the position is added, giving -40, 20, 50, 100. In the last row the offset centers
    // the rect first, so half of each side of the turned frame is (50 + 25) × 0.7071, or 53.033.
    const Case cases[] = {
        {0, {1, 1, 1}, {0, 0, 0}, 10, 20, 100, 50},
        {0, {2, 0.5f, 1}, {0, 0, 0}, 10, 20, 200, 25},
        {0, {1, 1, 1}, {-50, -25, 0}, -40, -5, 100, 50},
        {90, {1, 1, 1}, {0, 0, 0}, -40, 20, 50, 100},
        {180, {1, 1, 1}, {0, 0, 0}, -90, -30, 100, 50},
        {45, {1, 1, 1}, {-50, -25, 0}, 10 - 53.033f, 20 - 53.033f, 106.066f, 106.066f},
    };
    for (const Case& c : cases) {
        Probe node("n", lm::Rect(0, 0, 100, 50));
        node.position = lm::Point(10, 20);
        node.rotation = c.rotation;
        node.scale = c.scale;
        node.offset = c.offset;
        // Names the row in a failure report, since all the rows share the same check.
        SCOPED_TRACE(c.rotation);
        expectRect(node.getFrame(), c.x, c.y, c.width, c.height);
    }
}

TEST_F(ObjectTest, AlignmentMovesTheBoundsOntoTheOrigin) {
    struct Case {
        int code;
        float x, y;
    };
    // The offset moves the chosen point of the bounds to the origin. Code 1 takes the top left
    // corner, so it is (-10, -20). Code 5 takes the center at (10 + 50, 20 + 25), so it is (-60,
    // -45). Code 9 takes the bottom right corner at (110, 70).
    const Case cases[] = {{1, -10, -20}, {3, -110, -20}, {5, -60, -45}, {7, -10, -70}, {9, -110, -70}};
    for (const Case& c : cases) {
        Probe node("n", lm::Rect(10, 20, 100, 50));
        // Alignment sets only x and y, so this z has to survive it.
        node.offset.z = 3;
        node.setAlignment(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(node.getAlignment(), c.code);
        EXPECT_FLOAT_EQ(node.offset.x, c.x);
        EXPECT_FLOAT_EQ(node.offset.y, c.y);
        EXPECT_FLOAT_EQ(node.offset.z, 3);
    }
    Probe unaligned("n", lm::Rect(10, 20, 100, 50));
    unaligned.offset = lm::Point(4, 4);
    // This alignment leaves an offset set by hand as it is, rather than clearing it.
    unaligned.setAlignment(lm::LM_ALIGN_NONE);
    EXPECT_EQ(unaligned.offset, lm::Point(4, 4));
}

TEST_F(ObjectTest, MessagesWithoutAnOverrideReachTheFirstHandlingAncestor) {
    auto* handler = root->addChild(new Probe("handler"));
    std::vector<std::string> seen;
    // Starts as a non-null pointer so that the null expected at the end can only come from the
    // handler.
    lm::Object* seenSender = root.get();
    handler->onMessage = [&](const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) {
        seen.push_back(message + dictionary.getString("k"));
        seenSender = sender;
    };
    auto* middle = handler->addChild(new lm::Object("middle"));
    auto* leaf = middle->addChild(new lm::Object("leaf"));
    lm::Dictionary payload;
    payload.set("k", "v");
    // The handler is called directly, so no frame is needed. Leaf and middle are plain objects
    // that pass the message up to the probe. The payload arrives whole, but the sender given here
    // doesn't: the probe sees null.
    leaf->messageHandler("HELLO_MESSAGE", payload, leaf);
    EXPECT_EQ(seen, std::vector<std::string>{"HELLO_MESSAGEv"});
    EXPECT_EQ(seenSender, nullptr);
}

TEST_F(ObjectTest, TotalSizeCountsTheSubtree) {
    lm::Object node;
    node.addChild(new lm::Object());
    node.addChild(new lm::Object());
    // The node itself and its two children count, each with the size of a bare object.
    EXPECT_EQ(node.getTotalSizeInBytes(), 3 * lm::Object().getSizeInBytes());
}

TEST_F(ObjectTest, DrawWalkNumbersCapturesAndMultipliesAlpha) {
    auto* parent = root->addChild(new Probe("parent"));
    parent->position = lm::Point(100, 50);
    parent->scale = lm::Point(2, 2, 1);
    parent->alpha = 0.5f;
    auto* first = parent->addChild(new Probe("first", lm::Rect(0, 0, 10, 10)));
    first->position = lm::Point(10, 5);
    first->alpha = 0.5f;
    auto* hidden = parent->addChild(new Probe("hidden"));
    hidden->visible = false;
    auto* last = root->addChild(new Probe("last"));
    frame();

    // Numbers follow the walk, with a parent before its children: parent 1, first 2, last 3. The
    // hidden node keeps -1 and uses up no number.
    EXPECT_EQ(root->getDrawOrder(), 0);
    EXPECT_EQ(parent->getDrawOrder(), 1);
    EXPECT_EQ(first->getDrawOrder(), 2);
    EXPECT_EQ(hidden->getDrawOrder(), -1);
    EXPECT_EQ(last->getDrawOrder(), 3);
    // A node's own alpha is multiplied by that of its parent: 0.5 × 0.5.
    EXPECT_FLOAT_EQ(first->getAppliedAlpha(), 0.25f);
    EXPECT_EQ(first->getMatrixSet().cameraType, 1);

    // The conversions use the matrices captured in the draw, so they need the frame above. Local
    // (1, 1) plus the position (10, 5) is (11, 6), doubled by the parent and moved by (100, 50) to
    // (122, 62).
    const lm::Point global = first->localToGlobal(lm::Point(1, 1));
    EXPECT_NEAR(global.x, 100 + 2 * 11, 1e-3f);
    EXPECT_NEAR(global.y, 50 + 2 * 6, 1e-3f);
    const lm::Point back = first->globalToLocal(global);
    EXPECT_NEAR(back.x, 1, 1e-3f);
    EXPECT_NEAR(back.y, 1, 1e-3f);
    // The point goes from one node to window space and on to the other: (100 + 2 × 10, 50 + 2 ×
    // 5). The last node has no transform of its own, so the result equals the window point.
    const lm::Point inLast = last->objectToLocal(*first, lm::Point(0, 0));
    EXPECT_NEAR(inLast.x, 120, 1e-3f);
    EXPECT_NEAR(inLast.y, 60, 1e-3f);
    EXPECT_EQ(lm::matrixStacks().getModelview(), glm::mat4(1.0f));
}

TEST_F(ObjectTest, RotationAboutThePositionUnderTheCamera) {
    auto* node = root->addChild(new Probe("turned", lm::Rect(0, 0, 100, 50)));
    node->position = lm::Point(200, 100);
    node->rotation = 90;
    frame();
    // The turn takes (100, 0) to (0, 100), and the position then makes it (200, 200).
    const lm::Point corner = node->localToGlobal(lm::Point(100, 0));
    EXPECT_NEAR(corner.x, 200, 1e-3f);
    EXPECT_NEAR(corner.y, 200, 1e-3f);
    // Turned, the rect covers x 150 to 200 and y 100 to 200. The second point would be inside only
    // without the rotation.
    EXPECT_TRUE(node->pointInside(180, 150, 0, true));
    EXPECT_FALSE(node->pointInside(250, 120, 0, true));
}

// Logs each set-up and set-down under its label, so that tests can compare the order of the calls
// with that of the draws.
class RecordingModifier : public lm::ObjectModifier {
public:
    RecordingModifier(std::vector<std::string>& journal, std::string label) : log(journal), name(std::move(label)) {}
    lm::ObjectModifier* copy() const override { return new RecordingModifier(log, name); }
    void doSetUp(lm::Object& object) override { log.push_back(name + " up " + object.name); }
    // The object comes as a pointer here because the node may have been destroyed since doSetUp();
    // null then stands for it.
    void doSetDown(lm::Object* object) override
    {
        log.push_back(name + " down " + (object != nullptr ? object->name : std::string("(gone)")));
    }
    // A reference, so that copies write to the same log. The log has to outlive the modifier and
    // its copies.
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(ObjectTest, ModifiersBracketTheSubtreeInTheSameOrder) {
    std::vector<std::string> log;
    RecordingModifier first(log, "m1");
    RecordingModifier second(log, "m2");
    RecordingModifier off(log, "off");
    off.enabled = false;
    auto* node = root->addChild(new Probe("node"));
    node->addModifier(&first);
    node->addModifier(&off);
    node->addModifier(&second);
    node->onDraw = [&] { log.push_back("draw node"); };
    auto* child = node->addChild(new Probe("child"));
    child->onDraw = [&] { log.push_back("draw child"); };
    frame();
    // Set-down waits until the children are drawn and runs in the order of adding, not in reverse.
    // The disabled modifier gets neither call.
    EXPECT_EQ(log, (std::vector<std::string>{"m1 up node", "m2 up node", "draw node", "draw child", "m1 down node",
                                             "m2 down node"}));
    // The modifiers are locals and the node outlives them, so they are taken off before the test
    // ends, with false so that they are not deleted. A second removal finds nothing and returns
    // false.
    EXPECT_TRUE(node->removeModifier(&off, false));
    EXPECT_FALSE(node->removeModifier(&off, false));
    node->removeModifier(&first, false);
    node->removeModifier(&second, false);
}

TEST_F(ObjectTest, SetDownRunsWhenTheNodeOrItsModifierGoesDuringTheDraw) {
    struct Case {
        const char* name;
        bool deleteInChild;
        std::vector<std::string> expected;
    } cases[] = {
        {"own draw", false, {"m1 up node", "m2 up node", "m1 down (gone)", "m2 down (gone)"}},
        {"child's draw", true, {"m1 up node", "m2 up node", "m1 down (gone)", "m2 down (gone)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        RecordingModifier first(log, "m1");
        RecordingModifier second(log, "m2");
        auto* node = root->addChild(new Probe("node"));
        node->addModifier(&first);
        node->addModifier(&second);
        // Depending on the row, either the node deletes itself from its own draw, or its child
        // deletes it and thereby goes with it.
        auto* child = node->addChild(new Probe("child"));
        (c.deleteInChild ? child : node)->onDraw = [this, node] { root->removeChild(node, true); };
        frame();
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(lm::matrixStacks().getModelview(), glm::mat4(1.0f)) << c.name;
    }

    // A modifier removed meanwhile is still set down; one destroyed is skipped.
    std::vector<std::string> log;
    RecordingModifier kept(log, "kept");
    // Made with new because the removal below passes true, which destroys it. The other modifier
    // is a local and is removed with false.
    auto* doomed = new RecordingModifier(log, "doomed");
    auto* node = root->addChild(new Probe("node"));
    node->addModifier(doomed);
    node->addModifier(&kept);
    node->onDraw = [&] {
        node->removeModifier(doomed, true);
        node->removeModifier(&kept, false);
    };
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"doomed up node", "kept up node", "kept down node"}));
}

TEST_F(ObjectTest, UpdateWalkRunsTweensThenUpdateThenChildrenOfVisibleNodes) {
    std::vector<std::string> log;
    auto* node = root->addChild(new Probe("node"));
    node->alphaTween.startValue = 1.0f;
    node->alphaTween.endValue = 0.0f;
    // The tween is short enough to end within the single frame() below, and its end is what sends
    // the notification.
    node->alphaTween.setTweenFunction(lm::linearFunc).setDuration(0.01f);
    node->alphaTween.setNotification(node, "FADED_MESSAGE");
    node->onMessage = [&](const std::string& message, const lm::Dictionary&, lm::Object*) { log.push_back(message); };
    node->onUpdate = [&] { log.push_back("update node"); };
    auto* child = node->addChild(new Probe("child"));
    child->onUpdate = [&] { log.push_back("update child"); };
    auto* hidden = node->addChild(new Probe("hidden"));
    hidden->visible = false;
    hidden->onUpdate = [&] { log.push_back("update hidden"); };
    node->alphaTween.start();
    frame();
    // The tween's message comes before the update of its own node, and parents update before
    // children. The hidden child gets no update at all.
    EXPECT_EQ(log, (std::vector<std::string>{"FADED_MESSAGE", "update node", "update child"}));
}

TEST_F(ObjectTest, NodesDeletedDuringTheWalksAreSkippedSafely) {
    auto* a = root->addChild(new Probe("a"));
    auto* b = root->addChild(new Probe("b"));
    auto* c = root->addChild(new Probe("c"));
    int cUpdates = 0;
    int bDraws = 0;
    c->onUpdate = [&] { ++cUpdates; };
    b->onDraw = [&] { ++bDraws; };
    // a deletes its next sibling and then itself within one update.
    a->onUpdate = [&, a, b] {
        delete b;
        root->removeChild(a, true);
    };
    // Made up front but added to the root only during the draw walk, to show how the walk treats a
    // node that joins it.
    auto* late = new Probe("late");
    c->onDraw = [&, c, late] {
        c->onDraw = nullptr;
        root->addChild(late);
        delete c;
    };
    frame();
    // The update walk still reaches c after a has removed both itself and b. As updates come
    // before draws, b is gone before it could draw.
    EXPECT_EQ(cUpdates, 1);
    EXPECT_EQ(bDraws, 0);
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(root->getChild(0), late);
    // A node added during the draw walk is not drawn in that frame, so it has no number yet. In
    // the next frame it follows the root and gets 1.
    EXPECT_EQ(late->getDrawOrder(), -1);
    EXPECT_EQ(lm::matrixStacks().getModelview(), glm::mat4(1.0f));
    frame();
    EXPECT_EQ(late->getDrawOrder(), 1);
}

TEST_F(ObjectTest, HitTestOfANodeWithChildrenIsTheChildrenHitTest) {
    auto* group = root->addChild(new Probe("group", lm::Rect(0, 0, 500, 500)));
    auto* button = group->addChild(new Probe("button", lm::Rect(0, 0, 50, 50)));
    button->position = lm::Point(100, 100);
    frame();
    EXPECT_TRUE(group->pointInside(120, 120, 0, true));
    EXPECT_TRUE(group->pointInside(149, 149, 0, true));
    // The point lies inside the group's own 500 × 500 rect, but with children only their rects
    // count, and the button covers 100 to 150 each way.
    EXPECT_FALSE(group->pointInside(300, 300, 0, true));
    button->visible = false;
    // A hidden child is not hit either, and the group doesn't fall back on its own rect.
    EXPECT_FALSE(group->pointInside(120, 120, 0, true));
}

TEST_F(ObjectTest, CopyDuplicatesPropertiesTweensChildrenAndEvents) {
    auto* original = root->addChild(new Probe("original"));
    original->position = lm::Point(1, 2, 3);
    original->alpha = 0.5f;
    original->rotation = 30;
    original->positionTween.endValue = lm::Point(9, 9, 9);
    original->positionTween.setDuration(2);
    original->addChild(new lm::Object("kid"));
    original->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, nullptr, "TAP");
    // Counted before the copy as a base, since other registrations for this event may exist.
    const int registrations = lm::EventCenter::get().getNumRegistrations(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);

    std::unique_ptr<lm::Object> duplicate(original->copy());
    // The copy gets no name and a uid of its own, so lookups by either can't confuse it with the
    // original.
    EXPECT_EQ(duplicate->name, "");
    EXPECT_NE(duplicate->getUid(), original->getUid());
    EXPECT_EQ(duplicate->position, lm::Point(1, 2, 3));
    EXPECT_FLOAT_EQ(duplicate->alpha, 0.5f);
    // The tween must point at the copy's own position, or starting it would move the original.
    EXPECT_EQ(duplicate->positionTween.target, &duplicate->position);
    EXPECT_EQ(duplicate->positionTween.endValue, lm::Point(9, 9, 9));
    EXPECT_FLOAT_EQ(duplicate->positionTween.duration, 2);
    ASSERT_EQ(duplicate->getNumChildren(), 1);
    // Children are copied too and point to the new parent, while the copy itself belongs to no
    // parent until it is added.
    EXPECT_EQ(duplicate->getChild(0)->getParent(), duplicate.get());
    EXPECT_EQ(duplicate->getParent(), nullptr);
    EXPECT_NE(duplicate->getEventMemory(), nullptr);
    // Copying the event makes a registration of its own, which goes away again when the copy is
    // destroyed below.
    EXPECT_EQ(lm::EventCenter::get().getNumRegistrations(lm::LM_TOUCH_BEGAN_INSIDE_EVENT), registrations + 1);
    duplicate.reset();
    EXPECT_EQ(lm::EventCenter::get().getNumRegistrations(lm::LM_TOUCH_BEGAN_INSIDE_EVENT), registrations);
}

TEST_F(ObjectTest, WritingThenReadingKeepsEveryWrittenProperty) {
    Probe original("title", lm::Rect(0, 0, 40, 20));
    original.position = lm::Point(1.5f, 2, 3);
    original.scale = lm::Point(2, 0.5f, 1);
    // More digits than a float holds: the value is compared exactly below, so the text must keep
    // enough of them to give back the same float.
    original.alpha = 0.123456789f;
    original.rotation = 33.25f;
    original.rotationAxis = lm::Point(1, 0, 0);
    original.visible = false;
    original.matrixOrder = 1;
    original.setAlignment(lm::LM_ALIGN_CENTER_CENTER);
    lm::XMLDocument document;
    original.write(document.getRootNode().addChild("object"));

    const lm::XMLNode written = document.getRootNode().getChild("object");
    // The written type is that of the base class, although the node is a probe.
    EXPECT_EQ(std::string(written.getHandle().attribute("type").value()), "Object");
    EXPECT_EQ(written.getChild("position").getInnerString(), "Point(1.5,2,3)");
    // The rect is the same as the original's, because the offset that centers a node depends on
    // its bounds.
    Probe copy("", lm::Rect(0, 0, 40, 20));
    copy.read(written);
    // Reading takes over the uid, unlike copy(), which gives a new one.
    EXPECT_EQ(copy.getUid(), original.getUid());
    EXPECT_EQ(copy.name, "title");
    EXPECT_EQ(copy.position, original.position);
    EXPECT_EQ(copy.scale, original.scale);
    EXPECT_EQ(copy.alpha, original.alpha);
    EXPECT_EQ(copy.rotation, original.rotation);
    EXPECT_EQ(copy.rotationAxis, original.rotationAxis);
    EXPECT_FALSE(copy.visible);
    EXPECT_EQ(copy.matrixOrder, 1);
    EXPECT_EQ(copy.getAlignment(), lm::LM_ALIGN_CENTER_CENTER);
    // Half of 40 and half of 20, negated, put the center on the origin.
    EXPECT_EQ(copy.offset, lm::Point(-20, -10));
}

}  // namespace
