/*
 * Writes pictures through a partial file and a rename, on the calling thread or on one background
 * thread, whose progress and failure come back through two atomics.
 */
#include "platform/ui/screenshot_writer.h"

#include <utility>

namespace ui {

ScreenshotWriter::ScreenshotWriter(std::filesystem::path file) : file_(std::move(file)) {}

ScreenshotWriter::~ScreenshotWriter() { finish(); }

bool ScreenshotWriter::write(const ImageRef& picture) const
{
    std::filesystem::path partial = file_;
    partial += ".partial";
    std::error_code error;
    if (!picture || !picture->writePng(partial)) return false;
    std::filesystem::rename(partial, file_, error);
    return !error;
}

bool ScreenshotWriter::writeInBackground(const std::function<ImageRef()>& render)
{
    if (failed_) return false;
    if (writing_) return true;
    // A thread that has finished is still joinable, and assigning over a joinable std::thread ends
    // the program.
    finish();
    writing_ = true;
    thread_ = std::thread([this, picture = render()] {
        if (!write(picture)) failed_ = true;
        writing_ = false;
    });
    return true;
}

void ScreenshotWriter::finish()
{
    if (thread_.joinable()) thread_.join();
}

}  // namespace ui
