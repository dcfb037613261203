#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/text_fixtures.h"

namespace {

constexpr double kScale = 2;
constexpr double kGap = 6;

// A page of labels in the scripts and shapes of text viewers write: accented
// capitals, words too long for a line, CJK, emoji, right-to-left text and a
// hanging bullet list. Each label is as tall as its text says; the page is
// written to the test output folder to be looked at, and every gap between
// two labels must stay blank (a clipped or overflowing line inks it).
TEST(TextGalleryTest, EveryScriptDrawsInsideItsOwnLabel)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    window->setBackgroundColor(ui::Color::whiteColor());

    const struct {
        const char* face;
        double size;
        std::string text;
    } rows[] = {
        {"Gotham-Medium", 24, "ÉCLAT · ÅNGSTRÖM · ÑANDÚ"},
        {"Gotham-Book", 15, "Überraschungsdokumentationsreihenfortsetzungsankündigung about a river journey"},
        {"Gotham-Light", 15, "https://orvandelyte.example/shows/the-long-road-north/episode-11"},
        {"Gotham-Book", 18, "東京の夜景 · 서울의 봄 · 上海故事"},
        {"Gotham-Book", 20, "Premiere night 🎬🍿🎉😀"},
        {"Gotham-Book", 18, "שלום עולם · مرحبا بالعالم"},
    };
    double y = 20;
    std::vector<ui::Rect> frames;
    for (const auto& row : rows) {
        auto label = ui::View::make<ui::Label>(ui::Rect::make(16, y, 288, 10));
        label->setFont(*ui::Font::named(row.face, row.size));
        label->setNumberOfLines(0);
        label->setText(row.text);
        const ui::Size fits = label->sizeThatFits({288, 1000});
        label->setFrame(ui::Rect::make(16, y, 288, fits.height));
        window->addSubview(label);
        frames.push_back(label->frame());
        y += fits.height + kGap;
    }
    const auto text = text_ink::introAndHangingList(
        "What the channel brings you:\n", "• Watch select full episodes of every series\n• Share your discoveries with friends and family", 15);
    auto bullets = ui::View::make<ui::Label>(ui::Rect::make(16, y, 288, 10));
    bullets->setNumberOfLines(0);
    bullets->setAttributedText(text);
    bullets->setFrame(ui::Rect::make(16, y, 288, bullets->sizeThatFits({288, 1000}).height));
    window->addSubview(bullets);
    frames.push_back(bullets->frame());
    auto shot = ui::Renderer::renderImage(*window->layer(), kScale);
    const auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(shot->writePng(folder / "text-gallery.png"));
    ASSERT_LT(bullets->frame().maxY(), 568) << "the page overflows the screen";

    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const int top = static_cast<int>(frames[i].maxY() * kScale);
        const int bottom = static_cast<int>(frames[i + 1].minY() * kScale);
        ASSERT_GT(bottom, top + 2);
        for (int py = top; py < bottom; ++py) {
            for (int px = 0; px < shot->pixelWidth(); ++px) {
                const ui::Color c = shot->pixel(px, py);
                ASSERT_GT(c.red + c.green + c.blue, 2.7) << "ink between label " << i << " and " << i + 1 << " at " << px << "," << py;
            }
        }
    }
}

}  // namespace
