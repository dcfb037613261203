#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "services/data/user_data_provider.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/foundation/temporary_directory.h"

// One installation of the application: its own user-data directory, its own
// device of the cloud account, and a provider whose pushes are routed the way
// the application delegate routes them.
struct Installation {
    Installation(const std::filesystem::path& root, const std::string& name, const std::string& account)
        : Installation(root, name, cloud::Device::make((root / "cloud").string(), account))
    {
    }
    Installation(const std::filesystem::path& root, const std::string& name, std::shared_ptr<cloud::Device> device)
        : userData((root / name).string()), device(std::move(device))
    {
        start();
    }
    void start()
    {
        provider = ovl::OVLUserDataProvider::initWithEnvironment({userData, device});
        std::weak_ptr<ovl::OVLUserDataProvider> weak = provider;
        device->setRemoteNotificationHandler([weak](const foundation::Dictionary& userInfo) {
            auto p = weak.lock();
            auto notification = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(userInfo);
            if (!p || !notification) return;
            p->enableCloudSync();
            p->syncCloudDataWithNotification(*notification);
        });
    }
    std::shared_ptr<ovl::OVLVideoQueueModel> favourites() { return provider->favoriteVideosQueue(); }
    std::shared_ptr<ovl::OVLVideoQueueModel> watched() { return provider->recentlyWatchedVideosQueue(); }
    bool idle()
    {
        auto f = provider->favoritesCloudSyncer();
        auto w = provider->recentlyWatchedCloudSyncer();
        return f && w && f->isInitialized() && w->isInitialized() && !f->isInitializing() && !w->isInitializing() &&
               !f->isSyncing() && !w->isSyncing() &&
               !f->pendingSyncChangesAvailable() && !w->pendingSyncChangesAvailable();
    }

    std::string userData;
    std::shared_ptr<cloud::Device> device;
    std::shared_ptr<ovl::OVLUserDataProvider> provider;
};

// Two devices signed in to one account, as the application runs them: the
// main run loop turns while the cloud works on its own threads.
class TwoDevicesTest : public ::testing::Test {
protected:
    TemporaryDirectory root;
    Installation phone{root.path(), "phone", "viewer"};
    Installation tablet{root.path(), "tablet", "viewer"};

    // Runs the main loop until the predicate holds (bounded::runMainLoopUntil).
    bool waitUntil(const std::function<bool()>& predicate) { return bounded::runMainLoopUntil(predicate); }
    bool settle()
    {
        return waitUntil([&] { return phone.idle() && tablet.idle(); });
    }
    void enableBoth()
    {
        phone.provider->enableCloudSync();
        tablet.provider->enableCloudSync();
        ASSERT_TRUE(settle());
    }
    void TearDown() override { settle(); }
};
