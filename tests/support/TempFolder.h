/*
 * Makes an empty folder in the system's temporary directory and removes it with its contents on
 * destruction.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace cf {

// A fresh folder per test, named after it: ctest runs the tests in parallel processes.
class TempFolder {
public:
    TempFolder() {
        // Null outside a running test, so create this only in a test or its fixture.
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("cellforge-") + test->test_suite_name() + "-" +
                           test->name() + "-" + std::to_string(getpid());
        // Parameterised tests have slashes in their names, which would nest folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { std::filesystem::remove_all(path); }

    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    std::filesystem::path path;
};

}  // namespace cf
