#pragma once

#include <string>

#include "lmcode/source/shape2d.h"

namespace lm {

// A rectangle from (0, 0) to (width, height), clockwise on screen; with a
// corner radius above 0 a rounded rectangle of 40 points.
class RectShape : public Shape2D {
public:
    RectShape();
    RectShape(float width, float height, float radius);
    // A rectangle of the texture's size in points, the texture placed on it.
    RectShape(Texture* texture, int fit, int textureAlignment);
    // A rectangle of the picture's size in points with the picture placed on
    // it. The texture is the resource store's for the file (keepImage counts
    // when the store makes it), shared with every other user of the file and
    // never deleted by the shape. Its size comes from the file's header; its
    // pixels are decoded on a worker and the picture shows from a later
    // frame on (Texture::loadInBackground). Without a texture that has a
    // size, no points.
    RectShape(const FilePath& imagePath, int keepImage, int fit, int textureAlignment);

    Object* copy() const override;
    bool pointInside(float x, float y, float z, bool global) override;

    // New points for the size; a shown outline is generated again (centred, mitred).
    void reshape(float width, float height, float radius);
    // Takes effect at the next reshape.
    void setCornerRadius(float radius) { cornerRadius = radius; }

    float cornerRadius = 0;

private:
    void buildPoints(float width, float height, float radius);
};

}  // namespace lm
