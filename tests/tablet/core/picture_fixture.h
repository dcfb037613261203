#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <GLES2/gl2.h>

#include "lmcode/source/file_path.h"
#include "lmcode/source/texture.h"
#include "tablet/core/main_view.h"
#include "tests/tablet/core/tablet_scene_fixture.h"
#include "tests/tablet/data/temp_folder.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/picture_files.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/net/loopback_server.h"

// Pictures on a loopback server for the tablet's picture loaders, drawn into
// the tablet's test GL view. "/pictures/<name>" answers the PNG the test
// gave for the name (404 otherwise); a held name waits until released, so a
// test can act while a load is under way. The documents folder is a fresh
// one with the picture folders the installer makes.
class PictureTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        OVL::MainView::setGLController(&testGLController());
        lm::setDocumentsDirectory(documents.path());
        std::filesystem::create_directories(documents.path() + "images/ShowImages");
        std::filesystem::create_directories(documents.path() + "images/BackgroundImages");
        server.server().Get(R"(/pictures/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.matches[1];
            std::unique_lock lock(mutex);
            ++requests[name];
            changed.notify_all();
            changed.wait_for(lock, std::chrono::duration<double>(bounded::kRealTimeLimitSeconds),
                             [&] { return !held.contains(name); });
            const auto found = bodies.find(name);
            if (found == bodies.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "image/png");
        });
        server.start();
        textureMemoryBefore = lm::Texture::totalMemory.load();
    }
    void TearDown() override
    {
        releaseAll();
        settle([] { return false; }, 0.2);
        server.stop();
        OVL::MainView::setGLController(nullptr);
        TabletSceneTest::TearDown();
        lm::setDocumentsDirectory("");
    }

    // A one-colour PNG served under the name.
    void servePicture(const std::string& name, unsigned width, unsigned height, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b)
    {
        const std::string file = documents.path() + "served-" + name;
        ASSERT_TRUE(lmtest::writeSolidPng(file, width, height, r, g, b));
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::lock_guard lock(mutex);
        bodies[name] = bytes.str();
    }
    void hold(const std::string& name)
    {
        const std::lock_guard lock(mutex);
        held.insert(name);
    }
    void release(const std::string& name)
    {
        {
            const std::lock_guard lock(mutex);
            held.erase(name);
        }
        changed.notify_all();
    }
    void releaseAll()
    {
        {
            const std::lock_guard lock(mutex);
            held.clear();
        }
        changed.notify_all();
    }
    int requestsFor(const std::string& name)
    {
        const std::lock_guard lock(mutex);
        return requests[name];
    }
    // Waits (real time, within bounded::kRealTimeLimitSeconds, or `seconds`
    // where a test gives the server a moment for what must not happen) until
    // the server has had `count` requests for the name.
    bool waitForRequests(const std::string& name, int count, double seconds = bounded::kRealTimeLimitSeconds)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                [&] { return requests[name] >= count; });
    }
    std::string url(const std::string& name) const { return server.url("/pictures/" + name); }

    // Runs frames without moving the clock (workers are running) until the
    // condition holds (bounded::waitUntil), or for `seconds` of real time
    // where a test gives workers a moment for what must not happen.
    bool settle(const std::function<bool()>& done, double seconds = bounded::kRealTimeLimitSeconds)
    {
        const auto frame = [this] {
            testGLController();
            runUpdate();
            runDraw();
        };
        frame();
        return bounded::waitUntil(done, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }, seconds);
    }
    // Frames on the virtual clock, for animations once no worker runs.
    void advance(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    // One draw over black, read back (top row first).
    glview::PixelImage pixels()
    {
        testGLController();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        runDraw();
        return testGLController().getContext().readPixels();
    }
    template <typename T>
    T* add(T* object)
    {
        return root->addChild(object);
    }

    TempFolder documents;
    net::testing::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, std::string> bodies;
    std::map<std::string, int> requests;
    std::set<std::string> held;
    std::uint64_t textureMemoryBefore = 0;
};
