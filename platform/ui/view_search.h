#pragma once

#include <memory>
#include <set>

#include "platform/ui/view.h"

namespace ovl {

// Every descendant of `view`, at any depth, that is a kind of T; the view
// itself is not included.
template <class T>
std::set<std::shared_ptr<T>> subviewsOfKindOfClass(const ui::View& view)
{
    std::set<std::shared_ptr<T>> found;
    for (const auto& sub : view.subviews()) {
        if (auto match = std::dynamic_pointer_cast<T>(sub)) found.insert(match);
        auto deeper = subviewsOfKindOfClass<T>(*sub);
        found.insert(deeper.begin(), deeper.end());
    }
    return found;
}

// The nearest ancestor of `view` that is a kind of T, starting with its
// superview; null when none is.
template <class T>
std::shared_ptr<T> ovl_superviewOfKindOfClass(const ui::View& view)
{
    for (auto v = view.superview(); v; v = v->superview()) {
        if (auto match = std::dynamic_pointer_cast<T>(v)) return match;
    }
    return nullptr;
}

}  // namespace ovl
