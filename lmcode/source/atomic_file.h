#pragma once

#include <cstdio>
#include <string>

namespace lm {

// Writes a file so that readers only ever see the old copy or the complete
// new one: the bytes go to a temporary file next to the target, which
// commit() flushes to disk and renames over the target. Destroying an
// uncommitted file removes the temporary file and leaves the target alone.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::FILE* stream() const { return file_; }
    // Why opening or committing failed (the system's error text).
    const std::string& error() const { return error_; }
    bool commit();

private:
    void discard();

    std::string path_;
    std::string temporaryPath_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

}  // namespace lm
