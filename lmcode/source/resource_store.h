#pragma once

#include "lmcode/source/file_path.h"

namespace lm {

class BitmapFont;
class Font;
class Resource;
class Texture;

// The process-wide cache of fonts, bitmap fonts and textures: one shared
// object per file (and point size, for bitmap fonts), made on first request
// and kept for the life of the process. Callers never delete what they get.
// Entries are keyed by kind, the file the path names (links resolved, so a
// link and its target, or two spellings of one path, share one entry and one
// atlas) and size, so two files never share an entry and a lookup never
// answers a resource of another kind. A
// missing file is cached as what its constructor made (a font without a
// face, the placeholder texture), so it is reported once. Main thread only.

// n takes no part in the lookup (callers pass 0).
Font* getFont(const FilePath& path, int n);
BitmapFont* getBitmapFont(const FilePath& path, int size, int n);
BitmapFont* getBitmapFont(const Font* font, int size, int n);
// Made with Texture::loadInBackground: sized at once, its pixels decoded on
// a worker. keepImage counts only when the texture is made.
Texture* getTexture(const FilePath& path, int keepImage);
// Whether the store holds this resource (and so nobody else may delete it).
bool isStoreResource(const Resource* resource);

}  // namespace lm
