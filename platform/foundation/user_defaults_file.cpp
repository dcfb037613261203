#include "platform/foundation/user_defaults_file.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"

namespace foundation::detail {

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode)
{
    Error error;
    if (file.has_parent_path() && !createDirectory(file.parent_path().string(), &error)) {
        return error.localizedDescription();
    }
    if (!foundation::writeFileAtomically(file.string(), contents, &error, mode)) return error.localizedDescription();
    return {};
}

std::optional<Value> readJsonFile(const std::filesystem::path& file, std::string& error)
{
    error.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseJson(text.str());
    if (!parsed) {
        error = "unreadable file " + file.string() + ": " + parsed.error;
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

void setAsideUnreadableFile(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::rename(file, file.string() + ".unreadable", ec);
}

}  // namespace foundation::detail
