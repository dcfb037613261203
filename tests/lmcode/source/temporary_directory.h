/*
 * Gives a test its own directory under the system's temporary path, named from the process id, the
 * suite and the test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh directory for the running test, removed with everything in it when
// the test ends.
class TemporaryDirectory {
public:
    // A test must be running, because its names are read here. Two objects in one test would get
    // the same path, and the second would empty it.
    TemporaryDirectory()
        : path_(std::filesystem::temp_directory_path() /
                ("lm_code_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(path_); }
    // A copy would delete the directory while the first object still uses it.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
