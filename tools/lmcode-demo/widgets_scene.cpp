/*
 * Builds a scene of widgets and moves a field of particles on each update. The constructor lays
 * out the header, the toggle button and the radio buttons, then calls addScroller and
 * addParticles. The buttons do not touch the particles directly: they send messages to
 * messageHandler, which sets swirling_ or recolours the bubbles, and update reads swirling_ when
 * it next applies forces. The recolouring depends on the order of children made during
 * construction, both in the radio button set and inside each particle.
 */
#include "tools/lmcode-demo/widgets_scene.h"

#include <cmath>
#include <string>

#include "lmcode/source/alignment.h"
#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/particle.h"
#include "lmcode/source/radio_button.h"
#include "lmcode/source/radio_button_set.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/scroller.h"
#include "lmcode/source/scroller_bar.h"
#include "lmcode/source/text_box.h"
#include "tools/lmcode-demo/demo_palette.h"

namespace demo {

namespace {

using lm::Color;
using lm::Point;

// The index ties the two tables together: entry i is the colour and the name of radio button i,
// and messageHandler uses the same index for the bubbles. Keep both at three entries in the same
// order, as the loops count to 3.
const Color kBubbleColours[] = {kMint, kCoral, kSky};
const char* const kColourNames[] = {"Mint", "Coral", "Sky"};
// Invented shows for the scroller's cards.
const char* const kShows[] = {"Harbour Lights", "The Salt Road", "Copper Valley",   "Night Ferry",
                               "Glass Orchard",  "Paper Moons",   "The Long Signal", "Winter Market",
                               "Tin Lanterns",   "Slow Rivers",   "Quiet Engines",   "Amber Coast"};

// The particle field: its centre and half its size.
const Point kFieldCentre(835, 400);
// The panel in addParticles adds 20 on each side, so it is 2 * 150 + 40 = 340 wide and high, with
// its corner at (665, 230).
constexpr float kFieldHalfSize = 150;
constexpr int kParticleCount = 28;

}  // namespace

WidgetsScene::WidgetsScene() : lm::Object("widgets"), camera_(std::make_unique<lm::Camera2D>(kNight))
{
    addModifier(camera_.get());
    auto* header = addChild(panel(40, 40, 944, 50, 20, kPanel));
    auto* title = header->addChild(new lm::TextBox(900));
    title->position = Point(24, 10, 0);
    title->setTextSize(24);
    title->setText("Tonight on Orvandelyte");
    title->doLayout();

    swirlButton_ = addChild(new lm::UI::Button());
    swirlButton_->position = Point(60, 130, 0);
    swirlButton_->setToggleMode(true);
    swirlButton_->setFillColor(kPanel)->setPressedFillColor(kGold);
    swirlButton_->setSize(200, 50)->setCornerRadius(12);
    swirlButton_->setTextSize(22)->setText("Swirl")->setTextColor(Color::white)->setPressedTextColor(kNight);
    // Both messages are needed, as messageHandler learns of switching on and switching off from
    // separate ones.
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, this, swirlButton_);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE, this, swirlButton_);

    colours_ = addChild(new lm::UI::RadioButtonSet());
    colours_->position = Point(55, 230, 0);
    std::vector<lm::UI::RadioButton*> choices;
    for (int i = 0; i < 3; ++i) {
        const Color& colour = kBubbleColours[i];
        auto* choice = new lm::UI::RadioButton();
        // One colour serves both states: at 0.35 while the button is not chosen, and in full when
        // it is.
        choice->setNormalFillColor(Color(colour, 0.35f));
        choice->setPressedFillColor(colour);
        choice->setSize(60, 40);
        choice->setTextSize(16)->setText(kColourNames[i])->setTextColor(Color::white)->setPressedTextColor(kNight);
        choices.push_back(choice);
        lm::MessageCenter::addSubscriber(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, this, choice);
    }
    // The buttons go in together, in table order. messageHandler looks for the sender among the
    // children of this set and takes its position as the colour index, so an extra child before
    // them would shift the colours.
    colours_->addButtons(choices);
    colours_->setSpacing(10);

    addScroller();
    addParticles();
}

// The body runs before the members are destroyed, so camera_ still exists while the children are
// removed. particles_ holds plain pointers to such children and must not be followed afterwards.
WidgetsScene::~WidgetsScene()
{
    removeAllChildren(true);
}

