#pragma once

#include <string>

namespace lm {

// A file path exactly as given (no normalisation); empty means not set.
class FilePath {
public:
    FilePath() = default;
    FilePath(const std::string& path) : path_(path) {}
    FilePath(const char* path) : path_(path ? path : "") {}

    void set(const std::string& path) { path_ = path; }
    bool isSet() const { return !path_.empty(); }
    const std::string& toString() const { return path_; }
    // Whether anything (file, directory, other) is at the path.
    bool exists() const;
    // "dir/name@<scale>x.ext" (the scale in default stream form: 2, 1.5) when
    // that file exists, otherwise this path unchanged.
    FilePath getScaleVariant(float scale) const;

private:
    std::string path_;
};

// The application's documents directory, as the platform side set it at
// launch (empty until then).
std::string getDocumentsDirectory();
void setDocumentsDirectory(const std::string& path);

}  // namespace lm
