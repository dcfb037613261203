#include <cstdint>
#include <utility>

#include "lmcode/source/image.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/thread_center.h"

namespace lm {

namespace {

// Decodes the picture file a header chose on a worker thread and hands the
// pixels to its texture on the main thread. It is its own completion's
// receiver, so the pixels always reach the texture (the resource store never
// deletes one).
class TextureFileWorker final : public ThreadCenter::Worker {
public:
    TextureFileWorker(Texture* texture, const Image::Header& header, int keepImage)
        : texture_(texture), file_(header.file), scaled_(header.scaled), keepImage_(keepImage)
    {
    }
    ~TextureFileWorker() override { delete decoded_; }

    void workerFunc() override { decoded_ = Image::fromChosenFile(file_, scaled_); }
    void messageHandler(const std::string&, const Dictionary&, Object*) override
    {
        texture_->finishLoading(std::exchange(decoded_, nullptr), keepImage_);
    }

private:
    Texture* texture_;
    FilePath file_;
    bool scaled_;
    int keepImage_;
    Image* decoded_ = nullptr;
};

}  // namespace

Texture* Texture::loadInBackground(const FilePath& filePath, int keepImage)
{
    const Image::Header header = Image::readHeader(filePath);
    if (!header.readable) {
        return new Texture(static_cast<const Image*>(nullptr));
    }
    if (!header.sized) {
        return new Texture(filePath, keepImage);
    }
    auto* texture = new Texture();
    if (std::uint64_t(header.width) * header.height <= kLargestPictureReadAtOnce) {
        texture->finishLoading(Image::fromChosenFile(header.file, header.scaled), keepImage);
        return texture;
    }
    texture->loading = true;
    texture->width = header.width;
    texture->height = header.height;
    texture->scaled = header.scaled;
    auto* worker = new TextureFileWorker(texture, header, keepImage);
    ThreadCenter::addShortItem(worker, worker, "texture file decoded");
    return texture;
}

}  // namespace lm
