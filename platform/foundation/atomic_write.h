#pragma once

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
