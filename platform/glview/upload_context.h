#pragma once

#include <memory>

namespace glview {

// A second OpenGL ES 2 context in the share group of the view's context, for
// uploading textures on a worker thread. One thread uses it at a time: it
// makes it current, uploads, and releases it; textures made there are visible
// to the view's context once the upload has finished.
class UploadContext {
public:
    virtual ~UploadContext() = default;
    // Makes this context current on the calling thread; false when that fails.
    virtual bool makeCurrent() = 0;
    // Waits for the uploads to finish, then leaves the thread with no current context.
    virtual void release() = 0;
};

// Makes an upload context current for the life of the scope.
class UploadScope {
public:
    explicit UploadScope(UploadContext& context) : context_(context), current_(context.makeCurrent()) {}
    ~UploadScope()
    {
        if (current_) {
            context_.release();
        }
    }
    UploadScope(const UploadScope&) = delete;
    UploadScope& operator=(const UploadScope&) = delete;

    bool isCurrent() const { return current_; }

private:
    UploadContext& context_;
    bool current_;
};

}  // namespace glview
