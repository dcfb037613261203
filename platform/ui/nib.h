#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/ui/view.h"

namespace ui {

// An interface file written as code, beside the storyboards: a named builder
// that makes a fresh tree of views each time it is loaded and connects the
// outlets of the owner it is given (a controller, say). Callers take the
// first top-level object, as the platform's users do. Once the trees are
// built, every view in them gets awakeFromNib.
class Nib {
public:
    using Owner = std::shared_ptr<foundation::Object>;
    using Builder = std::function<std::vector<ViewRef>(const Owner& owner)>;

    static void registerNib(const std::string& name, Builder builder);
    static void unregisterNib(const std::string& name);
    static bool exists(const std::string& name);
    // The top-level views of a fresh copy; empty (and logged) for an unknown name.
    static std::vector<ViewRef> instantiate(const std::string& name, const Owner& owner = nullptr);
    // The first top-level view, or null.
    static ViewRef first(const std::string& name, const Owner& owner = nullptr);

    // A factory of views of class `T` from the file's first top-level view
    // (tables and collections register cells this way); it gives null, and
    // logs, when that view is not a `T`.
    template <class T>
    static std::function<std::shared_ptr<T>()> factory(const std::string& name)
    {
        return [name] {
            auto view = std::dynamic_pointer_cast<T>(first(name));
            if (!view) logWrongClass(name);
            return view;
        };
    }

private:
    static void logWrongClass(const std::string& name);
};

}  // namespace ui
