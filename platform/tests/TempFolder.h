// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder for one test, removed with everything in it at the end.
class TempFolder {
public:
    // Two random_device draws make the name, "mk-test-" followed by two decimal numbers, so tests
    // running side by side get distinct folders. create_directories throws when the folder cannot
    // be made.
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("mk-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    // The error_code overload keeps the destructor from throwing when removal fails.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that two objects never remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

    // Binary mode writes the bytes unchanged and truncates any existing file.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    // Gives an empty string when the file cannot be opened.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path path_;
};
