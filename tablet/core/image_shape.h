#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "lmcode/source/object.h"
#include "lmcode/source/thread_center.h"

namespace lm {
class OvalShape;
class RectShape;
class Shape2D;
class Texture;
}  // namespace lm

namespace OVL {

// The picture of a show, series or video: a dark grey frame (a rectangle,
// or an oval) with the channel's small placeholder logo in its middle, into
// which the real picture is brought in the background (the local copy
// under "images/ShowImages/" when there is one, otherwise a download),
// turned into a texture on the unit's upload context and faded in.
//
// Once the picture has faded in, when it is opaque and exactly covers the
// frame, the frame and the logo are no longer drawn under it (they would
// only cost fill rate); unloading or resizing the frame brings them back.
//
// The shape never keeps a pointer to its worker: it shares a cancellation
// token with it. Every worker completes, with or without a texture, so the
// shape always stops loading; a completion whose token is no longer the
// shape's (the load was cancelled) is dropped and its texture deleted.
class ImageShape : public lm::Object {
public:
    // Read by the worker's thread and written by the shape's.
    struct LoadToken {
        std::atomic<bool> cancelled{false};
    };

    class LoadWorker : public lm::ThreadCenter::Worker {
    public:
        LoadWorker(std::shared_ptr<LoadToken> loadToken, std::string address, std::string localName);
        void workerFunc() override;
        // The shape is gone: the texture it would have received is deleted.
        void completionUndelivered() override;

        std::shared_ptr<LoadToken> token;
        std::string url;
        std::string fileName;
    };

    static const std::string downloadWorkerFinishedMessage;  // "OVL_IMAGE_SHAPE_DOWNLOAD_WORKER_FINISHED_MESSAGE"
    static const std::string fadeInCompleteMessage;          // "OVL_IMAGE_SHAPE_FADE_IN_IMAGE_COMPLETE_MESSAGE"
    // Where the pictures are kept, under the documents directory.
    static const std::string folder;                         // "images/ShowImages/"

    // kind 0 rectangle, 1 oval.
    explicit ImageShape(int shapeKind);
    ~ImageShape() override;

    void setSize(int width, int height);
    // Sizes the frame and the picture and starts a load. fit is the texture
    // fit of the rectangle form (0 tiles, 3 search results).
    void loadImage(const std::string& fileName, const std::string& url, int width, int height, int textureFit);
    // The empty frame again; a load in progress is cancelled.
    void unloadImage();
    bool isLoading() const { return token != nullptr; }
    bool hasImage() const;

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    int fit = 0;
    std::string fadeInMessage = fadeInCompleteMessage;
    const int kind;
    lm::RectShape* rectFrame = nullptr;
    lm::RectShape* rectImage = nullptr;
    lm::OvalShape* ovalFrame = nullptr;
    lm::OvalShape* ovalImage = nullptr;
    lm::RectShape* placeholder = nullptr;
    // The load in progress, or null.
    std::shared_ptr<LoadToken> token;

private:
    void showTexture(lm::Texture* texture);
    void cancelLoad();
    lm::Shape2D* picture() const;
    // Draws the frame and the logo only where the picture leaves them to see.
    void drawUnderlayUnlessCovered();
};

}  // namespace OVL
