/*
 * Keeps the value each variable had before its first change and writes it back on destruction,
 * with nullopt meaning unset.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Sets or unsets environment variables for a scope and restores them after.
class ScopedEnvironment {
public:
    ScopedEnvironment& set(const std::string& name, std::optional<std::string> value)
    {
        // Setting a name twice keeps the first saved value: A, then B, then C still returns to A.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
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
