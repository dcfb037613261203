#pragma once

#include <memory>
#include <string>

#include "platform/glview/drawable.h"

namespace glview {

// Off-screen drawing through EGL on Mesa's surfaceless platform: a pbuffer
// surface is frame buffer 0. Needs no display server.
class HeadlessDrawable final : public Drawable {
public:
    // Null (and `error` says why) when EGL or a matching config is missing.
    static std::unique_ptr<HeadlessDrawable> create(int pixelWidth, int pixelHeight, std::string& error);
    ~HeadlessDrawable() override;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    bool makeCurrent() override;
    void present() override;
    std::unique_ptr<UploadContext> createUploadContext() override;
    void pollInput(const Input&) override {}

    struct Handles;

private:
    HeadlessDrawable(std::unique_ptr<Handles> handles, int width, int height);

    std::unique_ptr<Handles> handles_;
    int width_;
    int height_;
};

}  // namespace glview
