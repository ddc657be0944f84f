// The libraries a launch waits for: each one the game binary names is loaded
// and bound before main(), with everything it brings. Those only some runs
// use (downloads, sound, glyphs, image files) are opened on first use
// instead, so naming one here again slows every start-up.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using namespace app_test;

// The DT_NEEDED entries of a 64-bit ELF file; empty when it cannot be read.
std::vector<std::string> neededLibraries(const fs::path& file) {
    const std::string image = readFile(file);
    std::vector<std::string> needed;
    if (image.size() < sizeof(Elf64_Ehdr)) return needed;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return needed;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (header.e_phoff + segments.size() * sizeof(Elf64_Phdr) > image.size()) return needed;
    std::memcpy(segments.data(), image.data() + header.e_phoff, segments.size() * sizeof(Elf64_Phdr));
    // A virtual address as an offset into the file, through the loaded segments.
    const auto offsetOf = [&](Elf64_Addr address) -> std::size_t {
        for (const auto& s : segments)
            if (s.p_type == PT_LOAD && address >= s.p_vaddr && address < s.p_vaddr + s.p_filesz)
                return address - s.p_vaddr + s.p_offset;
        return image.size();
    };
    for (const auto& s : segments) {
        if (s.p_type != PT_DYNAMIC || s.p_offset + s.p_filesz > image.size()) continue;
        std::vector<Elf64_Dyn> entries(s.p_filesz / sizeof(Elf64_Dyn));
        std::memcpy(entries.data(), image.data() + s.p_offset, entries.size() * sizeof(Elf64_Dyn));
        std::size_t strings = image.size();
        for (const auto& e : entries)
            if (e.d_tag == DT_STRTAB) strings = offsetOf(e.d_un.d_ptr);
        for (const auto& e : entries)
            if (e.d_tag == DT_NEEDED && strings + e.d_un.d_val < image.size())
                needed.emplace_back(image.c_str() + strings + e.d_un.d_val);
    }
    return needed;
}

TEST(StartupLibraries, TheGameNamesNoLibraryItOpensOnFirstUse) {
    const auto needed = neededLibraries(gameBinary());
    ASSERT_FALSE(needed.empty()) << gameBinary();
    bool sdl = false;
    for (const std::string& lib : needed) {
        SCOPED_TRACE(lib);
        sdl = sdl || lib.rfind("libSDL2-2.0.so", 0) == 0;
        for (const char* lazy : {"libcurl", "libSDL2_mixer", "libSDL2_ttf", "libSDL2_image"})
            EXPECT_NE(lib.rfind(lazy, 0), 0u) << lazy << " is opened on first use, not at start";
    }
    EXPECT_TRUE(sdl);  // the reading found the real list
}

}  // namespace
