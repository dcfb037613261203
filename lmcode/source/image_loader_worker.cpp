/*
 * Reads one image on the worker's thread and leaves the outcome in the dictionary as the message
 * to deliver. If nobody receives it, the second method takes the image back out of that dictionary
 * and deletes it.
 */
#include "lmcode/source/image_loader_worker.h"

#include "lmcode/source/image.h"

namespace lm {

const char* const LM_IMAGE_LOADER_COMPLETE_MESSAGE = "LM_IMAGE_LOADER_COMPLETE_MESSAGE";
const char* const LM_IMAGE_LOADER_SUCCESS_MESSAGE = "LM_IMAGE_LOADER_SUCCESS_MESSAGE";
const char* const LM_IMAGE_LOADER_FAILURE_MESSAGE = "LM_IMAGE_LOADER_FAILURE_MESSAGE";

void ImageLoaderWorker::workerFunc()
{
    FilePath path = filePath;
    if (loadFromURL) {
        const URL source = url;
        path = source.getFile(filePath);
    }
    auto* image = new Image(path);
    // A failed read travels as a null image, so the receiver never gets an invalid one.
    if (!image->isValid()) {
        delete image;
        image = nullptr;
    }
    message = LM_IMAGE_LOADER_COMPLETE_MESSAGE;
    dictionary.set("status", image != nullptr ? LM_IMAGE_LOADER_SUCCESS_MESSAGE : LM_IMAGE_LOADER_FAILURE_MESSAGE);
    dictionary.set("image", static_cast<void*>(image));
    dictionary.set("url", url.getUrl());
    dictionary.set("filePath", path.toString());
}

void ImageLoaderWorker::completionUndelivered()
{
    delete static_cast<Image*>(dictionary.getPtr("image"));
    // Clears the entry so that the deleted pointer cannot be reached again.
    dictionary.set("image", static_cast<void*>(nullptr));
}

}  // namespace lm
