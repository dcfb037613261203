#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/ui/image.h"

namespace ui {

// Writes the host's screenshots to one file: each picture goes beside the
// file and is renamed over it, so that a reader never finds half a picture.
// The repeated screenshots are encoded on a thread of their own, so that the
// main loop goes on drawing while a large picture is compressed; while the
// last one is still being written, no new picture is taken.
class ScreenshotWriter {
public:
    explicit ScreenshotWriter(std::filesystem::path file);
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Writes the picture on the calling thread; false when it cannot.
    bool write(const ImageRef& picture) const;
    // Takes a picture from `render` and starts writing it on the writer's
    // thread, unless a picture is still being written (then `render` is not
    // called). False once a write has failed.
    bool writeInBackground(const std::function<ImageRef()>& render);
    // Waits for the picture being written, if any.
    void finish();

private:
    std::filesystem::path file_;
    std::thread thread_;
    std::atomic<bool> writing_{false};
    std::atomic<bool> failed_{false};
};

}  // namespace ui
