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
        // There is no current test outside a running one, so the object must be created inside a
        // test or its fixture.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("dreamarena_tools_") + test->test_suite_name() + "_" + test->name();
        // Parameterised test names contain slashes, which would otherwise create nested folders.
        for (char& c : name) {
            c = (c == '/') ? '_' : c;
        }
        m_path = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted earlier run left behind.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDirectory() { std::filesystem::remove_all(m_path); }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path m_path;
};
