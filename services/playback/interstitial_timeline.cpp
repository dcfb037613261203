/*
 * Plays the interstitial by adding animation groups to the layers of the tree, inside one
 * transaction whose completion block ends the run. `startPlayingWithCompletion` may first run a
 * loading phase that widens the loader; `continueInterstitialAnimationPlayback` then makes sure
 * the image bars are built and starts the full animation. The two `runAnimation` helpers add a
 * group and return a block that writes the final values into the layer, which `endAnimation` runs
 * in real-time mode. Setting `canceled` prevents a start and suppresses the completion.
 */
#include <cmath>

#include "services/playback/interstitial_layer_drawer.h"
#include "platform/ui/animation.h"
#include "platform/ui/timing_function.h"
#include "platform/ui/transaction.h"

namespace ovl {

namespace {

// There is no from-value, so the animation starts from the layer's current value. Filling forwards
// and staying attached keep the end value showing after the animation is over; otherwise the layer
// would jump back to its own stored value.
std::shared_ptr<ui::BasicAnimation> toValue(const char* keyPath, ui::AnimationValue value, double beginTime = 0,
                                            double duration = 0, std::optional<ui::TimingFunction> timing = {})
{
    auto animation = ui::BasicAnimation::make(keyPath);
    animation->timingFunction = timing;
    animation->toValue = std::move(value);
    animation->beginTime = beginTime;
    animation->duration = duration;
    animation->fillMode = ui::FillMode::Forwards;
    animation->removedOnCompletion = false;
    return animation;
}

// A child's begin time counts from the group's start, and the group's duration cuts off what runs
// longer. That is why the playback groups last the whole interstitial even where a child covers
// only part of it.
std::shared_ptr<ui::AnimationGroup> groupOf(std::vector<ui::AnimationRef> animations, double duration,
                                            ui::TimingFunction timing, double beginTime)
{
    auto group = ui::AnimationGroup::make();
    group->animations = std::move(animations);
    group->duration = duration;
    group->timingFunction = timing;
    group->beginTime = beginTime;
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = false;
    return group;
}

}  // namespace

// In render mode a plain zero would be read as the current time instead of the start of the movie,
// so the constant replaces it. Other values, such as 1.5, pass unchanged, and real-time mode keeps
// its zero.
double OVLVideoInterstitialLayerDrawer::beginTime(double seconds) const
{
    if (!realTimeMode && seconds == 0) return ui::Animation::kBeginTimeAtZero;
    return seconds;
}

void OVLVideoInterstitialLayerDrawer::startPlayingWithCompletion(std::function<void()> completion)
{
    animationCompletionBlock_ = std::move(completion);
    const auto loader = loaderLayer();
    // A fifth of the width, rounded down: 1024 gives 204.8 and so 204.
    const double loadingWidth = std::floor(layerSize_.width * 0.2);
    const auto& attributes = apiProvidedAttributes();
    // An image address or an image name, an empty one included: the loading phase.
    const bool loadingPhase = !hasVideoImage() && !imageFetchAttempted_ && attributes &&
                              (attributes->videoImageURL || attributes->videoImageName);
    // Real-time playback with an image still to come fills the loader's first fifth, then the
    // transaction's block goes on to the full animation. In render mode, or without a loader,
    // playback starts directly.
    if (loadingPhase && realTimeMode && loader) {
        std::weak_ptr<OVLVideoInterstitialLayerDrawer> weak = weak_from_this();
        ui::Transaction::begin();
        ui::Transaction::setCompletionBlock([weak] {
            if (auto self = weak.lock()) self->continueInterstitialAnimationPlayback();
        });
        ui::Rect bounds = loader->bounds();
        bounds.size.width = loadingWidth;
        loader->addAnimation(*groupOf({toValue("bounds", bounds, 0, kLoadingPhaseDuration)}, kLoadingPhaseDuration,
                                      ui::TimingFunction::easeIn(), 0),
                             "boundsAnimationGroup");
        ui::Transaction::commit();
        initialConfigurationReady_ = true;
        return;
    }
    if (loader && !realTimeMode) {
        ui::Rect bounds = loader->bounds();
        bounds.size.width = loadingWidth;
        loader->setBounds(bounds);
    }
    continueInterstitialAnimationPlayback();
    initialConfigurationReady_ = true;
}

void OVLVideoInterstitialLayerDrawer::continueInterstitialAnimationPlayback()
{
    // A call while the full animation runs does nothing, so the end of the loading phase cannot
    // start it a second time.
    if (interstitialPlaying_) return;
    if (!videoImageBarsReady_) resetVideoImageBars();
    if (realTimeMode) {
        if (auto loader = loaderLayer()) {
            // The width now on screen is stored before the animation goes, so the loader does not
            // jump back and the full animation widens it from there.
            loader->setBounds(loader->presentation().bounds);
            loader->removeAnimation("boundsAnimationGroup");
        }
    }
    startPlayingFullAnimationWithCompletion(animationCompletionBlock_);
}

void OVLVideoInterstitialLayerDrawer::startPlayingFullAnimationWithCompletion(std::function<void()> completion)
{
    if (canceled) return;
    animationCompletionBlock_ = std::move(completion);
    interstitialPlaying_ = true;
    // Shared because the completion block is set before the animations are added, while the vector
    // is still empty. The block holds the same vector and reads it once filled.
    auto endStates = std::make_shared<std::vector<EndStateBlock>>();
    std::weak_ptr<OVLVideoInterstitialLayerDrawer> weak = weak_from_this();
    ui::Transaction::begin();
    ui::Transaction::setCompletionBlock([weak, endStates] {
        if (auto self = weak.lock()) self->endAnimation(*endStates);
    });

    const auto& configuration = *interstitialConfiguration();
    const double duration = configuration.duration;
    auto imageBar = [&](const OVLInterstitialImageLayerConfiguration& bar) {
        const auto layer = layerFiledUnder(bar.identifier);
        const auto* first = bar.firstKeyframeForIdiom(idiom);
        const auto* last = bar.lastKeyframeForIdiom(idiom);
        if (!layer || !first || !last) return;
        // The image moves over the whole duration, but its mask only between the first and the
        // last keyframe: times of 0.5 and 2 give a mask animation that starts at 0.5 and lasts 1.5
        // seconds.
        endStates->push_back(runAnimationForImageBarLayer(
            layer, {last->positionX, last->positionY}, ui::Transform3D::scale(last->imageScale, last->imageScale, 1),
            first->time, last->time - first->time, {last->maskPositionX, last->maskPositionY},
            {{0, 0}, {last->maskBoundsWidth, last->maskBoundsHeight}}, duration));
    };

    if (configuration.backgroundLayer && configuration.backgroundLayer->enabled) imageBar(*configuration.backgroundLayer);

    for (const auto& bar : configuration.colorBars) {
        if (!bar->enabled) continue;
        const auto layer = layerFiledUnder(bar->identifier);
        const auto* first = bar->firstKeyframeForIdiom(idiom);
        const auto* last = bar->lastKeyframeForIdiom(idiom);
        if (!layer || !first || !last) continue;
        // Replaces the configuration's tint, which the layer was built with.
        layer->setBackgroundColor(colorBarColor_);
        const ui::Point endPosition{last->positionX, last->positionY};
        const ui::Rect endBounds{{0, 0}, {last->boundsWidth, last->boundsHeight}};
        endStates->push_back(runAnimationForColorBarLayer(layer, first->time, last->time - first->time, endPosition,
                                                          endBounds, duration));
        if (!bar->textImageEnabled) continue;
        // The text copy's mask gets the bar's own time window, end position and end bounds, so the
        // two reach their ends together.
        if (const auto text = layerFiledUnder(bar->identifier + "_text"))
            endStates->push_back(runAnimationForImageBarLayer(
                text, {last->textImagePositionX, last->textImagePositionY},
                ui::Transform3D::scale(last->textImageImageScale, last->textImageImageScale, 1), first->time,
                last->time - first->time, endPosition, endBounds, duration));
    }

    // Found by a fixed name, so the configuration's identifier must match for the slice to move.
    // The target bounds are its present ones, so only the position changes.
    if (const auto slice = layerFiledUnder("Background_Image_Slice"))
        endStates->push_back(runAnimationForColorBarLayer(slice, kImageSliceBeginTime, kImageSliceDuration, {0, 384},
                                                          slice->bounds(), duration));

    for (const auto& bar : configuration.videoImageBars) {
        if (!bar->enabled) continue;
        if (bar->identifier == "Video_Image_Bar_5" && !hasVideoImage()) continue;
        imageBar(*bar);
    }

    // The fades ease out within their own 13/30 s; the group runs linearly,
    // so they begin at 124/30 s and 147/30 s of the timeline.
    if (const auto text1 = textLayer1()) {
        // The first text is gone at 137/30 s, about 4.57 s, so for 10/30 s neither text layer
        // shows before the second starts to appear.
        text1->addAnimation(*groupOf({toValue("opacity", 0.0, kTextFadeOutBeginTime, kTextFadeDuration, ui::TimingFunction::easeOut())},
                                     duration, ui::TimingFunction::linear(), beginTime(0)),
                            "opacity");
        std::weak_ptr<ui::Layer> weakText = text1;
        endStates->push_back([weakText] {
            auto layer = weakText.lock();
            if (!layer) return;
            layer->removeAnimation("opacity");
            layer->setOpacity(0);
            layer->removeFromSuperlayer();
        });
    }
    if (const auto text2 = textLayer2()) {
        text2->addAnimation(*groupOf({toValue("opacity", 1.0, kTextFadeInBeginTime, kTextFadeDuration, ui::TimingFunction::easeOut())},
                                     duration, ui::TimingFunction::linear(), beginTime(0)),
                            "opacity");
        std::weak_ptr<ui::Layer> weakText = text2;
        endStates->push_back([weakText] {
            auto layer = weakText.lock();
            if (!layer) return;
            layer->removeAnimation("opacity");
            layer->setOpacity(1);
        });
    }
    if (const auto loader = loaderLayer()) {
        ui::Rect bounds = loader->bounds();
        // The loader grows from the width it has now, whatever the loading phase left, to the full
        // width at the end of the interstitial.
        bounds.size.width = layerSize_.width;
        loader->addAnimation(*groupOf({toValue("bounds", bounds, beginTime(0), duration)}, duration,
                                      ui::TimingFunction::linear(), beginTime(0)),
                             "boundsAnimationGroup");
        std::weak_ptr<ui::Layer> weakLoader = loader;
        endStates->push_back([weakLoader, bounds] {
            auto layer = weakLoader.lock();
            if (!layer) return;
            layer->removeAnimation("boundsAnimationGroup");
            layer->setBounds(bounds);
        });
    }
    ui::Transaction::commit();
}

// Cancelling skips the end states and the completion, but the playing flag is cleared either way.
// The completion runs while the flag is still set, so calling
// `continueInterstitialAnimationPlayback` from inside it has no effect.
void OVLVideoInterstitialLayerDrawer::endAnimation(const std::vector<EndStateBlock>& endStates)
{
    if (!canceled) {
        // In render mode the animations run on the movie's timeline, which
        // the clock never reaches: the layers keep them for every frame.
        if (realTimeMode) {
            for (const auto& endState : endStates) endState();
            if (auto text2 = textLayer2()) text2->removeFromSuperlayer();
        }
        if (animationCompletionBlock_) animationCompletionBlock_();
    }
    interstitialPlaying_ = false;
}

OVLVideoInterstitialLayerDrawer::EndStateBlock OVLVideoInterstitialLayerDrawer::runAnimationForImageBarLayer(
    const LayerRef& layer, ui::Point imageEndPosition, const ui::Transform3D& imageEndScaleTransform,
    double maskPositionAnimationBeginTime, double maskPositionAnimationDuration, ui::Point maskEndPosition,
    const ui::Rect& maskEndBounds, double overallDuration) const
{
    layer->addAnimation(*groupOf({toValue("position", imageEndPosition), toValue("transform", imageEndScaleTransform)},
                                 overallDuration, ui::TimingFunction::linear(), beginTime(0)),
                        "imageBarAnimationGroup");
    const auto mask = layer->mask();
    if (mask)
        mask->addAnimation(
            *groupOf({toValue("bounds", maskEndBounds, beginTime(maskPositionAnimationBeginTime), maskPositionAnimationDuration),
                      toValue("position", maskEndPosition, beginTime(maskPositionAnimationBeginTime),
                              maskPositionAnimationDuration)},
                     overallDuration, ui::TimingFunction::linear(), beginTime(0)),
            "imageBarMaskAnimationGroup");
    // Held weakly, so the block does not keep a discarded layer alive and does nothing once the
    // layer is gone.
    std::weak_ptr<ui::Layer> weakLayer = layer;
    return [weakLayer, imageEndPosition, imageEndScaleTransform, maskEndPosition, maskEndBounds] {
        auto bar = weakLayer.lock();
        if (!bar) return;
        // The final values are stored before the animation is removed; the other way round, the
        // layer could fall back to its starting place.
        bar->setPosition(imageEndPosition);
        bar->setTransform(imageEndScaleTransform);
        bar->removeAnimation("imageBarAnimationGroup");
        if (const auto& barMask = bar->mask()) {
            barMask->setPosition(maskEndPosition);
            barMask->setBounds(maskEndBounds);
            barMask->removeAnimation("imageBarMaskAnimationGroup");
        }
    };
}

// Acts on the layer itself, where the image version animates a mask. With a begin time of 1 and a
// duration of 2 in a 6-second interstitial, position and bounds hold until 1, change together
// until 3 and stay at their end values until 6.
OVLVideoInterstitialLayerDrawer::EndStateBlock OVLVideoInterstitialLayerDrawer::runAnimationForColorBarLayer(
    const LayerRef& layer, double animationBeginTime, double animationDuration, ui::Point endPosition,
    const ui::Rect& endBounds, double overallDuration) const
{
    layer->addAnimation(*groupOf({toValue("position", endPosition, beginTime(animationBeginTime), animationDuration),
                                  toValue("bounds", endBounds, beginTime(animationBeginTime), animationDuration)},
                                 overallDuration, ui::TimingFunction::linear(), beginTime(0)),
                        "positionAnimationGroup");
    std::weak_ptr<ui::Layer> weakLayer = layer;
    return [weakLayer, endPosition, endBounds] {
        auto bar = weakLayer.lock();
        if (!bar) return;
        bar->setPosition(endPosition);
        bar->setBounds(endBounds);
    };
}

}  // namespace ovl
