#pragma once

namespace lm {

// Base of everything the resource store caches (fonts, bitmap fonts,
// textures): the store deletes nothing, so the only operation is the
// virtual destructor for owners that made a resource themselves.
class Resource {
public:
    Resource() = default;
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
};

}  // namespace lm
