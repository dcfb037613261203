/*
 * Creates a texture on a worker thread while a scope object holds the upload context current.
 */
#include "lmcode/source/texture_upload.h"

#include "lmcode/source/texture.h"

namespace lm {

Texture* uploadTextureOnWorker(glview::UploadContext& context, const Image* image)
{
    const glview::UploadScope scope(context);
    if (!scope.isCurrent()) {
        return nullptr;
    }
    return new Texture(image);
}

}  // namespace lm
