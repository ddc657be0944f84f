#pragma once
// A fresh folder under the system's temporary directory that goes with its
// owner; empty when none could be made (the run that uses it then fails).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchDir {
public:
    // pattern ends in XXXXXX, as mkdtemp wants.
    explicit ScratchDir(const char* pattern) {
        std::string p = (std::filesystem::temp_directory_path() / pattern).string();
        if (mkdtemp(p.data())) path = p;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path path;
};
