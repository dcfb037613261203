#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/application_state.h"
#include "platform/media/external_output.h"
#include "platform/media/media_backend.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "services/playback/queue_player_tools.h"
#include "tablet/player/video_player.h"

// What both player fixtures stand on: the tablet player scene over a root
// controller in a 1024 × 768 window of the pad idiom, on an engine of its
// own over the given media back-end (null: the real one), with the
// application active. The fixtures keep the pieces as their members and
// open the stage in their constructors, after the members it needs.
struct PlayerStage {
    std::shared_ptr<ovl::OVLVideoPlaybackManager>& engine;
    std::shared_ptr<ui::Window>& window;
    std::shared_ptr<ui::ViewController>& root;
    std::unique_ptr<OVL::VideoPlayer>& player;

    void open(std::shared_ptr<media::MediaBackend> backend,
              std::function<void(const std::string&, const lm::Dictionary&)> tellMainView)
    {
        ui::setResourceDirectory(std::filesystem::path(std::getenv("OVL_SOURCE_DIR")) / "resources");
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
        ui::Screen::main().setBounds(ui::Rect::make(0, 0, 1024, 768));
        media::setMediaBackend(std::move(backend));
        media::ExternalOutput::shared().reset();
        ovl::ovl_setSystemVersion("10.0");
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
        engine = ovl::OVLVideoPlaybackManager::make();
        window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        OVL::VideoPlayer::Host host;
        host.rootController = [this] { return root; };
        host.tellMainView = std::move(tellMainView);
        host.engine = engine;
        player = std::make_unique<OVL::VideoPlayer>(host);
    }

    // Closes the player, dismisses its alerts, and puts the idiom, the screen,
    // the external output and the media back-end back.
    void close()
    {
        player->close();
        player.reset();
        for (const auto& alert : ui::AlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(-1, false);
        engine->unloadEnqueuedData();
        root.reset();
        window.reset();
        engine.reset();
        foundation::ApplicationLifecycle::shared().reset();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
        ui::Screen::main().setBounds(ui::Screen::defaultBounds(ui::UserInterfaceIdiom::Phone));
        media::ExternalOutput::shared().reset();
        media::setMediaBackend(nullptr);
    }
};
