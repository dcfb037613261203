#pragma once

#include "platform/glview/upload_context.h"

namespace lm {

class Image;
class Texture;

// Makes a texture of the image on a worker thread: makes the upload context
// current, uploads (saving and restoring that context's own binding), waits
// for the upload and releases the context again, also when the upload fails.
// Null when the context cannot be made current. The caller keeps the image.
Texture* uploadTextureOnWorker(glview::UploadContext& context, const Image* image);

}  // namespace lm
