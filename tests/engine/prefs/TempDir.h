/*
 * Gives each test its own empty directory, built when the object is constructed and deleted when
 * it goes out of scope. Construct it inside a running test, because the directory name comes from
 * current_test_info(), which is null elsewhere.
 */
#pragma once
// A fresh directory per test, removed afterwards; unique across the test
// processes ctest runs side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Parameterized test names contain slashes, which would otherwise become nested
            // directories.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() /
                ("sr_prefs_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
