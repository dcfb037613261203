/*
 * Makes a uniquely named directory that lives as long as its object, and offers a helper to read a
 * whole file.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        // mkdtemp writes the final name over the X characters, so it needs a buffer it may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovl-foundation-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryDirectory()
    {
        // With an error code, a failed removal does not throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would both remove the same directory.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string.
inline std::string fileContents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
