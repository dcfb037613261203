/*
 * Lets picture workers share two things: one GL context, made current by one thread at a time
 * under mutex_, and a process-wide set of paths being fetched. fetchPicture claims its path before
 * looking at the disk, and the claim's destructor gives it back on every way out.
 */
#include "tablet/core/image_shape_upload.h"

#include <condition_variable>
#include <filesystem>
#include <set>

#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/texture.h"
#include "tablet/core/main_view.h"
#include "tablet/data/service_request.h"

namespace OVL {

namespace {

// The paths some load is bringing in right now.
struct PathsInUse {
    std::mutex mutex;
    std::condition_variable released;
    std::set<std::string> paths;
};

PathsInUse& pathsInUse()
{
    static PathsInUse* const instance = new PathsInUse();
    return *instance;
}

class PathClaim {
public:
    explicit PathClaim(const std::string& path) : path_(path)
    {
        PathsInUse& inUse = pathsInUse();
        std::unique_lock lock(inUse.mutex);
        // A load of another path passes at once; one of the same path sleeps until the claim is
        // erased.
        inUse.released.wait(lock, [&] { return !inUse.paths.contains(path_); });
        inUse.paths.insert(path_);
    }
    ~PathClaim()
    {
        PathsInUse& inUse = pathsInUse();
        {
            const std::lock_guard lock(inUse.mutex);
            inUse.paths.erase(path_);
        }
        // Wakes all waiters because they may want different paths; waking one could pick a thread
        // whose path is still taken.
        inUse.released.notify_all();
    }
    PathClaim(const PathClaim&) = delete;
    PathClaim& operator=(const PathClaim&) = delete;

private:
    std::string path_;
};

}  // namespace

void PictureUpload::prepare()
{
    const std::lock_guard lock(mutex_);
    lumoraCodeViewController* controller = MainView::handedOverGLController();
    // Does nothing without a GL view, so a later call can still succeed; an existing context is
    // kept.
    if (!context_ && controller) {
        context_ = controller->getContext().createUploadContext();
    }
}

lm::Texture* PictureUpload::upload(const lm::Image& image, const std::function<bool()>& keep)
{
    const std::lock_guard lock(mutex_);
    if (!context_) {
        return nullptr;
    }
    const glview::UploadScope scope(*context_);
    if (!scope.isCurrent()) {
        return nullptr;
    }
    auto* texture = new lm::Texture(&image);
    if (!texture->isValid() || !keep()) {
        delete texture;
        return nullptr;
    }
    return texture;
}

bool fetchPicture(const std::string& address, const std::string& path, bool reuseExisting)
{
    const PathClaim claim(path);
    std::error_code error;
    if (reuseExisting && std::filesystem::is_regular_file(path, error)) {
        return true;
    }
    Data::serviceRequest(address).getFile(path);
    // The file on disk decides the result, so an older copy left at the path still counts as
    // success.
    return std::filesystem::is_regular_file(path, error);
}

bool isPlainFileName(const std::string& fileName)
{
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of("/\\") == std::string::npos;
}

}  // namespace OVL
