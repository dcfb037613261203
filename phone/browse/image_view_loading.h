#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace ovl {

// Loads pictures into one image view through the shared image cache: the
// placeholder shows until the picture arrives, which cross-dissolves in
// over 0.2 s (at once from the cache). An address that is not http or
// https, or a picture that does not load, keeps the placeholder and calls
// `failed` with the error and the address. A later load or cancel() drops
// the answer of an earlier one.
class OVLImageViewLoading {
public:
    static constexpr double kCrossDissolve = 0.2;
    using Failed = std::function<void(const foundation::Error& error, const std::string& url)>;

    void load(const std::shared_ptr<ui::ImageView>& view, const std::optional<foundation::Url>& url,
              const ui::ImageRef& placeholder, Failed failed);
    void cancel() { ++*generation_; }

private:
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace ovl
