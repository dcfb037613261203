/*
 * Builds the interstitial's sublayers under `layer_` in their starting state, before the timeline
 * animates them. `resetLayers` draws the two text images first, then adds the layers from back to
 * front, filing the configured ones under their identifiers so that the timeline can find them.
 * The video image bars may be built later than the rest: empty layers hold their places until
 * `resetVideoImageBars` swaps in the real ones. Both need `layer_` and do nothing without it.
 */
#include "services/playback/interstitial_layer_drawer.h"

#include "services/playback/interstitial_colors.h"
#include "platform/foundation/log.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/font.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layout.h"

namespace ovl {

namespace {

struct TextPlacement {
    double fontSize;
    ui::Rect left;
    ui::Rect right;
};

// The fixed text layout by device kind; kinds above 2 use the phone's.
TextPlacement textPlacement(int idiom)
{
    // The right column starts just past the left one, and both share a top edge. On the pad the
    // left column ends at 162 + 184 = 346 and the right begins at 354.
    switch (idiom) {
    case OVLIdiomPad: return {48, {{162, 308}, {184, 57}}, {{354, 308}, {553, 320}}};
    case OVLIdiomTV: return {87.75, {{270, 416}, {300, 101}}, {{577, 416}, {925, 608}}};
    default: return {26, {{80, 103}, {89, 30}}, {{171, 103}, {274, 180}}};
    }
}

ui::TextAttributes textAttributes(const char* face, double size, const ui::Color& color)
{
    ui::TextAttributes attributes;
    attributes.font = ui::Font::named(face, size);
    attributes.foregroundColor = color;
    attributes.kerning = -2.0;
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Left;
    paragraph.lineBreakMode = ui::LineBreakMode::WordWrapping;
    paragraph.lineSpacing = 0;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

// The anchor picks which corner `position` refers to: {0, 0} is the top-left one and {1, 1} the
// bottom-right. Without an image the layer still exists, with zero size.
LayerRef placedImageLayer(const ui::ImageRef& image, ui::Point anchor, ui::Point position)
{
    auto layer = ui::Layer::make();
    layer->setAnchorPoint(anchor);
    layer->setBounds({{0, 0}, image ? image->size() : ui::Size{}});
    layer->setContents(image);
    layer->setPosition(position);
    return layer;
}

}  // namespace

ui::ImageRef OVLVideoInterstitialLayerDrawer::textImageWithLeftText(const std::string& leftText,
                                                                    const std::string& rightText)
{
    foundation::logf(foundation::LogLevel::Debug, "%p textImageWithLeftText:rightText: \nleft:%s \nright:%s ", static_cast<void*>(this),
                     leftText.c_str(), rightText.c_str());
    if (!layer_) return nullptr;
    const TextPlacement placement = textPlacement(idiom);
    const ui::Color color = ovlInterstitialTextColor();
    // The canvas is as large as the root layer, so the finished picture can lie at {0, 0} and its
    // text still lands at the placement's coordinates.
    return ui::Image::draw(layer_->frame().size, ui::Screen::main().scale(), [&](cairo_t* cr) {
        const auto left = textAttributes("Gotham-Book", placement.fontSize, color);
        ui::TextLayout(ui::AttributedString(leftText, left), left, {placement.left.size.width, 0, placement.left.size.height})
            .draw(cr, placement.left.origin);

        const auto right = textAttributes("Gotham-Light", placement.fontSize, color);
        const ui::TextLayout::Limits limits{placement.right.size.width, 0, placement.right.size.height};
        ui::AttributedString text(rightText, right);
        // This first layout only finds the line breaks; the text is laid out again with the same
        // limits once its colours are set.
        const auto lines = ui::TextLayout(text, right, limits).lineRanges();
        if (lines.size() > 1) {
            ui::TextAttributes dimmed;
            dimmed.foregroundColor = ui::Color::rgba(color.red, color.green, color.blue, 0.8);
            // Dims everything after the first line. The range is a start and a length: a text of
            // size 20 whose first line ends at 12 gives {12, 8}.
            text.addAttributes(dimmed, {lines.front().end(), rightText.size() - lines.front().end()});
        }
        ui::TextLayout(text, right, limits).draw(cr, placement.right.origin);
    });
}

// New layers go on top of earlier ones, so the order of calls is the stacking order. `layer_` is
// not checked here; callers must have done so.
void OVLVideoInterstitialLayerDrawer::addLayer(const LayerRef& layer) { layer_->addSublayer(layer); }

LayerRef OVLVideoInterstitialLayerDrawer::layerFiledUnder(const std::string& identifier) const
{
    const auto found = layerDictionary_.find(identifier);
    return found == layerDictionary_.end() ? nullptr : found->second;
}

void OVLVideoInterstitialLayerDrawer::resetLayers()
{
    if (!layer_) return;
    const auto& configuration = *interstitialConfiguration();
    const auto textImage1 = textImageWithLeftText(leftTextInitial_, rightTextInitial_);
    const auto textImage2 = textImageWithLeftText(leftTextFinal_, rightTextFinal_);
    const ui::Size root = layer_->bounds().size;

    if (!hasVideoImage() || videoImageBarsReady_) {
        for (const auto& bar : configuration.videoImageBars) {
            if (!bar->enabled) continue;
            // Keeps the bar's place at the bottom of the stack. Without it, a bar built later
            // would be added above the text, the colour bars and the loader.
            auto placeholder = ui::Layer::make();
            addLayer(placeholder);
            fileLayer(bar->identifier, placeholder);
        }
    } else {
        resetVideoImageBars();
    }

    const auto horizonImage = ui::Image::named(idiom == OVLIdiomTV ? "OVL_horizonline_1080" : "OVL_horizonline");
    // The movie renderer draws with the origin at the top-left corner, as
    // the screen does, so the line lies at the top edge in both modes.
    auto horizon = placedImageLayer(horizonImage, {0, 0}, {0, 0});
    addLayer(horizon);
    horizonLine_ = horizon;

    auto text1 = placedImageLayer(textImage1, {0, 0}, {0, 0});
    addLayer(text1);
    textLayer1_ = text1;
    auto text2 = placedImageLayer(textImage2, {0, 0}, {0, 0});
    // Hidden until the timeline fades it in.
    text2->setOpacity(0);
    addLayer(text2);
    textLayer2_ = text2;

    if (const auto& background = configuration.backgroundLayer; background && background->enabled) {
        if (const auto* first = background->firstKeyframeForIdiom(idiom)) {
            auto layer = layerForImage(*background, backgroundImage_, *first);
            // Left without a background colour: a red one would show wherever
            // the picture does not cover the layer.
            layer->setFrame({layer->frame().origin, root});
            addLayer(layer);
            fileLayer(background->identifier, layer);
        }
    }

    for (const auto& bar : configuration.colorBars) {
        if (!bar->enabled) continue;
        const auto* first = bar->firstKeyframeForIdiom(idiom);
        if (!first) continue;
        // The text copy goes in before its bar, so the bar covers it where they overlap. The
        // timeline looks it up by the same `_text` suffix, so both places must agree.
        if (bar->textImageEnabled) {
            auto text = textImageLayerWithTextImage(textImage1, *first);
            addLayer(text);
            fileLayer(bar->identifier + "_text", text);
        }
        auto base = colorBarBaseLayerWithKeyframe(*bar, *first);
        addLayer(base);
        fileLayer(bar->identifier, base);
    }

    if (const auto& slice = configuration.imageSliceLayer; slice && slice->enabled) {
        if (const auto* first = slice->firstKeyframeForIdiom(idiom)) {
            auto layer = layerForImage(*slice, backgroundImage_, *first);
            addLayer(layer);
            fileLayer(slice->identifier, layer);
        }
    }

    if (realTimeMode) {
        auto loader = ui::Layer::make();
        loader->setBackgroundColor(ui::Color::white(1));
        // Anchored by its bottom-left corner to the root's bottom edge, so that widening the
        // bounds makes the bar grow to the right only.
        loader->setAnchorPoint({0, 1});
        loader->setBounds({{0, 0}, {200, 4}});
        loader->setPosition({0, root.height});
        addLayer(loader);
        loaderLayer_ = loader;
    } else {
        // Only render mode shows the logo. On a 1920 by 1080 root its anchor corner lies at (1792,
        // 952).
        const auto logo = ui::Image::named("logo_interstitial_1080");
        // Its bottom-right corner 128 points in from the right and the bottom edges.
        addLayer(placedImageLayer(logo, {1, 1}, {root.width - 128, root.height - 128}));
    }
}

void OVLVideoInterstitialLayerDrawer::resetVideoImageBars()
{
    if (!layer_) return;
    const auto image = videoImage();
    for (const auto& bar : interstitialConfiguration()->videoImageBars) {
        if (!bar->enabled) continue;
        const auto* first = bar->firstKeyframeForIdiom(idiom);
        if (!first) continue;
        auto layer = layerForImage(*bar, image, *first);
        // Replacing keeps the slot that the placeholder or earlier bar held in the stack. A filed
        // layer that is no longer a child of `layer_` has no slot to give, so the new one goes on
        // top.
        const auto previous = layerFiledUnder(bar->identifier);
        if (previous && previous->superlayer() == layer_)
            layer_->replaceSublayer(previous.get(), layer);
        else
            addLayer(layer);
        fileLayer(bar->identifier, layer);
    }
    // Set even when `videoImage()` gave nothing, so playback does not build the bars a second
    // time.
    videoImageBarsReady_ = true;
}

}  // namespace ovl
