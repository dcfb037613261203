#pragma once

#include "lmcode/source/file_path.h"
#include "lmcode/source/thread_center.h"
#include "lmcode/source/url.h"

namespace lm {

// Message name of every finished image load, and the two values of its "status".
extern const char* const LM_IMAGE_LOADER_COMPLETE_MESSAGE;
extern const char* const LM_IMAGE_LOADER_SUCCESS_MESSAGE;
extern const char* const LM_IMAGE_LOADER_FAILURE_MESSAGE;

// Reads one image off the main thread (after downloading it from `url` when
// `loadFromURL` is set). The notify object gets
// "LM_IMAGE_LOADER_COMPLETE_MESSAGE" with "status", "image" (the new
// lm::Image, owned by the receiver, or null), "url" and "filePath" besides
// the entries given to ThreadCenter::addItem. When the message reaches
// nobody, the worker deletes the image itself.
class ImageLoaderWorker : public ThreadCenter::Worker {
public:
    explicit ImageLoaderWorker(const FilePath& path) : filePath(path) {}

    void workerFunc() override;
    void completionUndelivered() override;

    bool loadFromURL = false;
    URL url;
    FilePath filePath;
};

}  // namespace lm
