#pragma once
// Where the game's content lives: content/ in the source tree unless the app is told
// otherwise (--content-dir) or a test points at its fixtures.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

const std::filesystem::path& contentDir();
void setContentDir(std::filesystem::path dir);

// Reads a whole file; false (and *error, naming the file) when it cannot be read.
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string* error);

// Replaces a file so that a crash at any moment leaves either the old or the new
// contents: write a temporary file beside it, fsync it, rename it over the file, fsync
// the folder. False (and *error) on any failure; the old file is then untouched.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view data, std::string* error);

}  // namespace engine
