/*
 * Provides scope-bound helpers for tests that touch the file system or the environment: each
 * undoes its effect in its destructor, so a test that returns early also cleans up.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// A directory made with mkdtemp for one test, removed with its contents afterwards.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "foundation_test_XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in place, so it needs the writable buffer
        // of a local string.
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }
    // A copy would remove the same directory a second time, possibly while the other object still
    // uses it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets or unsets environment variables for a scope and restores them after.
class ScopedEnvironment {
public:
    ScopedEnvironment& set(const std::string& name, std::optional<std::string> value)
    {
        // Only the first call for a name saves its value; a second would otherwise record the
        // test's own setting as the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // An empty optional records that the variable was unset, and makes the destructor
            // unset it again.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        apply(name, value);
        return *this;
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) apply(name, value);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value)
    {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};
