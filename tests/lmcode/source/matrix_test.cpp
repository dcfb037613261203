/*
 * Tests how transforms build up on the shared matrix stacks and how a captured set maps points
 * between local and window space. The fixture works on the object that lm::matrixStacks() returns,
 * so it clears that object before and after each test. The mapping tests set up the camera, apply
 * transforms, call capture(), and only then project or unproject.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "lmcode/source/matrix_set.h"
#include "lmcode/source/matrix_stacks.h"

namespace {

void expectPoint(const lm::Point& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
    EXPECT_NEAR(actual.z, z, 1e-3f);
}

class MatrixStacksTest : public ::testing::Test {
protected:
    // The screen scale is set apart from reset(), and both calls are repeated in TearDown() so
    // that a test that changes the scale leaves nothing behind.
    void SetUp() override {
        stacks.reset();
        stacks.setScreenScale(1.0f);
    }
    void TearDown() override {
        stacks.reset();
        stacks.setScreenScale(1.0f);
    }
    // The 2D camera of a window of 1024 × 768 points.
    void window2D() {
        stacks.setViewport(0, 0, 1024, 768);
        stacks.setOrthoProjection(0, 1024, 768, 0, -1, 1);
    }
    lm::MatrixStacks& stacks = lm::matrixStacks();
};

TEST_F(MatrixStacksTest, StartsWithIdentityAndAnEmptyViewport) {
    EXPECT_EQ(stacks.getModelviewProjection(), glm::mat4(1.0f));
    const lm::Rect viewport = stacks.getViewport();
    EXPECT_EQ(viewport.width, 0.0f);
    EXPECT_EQ(viewport.height, 0.0f);
}

TEST_F(MatrixStacksTest, PopRestoresThePushedMatrixAndKeepsTheFirstEntry) {
    stacks.pushModelview();
    stacks.translate(5, 6, 0);
    stacks.popModelview();
    EXPECT_EQ(stacks.getModelview(), glm::mat4(1.0f));
    // This pop meets only the first entry, which has to stay so that the translate below still has
    // a matrix to act on.
    stacks.popModelview();
    stacks.translate(1, 0, 0);
    EXPECT_EQ(stacks.getModelview()[3][0], 1.0f);

    stacks.setViewport(1, 2, 3, 4);
    stacks.pushViewport();
    stacks.setViewport(0, 0, 10, 10);
    stacks.popViewport();
    EXPECT_EQ(stacks.getViewport().width, 3.0f);
}

TEST_F(MatrixStacksTest, OrthoAtScaleTwoSpansTheWholeWindow) {
    stacks.setScreenScale(2.0f);
    stacks.setOrthoProjection(0, 512, 384, 0, -1, 1);
    // At scale 2 the bounds 512 × 384 span 1024 × 768, so this corner is the bottom right: x 1, y
    // -1.
    const glm::vec4 corner = stacks.getProjection() * glm::vec4(1024, 768, 0, 1);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f);
}

TEST_F(MatrixStacksTest, PositiveRotationTurnsClockwiseOnScreen) {
    stacks.rotate(90, 0, 0, 1);
    // (1, 0) turns to (0, 1), which is clockwise on a screen whose y grows downward.
    const glm::vec4 turned = stacks.getModelview() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

TEST_F(MatrixStacksTest, ProjectAndUnprojectUnderThe2DCamera) {
    window2D();
    stacks.translate(100, 50, 0);
    lm::MatrixSet set;
    set.capture();
    // Local z 0 lies halfway between the depth bounds -1 and 1, hence window depth 0.5.
    expectPoint(set.project(0, 0, 0), 100, 50, 0.5f);
    expectPoint(set.unproject(100, 50, 0.5f), 0, 0, 0);

    stacks.scale(2, 2, 1);
    // The new scale reaches the set only through another capture. Then (120 - 100) / 2 gives 10
    // and (60 - 50) / 2 gives 5.
    set.capture();
    expectPoint(set.unproject(120, 60, 0.5f), 10, 5, 0);
}

TEST_F(MatrixStacksTest, UnprojectUndoesProjectAtAnyDepth) {
    window2D();
    stacks.translate(300, 200, 0);
    stacks.rotate(30, 0, 0, 1);
    stacks.scale(1.5f, 0.5f, 1);
    lm::MatrixSet set;
    set.capture();
    for (const lm::Point& local : {lm::Point(0, 0, 0), lm::Point(40, -7, 0.25f), lm::Point(-3, 90, -0.5f)}) {
        const lm::Point window = set.project(local);
        expectPoint(set.unproject(window), local.x, local.y, local.z);
    }
}

TEST_F(MatrixStacksTest, ASetNeverCapturedMapsToTheOriginAndCannotUnproject) {
    const lm::MatrixSet set;
    const lm::Point projected = set.project(40, 30, 0);
    EXPECT_EQ(projected.x, 0.0f);
    EXPECT_EQ(projected.y, 0.0f);
    EXPECT_TRUE(std::isnan(set.unproject(5, 5, 0).x));
}

TEST_F(MatrixStacksTest, AnObjectDrawnAtScaleZeroCannotUnproject) {
    window2D();
    // Scaling x and y by 0 leaves a matrix without an inverse, which unproject() reports as NaN.
    stacks.scale(0, 0, 1);
    lm::MatrixSet set;
    set.capture();
    EXPECT_TRUE(std::isnan(set.unproject(5, 5, 0.5f).y));
}

}  // namespace
