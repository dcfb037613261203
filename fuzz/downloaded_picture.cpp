// A downloaded picture (PNG, JPEG or GIF, the formats the channel's feeds
// serve; other bytes are left out, since every decoder FreeImage carries is
// no reader of ours) through the toolkit's decoder (net::Image,
// ui::Image::fromData) and lmcode's (lm::Image of the file it is saved as).
// What a decoder takes has a size within its limit and pixels of that size;
// the toolkit keeps the bytes it came as; lmcode's rows are of 3 or 4 bytes a
// pixel, padded to 4; both decoders read the same size when both take it.
#include <fstream>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "lmcode/source/image.h"
#include "platform/net/image.h"
#include "platform/ui/image.h"

using ovl_fuzz::require;

namespace {

constexpr unsigned kTextureSide = 2048;

bool servedFormat(std::string_view bytes)
{
    return bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.starts_with("\xFF\xD8\xFF") || bytes.starts_with("GIF87a") ||
           bytes.starts_with("GIF89a");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!servedFormat(ovl_fuzz::text(data, size))) return 0;
    const std::vector<std::uint8_t> bytes(data, data + size);

    const net::ImageRef picture = net::Image::fromData(bytes);
    const ui::ImageRef toolkit = ui::Image::fromData(bytes);
    // The toolkit also refuses a side beyond what cairo's surfaces hold.
    const bool beyondCairo = picture && (picture->width() > 32767 || picture->height() > 32767);
    require((picture == nullptr) == (toolkit == nullptr) || (beyondCairo && !toolkit));
    if (picture && toolkit) {
        require(picture->width() > 0 && picture->height() > 0);
        require(std::uint64_t(picture->width()) * std::uint64_t(picture->height()) <= net::Image::maximumPixelCount);
        require(picture->rgba().size() == std::size_t(picture->width()) * std::size_t(picture->height()) * 4);
        require(picture->data() == bytes);
        require(toolkit->pixelWidth() == picture->width() && toolkit->pixelHeight() == picture->height());
    }

    static const std::string file = (ovl_fuzz::scratchDirectory("downloaded_picture") / "picture").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    lm::Image::maxSide = kTextureSide;
    const lm::Image texture{lm::FilePath(file)};
    if (!texture.isValid()) return 0;
    const unsigned width = texture.getWidth(), height = texture.getHeight(), depth = texture.getBytesPerPixel();
    require(width > 0 && height > 0 && width <= kTextureSide && height <= kTextureSide);
    require(depth == 3 || depth == 4);
    require(texture.getPitch() >= width * depth && texture.getPitch() % 4 == 0);
    if (picture) require(int(width) == picture->width() && int(height) == picture->height());
    return 0;
}
