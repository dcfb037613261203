/*
 * Builds a tree of shapes in the constructor, including two striped groups cut by masks and a
 * picture rendered off screen. The shapes are made with new and handed to the tree, while the
 * scene itself holds the camera, masks and picture texture and lends them out as raw pointers.
 * Afterwards update() turns the star a little on each call, and eventHandler() gives a tapped
 * shape the next palette colour.
 */
#include "tools/lmcode-demo/demo_scene.h"

#include <cmath>

#include "lmcode/source/event.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/shape2d.h"
#include "lmcode/source/stroke.h"
#include "tools/lmcode-demo/demo_palette.h"

namespace demo {

namespace {

using lm::Color;
using lm::Point;

// The five dots and the % 5 in eventHandler() both rely on there being five entries.
const Color kPalette[] = {kGold, kCoral, kMint, kSky, Color(0.85f, 0.55f, 0.95f, 1.0f)};

lm::Shape2D* star(float outer, float inner, int spikes)
{
    auto* shape = new lm::Shape2D();
    shape->addPoint(0, 0);
    // The rim alternates outer and inner points after the centre, beginning at (0, -outer). The <=
    // repeats the first rim point to close the outline: five spikes take 11 rim points.
    for (int i = 0; i <= spikes * 2; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = float(i) * 3.1415927f / float(spikes) - 3.1415927f / 2;
        shape->addPoint(radius * std::cos(angle), radius * std::sin(angle));
    }
    return shape;
}

// Stripes across a 360 × 200 area, for the clipped groups.
void addStripes(lm::Object* parent, const Color& a, const Color& b)
{
    for (int i = 0; i < 12; ++i) {
        auto* stripe = panel(float(i) * 30.0f, 0, 30, 200, 0, i % 2 == 0 ? a : b);
        parent->addChild(stripe);
    }
}

}  // namespace

DemoScene::DemoScene() : lm::Object("demo"), camera_(std::make_unique<lm::Camera2D>(kNight))
{
    addModifier(camera_.get());

    auto* header = panel(40, 40, 944, 90, 24, kPanel);
    header->strokeColor = kGold;
    header->generateStroke(4, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER, 0);
    addChild(header);
    for (int i = 0; i < 5; ++i) {
        auto* dot = new lm::OvalShape(50, 50, 40);
        // Ovals are placed by their centre, panels by a corner: 85 is the header's middle, 40 + 90
        // / 2.
        dot->position = Point(110.0f + float(i) * 80.0f, 85, 0);
        dot->fillColor = kPalette[i];
        addTappable(dot);
    }

    auto* oval = new lm::OvalShape(260, 160, 60);
    oval->position = Point(200, 290, 0);
    oval->fillColor = kCoral;
    oval->strokeColor = Color::white;
    oval->generateStroke(6, lm::LM_STROKE_PLACE_INSIDE, lm::LM_STROKE_JOIN_ROUND, 0);
    addTappable(oval);

    auto* starShape = star(90, 38, 5);
    starShape->position = Point(520, 290, 0);
    starShape->fillColor = kGold;
    addTappable(starShape);
    star_ = starShape;

    // A striped group clipped to a rounded rectangle, and one with a hole.
    auto* clipped = new lm::Object("clipped");
    clipped->position = Point(40, 440, 0);
    auto* maskShape = new lm::RectShape(360, 200, 40);
    // The group gets a raw pointer, which stays valid when masks_ grows because only the
    // unique_ptr moves.
    masks_.push_back(std::make_unique<lm::GeometryMask>(maskShape, true, false));
    clipped->addModifier(masks_.back().get());
    addStripes(clipped, kMint, kSky);
    addChild(clipped);

    auto* holed = new lm::Object("holed");
    holed->position = Point(440, 440, 0);
    auto* hole = new lm::OvalShape(160, 120, 50);
    hole->position = Point(180, 100, 0);
    masks_.push_back(std::make_unique<lm::GeometryMask>(hole, true, true));
    holed->addModifier(masks_.back().get());
    addStripes(holed, kCoral, kGold);
    addChild(holed);

    renderPicture();
}

DemoScene::~DemoScene()
{
    // This runs before the members are destroyed, so the children go while the masks and texture
    // they refer to still exist.
    removeAllChildren(true);
}

void DemoScene::addTappable(lm::Object* shape)
{
    addChild(shape);
    shape->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
}

// Draws a small scene into a frame buffer once and shows the copy.
void DemoScene::renderPicture()
{
    lm::FBO fbo(200, 200);
    // Without a usable frame buffer the scene goes on without the picture.
    if (!fbo.isValid()) {
        return;
    }
    lm::Object picture("picture");
    auto* sky = panel(0, 0, 200, 200, 0, kSky);
    auto* sun = new lm::OvalShape(80, 80, 40);
    sun->position = Point(140, 60, 0);
    sun->fillColor = kGold;
    auto* hill = new lm::OvalShape(320, 160, 60);
    // Centred on the bottom edge and wider than the picture, the oval shows just its upper half,
    // from y = 120 to 200.
    hill->position = Point(100, 200, 0);
    hill->fillColor = kMint;
    picture.addChild(sky);
    picture.addChild(sun);
    picture.addChild(hill);
    picture.addModifier(&fbo);
    picture.drawTree();
    picture.removeModifier(&fbo, false);
    // The frame buffer ends with this function, so the frame needs a copy that picture_ keeps
    // alive.
    picture_.reset(fbo.copyColorTexture(0));
    picture.removeAllChildren(true);

    auto* frame = new lm::RectShape(picture_.get(), lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT);
    frame->position = Point(760, 190, 0);
    frame->strokeColor = Color::white;
    frame->generateStroke(3, lm::LM_STROKE_PLACE_OUTSIDE, lm::LM_STROKE_JOIN_MITER, 0);
    addTappable(frame);
    pictureFrame_ = frame;
}

void DemoScene::update()
{
    if (star_ != nullptr) {
        // The step is per call, not per elapsed time, so the speed follows the call rate.
        star_->rotation += 0.5f;
    }
}

void DemoScene::eventHandler(lm::Event& event)
{
    // A source that is null or not a Shape2D gives null here and leaves the count unchanged.
    auto* shape = dynamic_cast<lm::Shape2D*>(event.source);
    if (shape == nullptr) {
        return;
    }
    // All shapes share one count: the fifth tap after a multiple of five picks kGold again.
    ++taps_;
    shape->fillColor = kPalette[taps_ % 5];
}

}  // namespace demo
