/*
 * Names the temporary files of downloads and clears those left by dead processes. downloadFileName
 * puts the process id first among four numbers and writerOf reads the same pattern back, so the
 * two must change together. removeAbandonedDownloads deletes a file only when its name parses and
 * its process is gone.
 */
#include "platform/net/download_files.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace net {

namespace {

constexpr std::string_view kPrefix = "download-";
constexpr std::string_view kSuffix = ".tmp";

// The writer's process id of a name of the download pattern (four numbers
// after the prefix, joined by '-'); 0 for any other name.
pid_t writerOf(std::string_view name)
{
    // The length test comes first, so the subtractions can't wrap. "download-42-1-7-0.tmp" leaves
    // "42-1-7-0" and gives 42.
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    std::string_view numbers = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    pid_t writer = 0;
    for (int field = 0; field < 4; ++field) {
        std::uint64_t value = 0;
        auto [end, error] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), value);
        if (error != std::errc() || end == numbers.data()) return 0;
        if (field == 0) {
            // kill takes 0 and negative ids as process groups, so neither may come out of a name.
            if (value == 0 || value > static_cast<std::uint64_t>(INT32_MAX)) return 0;
            writer = static_cast<pid_t>(value);
        }
        numbers.remove_prefix(static_cast<std::size_t>(end - numbers.data()));
        if (field < 3) {
            if (numbers.empty() || numbers.front() != '-') return 0;
            numbers.remove_prefix(1);
        }
    }
    return numbers.empty() ? writer : 0;
}

// Signal 0 sends nothing and only tests the id; an error such as EPERM still means the process
// exists.
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string downloadFileName(std::uint64_t session, std::uint64_t task, int attempt)
{
    return std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(session) + "-" +
           std::to_string(task) + "-" + std::to_string(attempt) + std::string(kSuffix);
}

void removeAbandonedDownloads(const std::filesystem::path& folder)
{
    std::error_code error;
    // An error ends the loop quietly, so a missing folder is no failure.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        pid_t writer = writerOf(entry->path().filename().string());
        if (writer == 0 || writer == ::getpid() || processRuns(writer)) continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) std::filesystem::remove(entry->path(), ignored);
    }
}

}  // namespace net
