#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"

namespace foundation {

// Replaces the file at path so that it holds either its old bytes or all of
// the new ones, even when the process dies or the machine loses power half
// way: the bytes go to a hidden temporary file in the same directory, which
// is flushed to disk, renamed over the target, and the directory is flushed
// so the rename itself survives. On failure the old file is untouched and the
// temporary file is gone; one left by a writer that died is removed by the
// next write. The file gets the permission bits `mode` when given,
// else those of the file it replaces, else 0644.
// The same replacement for a writer that streams its bytes: they go to
// stream(), and commit() flushes them to disk and gives the file its name.
// Destroying an uncommitted writer removes its temporary file and leaves the
// target alone.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path, std::optional<unsigned> mode = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::FILE* stream() const { return file_; }
    bool commit();
    // The system's error number of a failed open or commit (0 when none) and its text.
    int errorNumber() const { return errorNumber_; }
    std::string error() const;

private:
    void discard();

    std::string path_;
    std::string temporaryPath_;
    std::FILE* file_ = nullptr;
    // A second descriptor of the temporary file that keeps its lock held
    // from the stream's close to the rename.
    int lockHolder_ = -1;
    int errorNumber_ = 0;
};

bool writeFileAtomically(const std::string& path, std::string_view bytes, Error* error = nullptr,
                         std::optional<unsigned> mode = std::nullopt);
bool writeFileAtomically(const std::string& path, const Data& bytes, Error* error = nullptr,
                         std::optional<unsigned> mode = std::nullopt);

// Removes the hidden temporary files that writers of `path` left when they
// died before their rename; those of writers still at work stay. Every write
// does this first; readers call it when they open a file.
void removeAbandonedTemporaryFiles(const std::string& path);

// Called with the temporary file's path once it is complete on disk, just
// before the rename. Tests install it to end the process at that moment; pass
// an empty function to remove it.
void setAtomicWriteBeforeRenameHook(std::function<void(const std::string& temporaryPath)> hook);

}  // namespace foundation
