// play: plays a movie URL (HLS or MP4, http(s) or a file) through the media
// stand-in. In a window until the end or a closed window; with
// --screenshot-at SECONDS FILE, headless: the picture (with the captions of
// --captions LANGUAGE) at that time is written as PNG and play exits.

#include <SDL.h>

#include <cstring>
#include <iostream>
#include <string>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/player_layer.h"
#include "platform/ui/renderer.h"

namespace {

// A negative screenshotAt means that no screenshot was asked for, and main then plays in a window.
// Empty captions leave the caption choice alone.
struct Options {
    std::string url;
    double screenshotAt = -1;
    std::string screenshotFile;
    std::string captions;
};

// Fills options and returns false on wrong use: an unknown option, a second URL, no URL, or an
// option without its values. "--screenshot-at 5" with no file after it fails the count test, is no
// URL because of its dashes, and so ends in the last branch.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot-at" && i + 2 < argc) {
            options.screenshotAt = std::stod(argv[++i]);
            options.screenshotFile = argv[++i];
        } else if (a == "--captions" && i + 1 < argc) {
            // Only the language is noted here. Whether the movie has such captions is known once
            // the item has loaded.
            options.captions = argv[++i];
        } else if (options.url.empty() && a.rfind("--", 0) != 0) {
            options.url = a;
        } else {
            return false;
        }
    }
    return !options.url.empty();
}

// Selects the option whose language equals the given text exactly. Without a group of legible
// options, or without a match, the item's selection stays as it was. The item must be ready first,
// which main sees to.
void chooseCaptions(media::PlayerItem& item, const std::string& language)
{
    const auto group = item.asset()->mediaSelectionGroupForMediaCharacteristic(media::kMediaCharacteristicLegible);
    if (!group) return;
    for (const auto& option : group->options)
        if (option.language == language) item.selectMediaOption(option);
}

// Takes the picture without calling play(): it seeks, runs the loop until the wanted frame is
// there, then draws the player's layer into an image. Returns the exit status.
int screenshot(const Options& options, const std::shared_ptr<media::QueuePlayer>& player,
               const std::shared_ptr<media::PlayerItem>& item)
{
    auto& loop = foundation::RunLoop::main();
    player->seekToTime(media::MediaTime::fromSeconds(options.screenshotAt));
    bool shown = false;
    // A seek need not land on the exact time, so a frame less than 0.05 away will do: for 12.5,
    // one between 12.45 and 12.55. With captions asked for, the wait also needs a caption that is
    // not empty. A failed item ends the wait early, as no frame would come.
    loop.runUntil([&] { return item->status() == media::PlayerItemStatus::Failed || (item->currentFrame() &&
                                std::abs(item->currentFrame()->time - options.screenshotAt) < 0.05 &&
                                (options.captions.empty() || !item->currentCaption().empty())); },
                  20);
    if (item->status() == media::PlayerItemStatus::Failed) {
        std::cerr << "play: " << (item->error() ? item->error()->description() : "failed") << "\n";
        return 1;
    }
    const auto size = item->presentationSize();
    auto layer = ui::Layer::make();
    // The layer takes the movie's own presentation size and is rendered at scale 1.0, so the
    // picture does not depend on any window.
    layer->setFrame({{0, 0}, {double(size.width), double(size.height)}});
    auto shownLayer = media::PlayerLayer::make();
    shownLayer->attach(layer);
    shownLayer->setPlayer(player);
    const auto image = ui::Renderer::renderImage(*layer, 1.0);
    // The image is tested first, so nothing is written when rendering gave none. Both failures
    // share one message and exit status 1.
    shown = image && cairo_surface_write_to_png(image->surface(), options.screenshotFile.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!shown) std::cerr << "play: cannot write " << options.screenshotFile << "\n";
    return shown ? 0 : 1;
}

// Plays until the movie ends, the window is closed or the item fails. Only a failed item or a
// failed SDL start gives 1; closing the window early counts as success.
int playInWindow(const std::shared_ptr<media::QueuePlayer>& player, const std::shared_ptr<media::PlayerItem>& item)
{
    auto& loop = foundation::RunLoop::main();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "play: no window: " << SDL_GetError() << "\n";
        return 1;
    }
    bool ended = false;
    // Registered before play(), so even a very short movie cannot end unnoticed. The handler only
    // sets a flag, which the loop below tests, and the SDL objects are released after that loop.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        media::kPlayerItemDidPlayToEndTimeNotification, item.get(), [&](const foundation::Notification&) { ended = true; },
        nullptr);
    player->play();
    SDL_Window* window = SDL_CreateWindow("play", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 540, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool open = true;
    while (open && !ended && item->status() != media::PlayerItemStatus::Failed) {
        SDL_Event event;
        // Empties the whole event queue on each pass, so input does not pile up behind the
        // drawing.
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) open = false;
        // The condition is never true, so this runs the main loop for the full 0.015 seconds. That
        // gives the player's work its turn and holds the drawing to about 66 passes a second.
        loop.runUntil([] { return false; }, 0.015);
        if (const auto frame = item->currentFrame()) {
            // The sizes start at 0, so the first frame creates the texture. Later it is replaced
            // only when the frame size changes, as it can when a stream switches quality.
            if (frame->width != textureWidth || frame->height != textureHeight) {
                if (texture) SDL_DestroyTexture(texture);
                texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame->width, frame->height);
                textureWidth = frame->width;
                textureHeight = frame->height;
            }
            // The stride is passed as the pitch because a row in memory may be longer than its
            // visible pixels.
            SDL_UpdateTexture(texture, nullptr, frame->argb(), frame->stride);
            SDL_RenderClear(renderer);
            // The null rectangles stretch the whole texture over the whole window, which also
            // covers a resized window.
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    // Released in reverse order of creation: the texture belongs to the renderer, and the renderer
    // to the window.
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return item->status() == media::PlayerItemStatus::Failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: play URL [--captions LANGUAGE] [--screenshot-at SECONDS FILE.png]\n";
        return 2;
    }
    auto item = media::PlayerItem::withURL(options.url);
    auto player = media::QueuePlayer::withItems({item});
    auto& loop = foundation::RunLoop::main();
    // Loading happens while the loop runs, so wait up to 30 seconds for a verdict. If time runs
    // out the status is still Unknown, which the next test treats like a failure, with the
    // fallback text when there is no error to describe.
    loop.runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }, 30);
    if (item->status() != media::PlayerItemStatus::ReadyToPlay) {
        std::cerr << "play: " << (item->error() ? item->error()->description() : "the movie did not load") << "\n";
        return 1;
    }
    if (!options.captions.empty()) chooseCaptions(*item, options.captions);
    // Zero counts as a screenshot time, so the first frame can be taken; the default of -1 leads
    // to the window.
    const int result = options.screenshotAt >= 0 ? screenshot(options, player, item) : playInWindow(player, item);
    player->removeAllItems();
    return result;
}
