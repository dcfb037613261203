/*
 * Answers requests for fonts, bitmap fonts and textures from one map, making a resource at its
 * first request. Each request becomes a key of kind, resolved file and a number, and lookup either
 * returns the stored pointer or runs the given make function and records the result. A second set
 * holds the same pointers, so a resource can be recognised without its key.
 */
#include "lmcode/source/resource_store.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <tuple>

#include "lmcode/source/bitmap_font.h"
#include "lmcode/source/font.h"
#include "lmcode/source/texture.h"

namespace lm {

namespace {

enum class Kind { font, bitmapFont, texture };

using Key = std::tuple<Kind, std::string, int>;

std::map<Key, Resource*>& store()
{
    // Allocated and never freed, so the map stays usable while other static objects are destroyed
    // at exit.
    static auto* resources = new std::map<Key, Resource*>();
    return *resources;
}

std::set<const Resource*>& storedResources()
{
    static auto* resources = new std::set<const Resource*>();
    return *resources;
}

// The file a path names, whatever way it is written: links resolved,
// "." and ".." removed, relative paths made absolute. A path that cannot be
// resolved (a missing file) keys by its normalised form.
std::string fileOf(const FilePath& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path.toString(), error);
    if (!error) {
        return canonical.string();
    }
    return std::filesystem::path(path.toString()).lexically_normal().string();
}

template <typename T, typename Make>
T* lookup(const Key& key, Make make)
{
    auto& resources = store();
    if (auto found = resources.find(key); found != resources.end()) {
        // The kind in the key makes this cast valid, since a key of one kind is looked up with one
        // resource type.
        return static_cast<T*>(found->second);
    }
    T* made = make();
    resources.emplace(key, made);
    storedResources().insert(made);
    return made;
}

}  // namespace

Font* getFont(const FilePath& path, int)
{
    return lookup<Font>(Key(Kind::font, fileOf(path), 0),
                        [&] { return new Font(path, "", Font::kUnicodeEncoding); });
}

BitmapFont* getBitmapFont(const FilePath& path, int size, int n)
{
    // Puts the font in the store before the bitmap font is constructed.
    getFont(path, n);
    // One file at sizes 12 and 24 gives two entries.
    return lookup<BitmapFont>(Key(Kind::bitmapFont, fileOf(path), size),
                              [&] { return new BitmapFont(path, size); });
}

BitmapFont* getBitmapFont(const Font* font, int size, int n)
{
    return getBitmapFont(font->getFilePath(), size, n);
}

Texture* getTexture(const FilePath& path, int keepImage)
{
    return lookup<Texture>(Key(Kind::texture, fileOf(path), -1), [&] { return Texture::loadInBackground(path, keepImage); });
}

bool isStoreResource(const Resource* resource)
{
    return storedResources().count(resource) > 0;
}

}  // namespace lm
