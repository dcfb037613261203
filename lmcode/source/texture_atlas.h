#pragma once

#include <map>
#include <memory>
#include <vector>

#include <GLES2/gl2.h>

#include "lmcode/source/bin_packer.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"
#include "lmcode/source/texture.h"

namespace lm {

class Image;

// Many small images packed onto pages, one texture per page, each image
// drawn by its id. Images are kept (as copies in the atlas's depth) so that
// every layout can place all of them again. Main thread only.
class TextureAtlas {
public:
    TextureAtlas(GLint pixelFormat, int pageWidth, int pageHeight);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Stores a copy; nothing is placed until the next layoutImages.
    void addImage(const Image& image, int id);
    // Packs every added image and uploads one texture per page.
    void layoutImages();
    // Whether the last layout placed an image of that id.
    bool hasImage(int id) const;
    // Whether an image of that id was added (placed or not yet).
    bool hasAddedImage(int id) const;
    // (0, 0, pixel width, pixel height) of a placed image.
    Rect getDimensions(int id) const;
    // Draws the image at (rect.x, rect.y), rect.width × pixel width / scale wide
    // (and likewise high); an id not placed draws nothing.
    void drawImage(int id, const Rect& rect, float scale) const;
    void drawImage(int id, const Point& point, float scale) const;
    int getNumPages() const { return int(pageTextures.size()); }

private:
    struct Record {
        int page = 0;
        Rect texCoords;
        Point size;
    };
    struct Added {
        std::unique_ptr<Image> image;
        int id;
    };

    int pageWidth;
    int pageHeight;
    TextureConfig config;
    BinPacker packer;
    std::vector<Added> images;
    std::vector<Record> records;
    std::map<int, std::size_t> recordOfId;
    std::vector<std::unique_ptr<Texture>> pageTextures;
};

}  // namespace lm
