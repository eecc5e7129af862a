/*
 * Gives a test its own folder on disk, named after the running test, and deletes it when the
 * object goes out of scope.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// A fresh folder under the system temp folder for one test, removed afterwards.
class TempDirectory {
public:
    TempDirectory() {
        // Null outside a running test, so create the object inside one.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("dreamarena_tools_") + test->test_suite_name() + "_" + test->name();
        // Parameterized tests have '/' in their names, which would otherwise create nested
        // folders.
        for (char& c : name) {
            c = (c == '/') ? '_' : c;
        }
        path_ = std::filesystem::temp_directory_path() / name;
        // The name is the same on each run, so leftovers from an interrupted run must go first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() { std::filesystem::remove_all(path_); }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line endings exactly as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};
