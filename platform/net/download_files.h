#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace net {

// The name of the file a download task writes its body to while it runs:
// "download-<pid>-<session>-<task>-<attempt>.tmp", so that a later process
// can tell whose file it is.
std::string downloadFileName(std::uint64_t session, std::uint64_t task, int attempt);

// Removes the download files of the folder whose writing process no longer
// runs (a process that was killed or crashed mid-download). Files of live
// processes, and every other file, stay.
void removeAbandonedDownloads(const std::filesystem::path& folder);

}  // namespace net
