#pragma once
// Where the game's content lives: content/ in the source tree unless the app is told
// otherwise (--content-dir) or a test points at its fixtures.
#include <filesystem>

namespace engine {

const std::filesystem::path& contentDir();
void setContentDir(std::filesystem::path dir);

// Reads a whole file; false (and *error, naming the file) when it cannot be read.
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string* error);

}  // namespace engine