// Adds the frame first and the scroller after it. The frame starts 4 units up and left of the
// scroller and is 8 larger each way (308 by 508 around 300 by 500), which leaves an even border of
// 4.
void WidgetsScene::addScroller()
{
    auto* frame = addChild(panel(356, 126, 308, 508, 10, kPanel));
    frame->name = "scroller frame";
    auto* cards = new lm::Object("cards");
    for (int i = 0; i < 12; ++i) {
        const Color& colour = kBubbleColours[i % 3];
        // Rows start 84 apart and are 74 high, leaving gaps of 10. The twelfth runs from 924 to
        // 998, well beyond the scroller's height of 500, so there is something to scroll. The
        // width of 290 leaves 10 of the scroller's 300 for the bar of 6.
        auto* row = cards->addChild(panel(0, float(i) * 84, 290, 74, 8, Color(colour, 0.8f)));
        auto* title = row->addChild(new lm::TextBox(260));
        title->position = Point(15, 12, 0);
        title->setTextSize(22);
        title->textColor = kNight;
        title->setText(kShows[i]);
        title->doLayout();
        auto* airing = row->addChild(new lm::TextBox(260));
        airing->position = Point(15, 42, 0);
        airing->setTextSize(14);
        airing->textColor = Color(kNight, 0.7f);
        // The hour cycles through 18 to 22: the first card says 18:00, the fifth 22:00 and the
        // sixth 18:00 again.
        airing->setText("Episode " + std::to_string(i + 1) + " - tonight at " + std::to_string(18 + i % 5) + ":00");
        airing->doLayout();
    }
    scroller_ = addChild(new lm::UI::Scroller());
    scroller_->position = Point(360, 130, 0);
    scroller_->setScrollBarPlacement(lm::UI::Scroller::BarsInside);
    scroller_->setContent(cards)->setSize(300, 500)->setScrollBarWidth(6)->setMaskEnabled(true);
    scroller_->setVerticalScrollBarVisible(true)->setHorizontalScrollBarVisible(false);
    scroller_->enableScrolling(true)->setScrollThumbCornerRadius(3)->setScrollBarColor(kGold);
    scroller_->setScrollTrackVisible(false);
    scroller_->scrollTo(0, -130, false);
    // Shown from the start, so a still picture has its bar.
    scroller_->getVerticalBar()->alpha = 0.9f;
}

void WidgetsScene::addParticles()
{
    auto* field = addChild(panel(kFieldCentre.x - kFieldHalfSize - 20, kFieldCentre.y - kFieldHalfSize - 20,
                                2 * kFieldHalfSize + 40, 2 * kFieldHalfSize + 40, 24, kPanel));
    field->name = "particle field";
    for (int i = 0; i < kParticleCount; ++i) {
        auto* particle = addChild(new lm::Particle());
        // Each particle is turned by the same angle from the one before and placed 4.5 farther
        // out, which gives a spiral. Distances run from 20 to 20 + 4.5 * 27 = 141.5, within the
        // half size of 150.
        const float angle = float(i) * 2.399963f;
        const float distance = 20.0f + 4.5f * float(i);
        particle->position = kFieldCentre + Point(std::cos(angle), std::sin(angle)) * distance;
        // At right angles to the line from the centre, with a speed of 0.6. For the first particle
        // the angle is 0, so it sits to the right of the centre and starts with (0, -0.6).
        particle->velocity = Point(std::sin(angle), -std::cos(angle)) * 0.6f;
        particle->damping = 0.02f;
        // The bubble must stay the particle's first child, because messageHandler reaches it as
        // getChild(0) and casts it to a shape.
        auto* bubble = particle->addChild(new lm::OvalShape(18, 18, 24));
        bubble->setAlignment(lm::LM_ALIGN_CENTER_CENTER);
        bubble->fillColor = kBubbleColours[0];
        particles_.push_back(particle);
    }
}

// Works in three passes over the particles: reset, forces, movement. Nothing steps until the
// forces have been worked out, so they all rest on positions from the same moment, whatever the
// order of the particles.
void WidgetsScene::update()
{
    for (lm::Particle* particle : particles_) {
        particle->reset();
    }
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        lm::Particle& particle = *particles_[i];
        particle.attract(kFieldCentre.x, kFieldCentre.y, 0, 0.004f);
        if (swirling_) {
            particle.orbit(kFieldCentre.x, kFieldCentre.y, 2 * kFieldHalfSize, 0.05f);
        }
        // Starting at i + 1 handles each pair once and never pairs a particle with itself: 28
        // particles make 28 * 27 / 2 = 378 calls an update.
        for (std::size_t j = i + 1; j < particles_.size(); ++j) {
            particle.repelParticle(*particles_[j], 40, 0.08f);
        }
    }
    for (lm::Particle* particle : particles_) {
        particle->applyDamping();
        particle->step();
    }
}

// Tells the messages apart by name, and uses the sender only for the radio buttons. A sender that
// is not a child of colours_ changes nothing.
void WidgetsScene::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message == lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE || message == lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE) {
        swirling_ = message == lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE;
        return;
    }
    if (message == lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE) {
        for (int i = 0; i < colours_->getNumChildren(); ++i) {
            if (colours_->getChild(i) != sender) {
                continue;
            }
            for (lm::Particle* particle : particles_) {
                // The cast is unchecked and relies on addParticles having put the oval shape in
                // first.
                static_cast<lm::Shape2D*>(particle->getChild(0))->fillColor = kBubbleColours[i];
            }
        }
    }
}

}  // namespace demo
