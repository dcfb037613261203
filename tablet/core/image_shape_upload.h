#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/glview/upload_context.h"

namespace lm {
class Image;
class Texture;
}  // namespace lm

namespace OVL {

// One unit's upload context in the share group of the GL view that the
// application delegate handed to the main view (MainView::setGLController),
// and the mutex that lets one of its workers at a time make it current.
// Made by the unit's first object on the main thread and kept for the life
// of the process.
class PictureUpload {
public:
    // Main thread: makes the context once a GL view has been handed over.
    void prepare();
    // Worker thread: makes a texture of the image with the context current.
    // `keep` is asked once the texture exists; a texture that is not valid,
    // or that keep refuses (a cancelled load), is deleted right there, with
    // the context still current. Null then, or when there is no context.
    lm::Texture* upload(const lm::Image& image, const std::function<bool()>& keep);

private:
    std::mutex mutex_;
    std::unique_ptr<glview::UploadContext> context_;
};

// Worker thread: brings the picture at the address to the path: the file
// already there when reuseExisting is set and it exists, otherwise a
// download (to a temporary name renamed on success, with the server login
// while it is switched on). Loads of one path wait for each other, so a
// file is never written by two loads at once and a second load finds the
// first one's copy. False when there is no copy at the path afterwards.
bool fetchPicture(const std::string& address, const std::string& path, bool reuseExisting);

// A file name taken from the catalogue that stays inside its folder: not
// empty, not "." or "..", without "/" or "\".
bool isPlainFileName(const std::string& fileName);

}  // namespace OVL
