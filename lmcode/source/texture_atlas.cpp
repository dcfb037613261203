/*
 * Collects image copies, packs them onto pages and draws each one by id from its page's texture.
 * addImage only stores; layoutImages rebuilds all placements and textures, and the lookups and
 * draws use the result of its last run. An id leads through recordOfId to a record, which holds
 * the page, the texture coordinates and the pixel size.
 */
#include "lmcode/source/texture_atlas.h"

#include "lmcode/source/draw.h"
#include "lmcode/source/image.h"

namespace lm {

TextureAtlas::TextureAtlas(GLint pixelFormat, int width, int height)
    : pageWidth(width), pageHeight(height), config(pixelFormat), packer(unsigned(width), unsigned(height), 4)
{
}

// Defined here because destroying the stored images needs the complete Image type, which the
// header only declares.
TextureAtlas::~TextureAtlas() = default;

void TextureAtlas::addImage(const Image& image, int id)
{
    std::unique_ptr<Image> kept(image.copy());
    // Brings the copy to the depth of the pages it will be pasted onto.
    kept->setBytesPerPixel(getFormatBytesPerPixel(config.format));
    images.push_back({std::move(kept), id});
}

void TextureAtlas::layoutImages()
{
    pageTextures.clear();
    records.clear();
    recordOfId.clear();
    packer.reset();
    for (const Added& added : images) {
        // Relies on the packer numbering rectangles from 0 in call order after the reset, so that
        // images, packer entries and records share an index. If an id was added twice, the later
        // image wins.
        const int packed = packer.addRect(
            Rect(0, 0, float(added.image->getWidth()), float(added.image->getHeight())));
        recordOfId[added.id] = std::size_t(packed);
    }
    packer.pack();
    const unsigned bytesPerPixel = unsigned(getFormatBytesPerPixel(config.format));
    std::vector<std::unique_ptr<Image>> pages;
    for (int page = 0; page < packer.getNumPages(); ++page) {
        pages.push_back(std::make_unique<Image>(unsigned(pageWidth), unsigned(pageHeight), bytesPerPixel, nullptr));
    }
    const float pw = float(pageWidth);
    const float ph = float(pageHeight);
    for (std::size_t index = 0; index < images.size(); ++index) {
        int page = -1;
        const Rect placed = packer.getRect(int(index), page);
        Record record;
        if (page >= 0) {
            record.page = page;
            // Flips the vertical axis: on a 256-high page, an image 64 high at y = 0 starts at 1 -
            // 0 - 0.25 = 0.75.
            record.texCoords = Rect(placed.x / pw, 1.0f - placed.y / ph - placed.height / ph, placed.width / pw,
                                    placed.height / ph);
            record.size = Point(placed.width, placed.height, 0);
            pages[std::size_t(page)]->paste(*images[index].image, Point(placed.x, placed.y, 0), 1.0f);
        } else {
            record.page = -1;
        }
        records.push_back(record);
    }
    // Uploading waits until every image is pasted; the page images are then freed on return.
    for (const auto& pageImage : pages) {
        pageTextures.push_back(std::make_unique<Texture>(pageImage.get(), config));
    }
}

bool TextureAtlas::hasImage(int id) const
{
    const auto found = recordOfId.find(id);
    return found != recordOfId.end() && records[found->second].page >= 0;
}

bool TextureAtlas::hasAddedImage(int id) const
{
    // Scans the stored images instead of recordOfId, which lacks those added since the last
    // layout.
    for (const Added& added : images) {
        if (added.id == id) {
            return true;
        }
    }
    return false;
}

Rect TextureAtlas::getDimensions(int id) const
{
    if (!hasImage(id)) {
        return Rect(0, 0, 0, 0);
    }
    const Point& size = records[recordOfId.at(id)].size;
    return Rect(0, 0, size.x, size.y);
}

void TextureAtlas::drawImage(int id, const Rect& rect, float scale) const
{
    if (!hasImage(id)) {
        return;
    }
    const Record& record = records[recordOfId.at(id)];
    // A rect width of 1 with a 32-pixel image at scale 2 draws 16 wide.
    drawTexturedRect(*pageTextures[std::size_t(record.page)], rect.x, rect.y, rect.width * record.size.x / scale,
                     rect.height * record.size.y / scale, record.texCoords);
}

void TextureAtlas::drawImage(int id, const Point& point, float scale) const
{
    drawImage(id, Rect(point.x, point.y, 1, 1), scale);
}

}  // namespace lm
