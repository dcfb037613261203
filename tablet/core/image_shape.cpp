/*
 * Runs a picture from request to screen. loadImage hands a worker a token shared with the shape;
 * the worker fetches the file, decodes it, uploads it and leaves the texture pointer in its own
 * dictionary. messageHandler receives that dictionary, compares tokens and either deletes the
 * texture or passes it to showTexture, whose fade reports back to the same handler. Responsibility
 * for the texture moves along this path, so each exit must delete it or pass it on.
 */
#include "tablet/core/image_shape.h"

#include <cmath>
#include <iostream>

#include "lmcode/source/easing.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/image.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/texture.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"
#include "tablet/core/image_shape_upload.h"

namespace OVL {

const std::string ImageShape::downloadWorkerFinishedMessage = "OVL_IMAGE_SHAPE_DOWNLOAD_WORKER_FINISHED_MESSAGE";
const std::string ImageShape::fadeInCompleteMessage = "OVL_IMAGE_SHAPE_FADE_IN_IMAGE_COMPLETE_MESSAGE";
const std::string ImageShape::folder = "images/ShowImages/";

namespace {

const char* const kPlaceholderImage = "images/1_Global/placeholder_bug.png";
constexpr int kOvalPoints = 100;
constexpr float kFadeInSeconds = 0.5f;

// Created on first use and never destroyed, so a worker still running while the process exits
// finds the mutex and context intact.
PictureUpload& upload()
{
    static PictureUpload* const instance = new PictureUpload();
    return *instance;
}

lm::Texture* textureOf(const lm::Dictionary& dictionary)
{
    return dictionary.has("tex") ? static_cast<lm::Texture*>(dictionary.getPtr("tex")) : nullptr;
}

}  // namespace

ImageShape::LoadWorker::LoadWorker(std::shared_ptr<LoadToken> loadToken, std::string address, std::string localName)
    : token(std::move(loadToken)), url(std::move(address)), fileName(std::move(localName))
{
}

void ImageShape::LoadWorker::workerFunc()
{
    if (token->cancelled) {
        return;
    }
    const std::string path = lm::getDocumentsDirectory() + folder + fileName;
    std::unique_ptr<lm::Image> image;
    if (fetchPicture(url, path, true)) {
        image = std::make_unique<lm::Image>(lm::FilePath(path));
    }
    if (!image || !image->isValid()) {
        std::cout << "Could not load image: " << url << std::endl;
        return;
    }
    // The lambda is asked after the upload, so a load cancelled before that moment yields null and
    // leaves no texture behind.
    lm::Texture* texture = upload().upload(*image, [this] { return !token->cancelled; });
    if (texture) {
        dictionary.set("tex", static_cast<void*>(texture));
    }
}

void ImageShape::LoadWorker::completionUndelivered() { delete textureOf(dictionary); }

ImageShape::ImageShape(int shapeKind) : kind(shapeKind)
{
    upload().prepare();
    if (kind == 1) {
        ovalFrame = addChild(new lm::OvalShape());
        ovalFrame->fillColor = darkGrey;
        // The picture starts detached and is attached by showTexture; its parent therefore tells
        // the destructor whether the children's deletion covers it.
        ovalImage = new lm::OvalShape();
    } else {
        rectFrame = addChild(new lm::RectShape());
        rectFrame->fillColor = darkGrey;
        rectImage = new lm::RectShape();
    }
    placeholder = addChild(new lm::RectShape(OVL::bundlePath(kPlaceholderImage), 0,
                                             lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
}

ImageShape::~ImageShape()
{
    cancelLoad();
    lm::Shape2D* image = picture();
    image->removeTexture(true);
    if (image->getParent() == nullptr) {
        delete image;
    }
}

void ImageShape::setSize(int width, int height)
{
    // Scales the logo to half the frame's height: for height 200 and a logo 50 high, s is 100 / 50
    // = 2. A logo without height keeps scale 1 instead of dividing by zero.
    const float unscaled = placeholder->getHeight();
    const float s = unscaled > 0 ? (float(height) * 0.5f) / unscaled : 1.0f;
    placeholder->scale = lm::Point(s, s, 1.0f);
    const float scaledWidth = placeholder->getScaledWidth();
    const float scaledHeight = placeholder->getScaledHeight();
    if (kind == 1) {
        ovalFrame->reshape(float(width), float(height), kOvalPoints);
        // The oval is centred on its origin, so the logo moves back by half its size; a rectangle
        // starts at its corner and needs half the frame added. trunc gives whole positions: for
        // width 101 and a logo 41 wide, 50 - 20.5 becomes 29.
        placeholder->position = lm::Point(std::trunc(-(scaledWidth * 0.5f)), std::trunc(-(scaledHeight * 0.5f)), 1.0f);
    } else {
        rectFrame->reshape(float(width), float(height), 0);
        placeholder->position = lm::Point(std::trunc(float(width / 2) - scaledWidth * 0.5f),
                                          std::trunc(float(height / 2) - scaledHeight * 0.5f), 1.0f);
    }
    drawUnderlayUnlessCovered();
}

void ImageShape::loadImage(const std::string& fileName, const std::string& url, int width, int height, int textureFit)
{
    setSize(width, height);
    if (kind == 1) {
        ovalImage->reshape(float(width), float(height), kOvalPoints);
    } else {
        rectImage->reshape(float(width), float(height), 0);
    }
    fit = textureFit;
    // Done before the name check, so that a refused name also ends the earlier load and isLoading
    // turns false.
    cancelLoad();
    if (!isPlainFileName(fileName)) {
        std::cout << "Could not load image: " << url << std::endl;
        return;
    }
    token = std::make_shared<LoadToken>();
    lm::ThreadCenter::addItem(new LoadWorker(token, url, fileName), this, downloadWorkerFinishedMessage);
}

void ImageShape::unloadImage()
{
    if (kind == 1) {
        ovalFrame->visible = true;
    } else {
        rectFrame->visible = true;
    }
    placeholder->visible = true;
    lm::Shape2D* image = picture();
    image->removeTexture(true);
    if (image->getParent() == this) {
        removeChild(image, false);
    }
    cancelLoad();
}

bool ImageShape::hasImage() const { return picture()->hasTexture(); }

lm::Shape2D* ImageShape::picture() const
{
    return kind == 1 ? static_cast<lm::Shape2D*>(ovalImage) : rectImage;
}

void ImageShape::drawUnderlayUnlessCovered()
{
    const lm::Shape2D* image = picture();
    lm::Shape2D* frame = kind == 1 ? static_cast<lm::Shape2D*>(ovalFrame) : rectFrame;
    // All of these must hold: a mask, an unfinished fade, a translucent tint or a different
    // outline would let the frame show through or around the picture.
    const bool covered = image->getParent() == this && image->texture != nullptr &&
                         !image->texture->isAlphaMask() && image->alpha >= 1.0f && image->fillColor.a >= 1.0f &&
                         image->visible && image->position == frame->position && image->scale == frame->scale &&
                         image->points == frame->points;
    frame->visible = !covered;
    placeholder->visible = !covered;
}

void ImageShape::cancelLoad()
{
    if (token) {
        token->cancelled = true;
        token.reset();
    }
}

void ImageShape::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*)
{
    // The fade has ended with alpha at 1, so the cover test can now succeed.
    if (message == fadeInMessage) {
        drawUnderlayUnlessCovered();
        return;
    }
    if (message != downloadWorkerFinishedMessage) {
        return;
    }
    lm::Texture* texture = textureOf(dictionary);
    const auto* worker = static_cast<const LoadWorker*>(dictionary.getPtr("worker"));
    // A null token means the load was cancelled and nothing replaced it; a different one means a
    // newer load did. Tokens are compared, not addresses, because two loads may share an address.
    if (!token || worker->token != token) {
        delete texture;
        return;
    }
    token.reset();
    if (texture) {
        showTexture(texture);
    }
}

void ImageShape::showTexture(lm::Texture* texture)
{
    // Takes over the texture: an invalid one is deleted here and the current picture stays.
    if (!texture->isValid()) {
        delete texture;
        return;
    }
    lm::Shape2D* image = picture();
    image->removeTexture(true);
    if (kind == 1) {
        ovalImage->placeTexture(texture, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_CENTER_CENTER);
    } else {
        rectImage->placeTexture(texture, fit, lm::LM_ALIGN_CENTER_CENTER);
    }
    addChild(image);
    image->alpha = 0.0f;
    image->alphaTween.reset();
    image->alphaTween.startValue = 0.0f;
    image->alphaTween.endValue = 1.0f;
    image->alphaTween.setTweenFunction(lm::quadOutFunc).setDuration(kFadeInSeconds).setDelay(0.0f);
    image->alphaTween.setNotification(this, fadeInMessage);
    image->alphaTween.start();
    drawUnderlayUnlessCovered();
}

}  // namespace OVL
