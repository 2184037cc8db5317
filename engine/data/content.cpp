#include "engine/data/content.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path& dir() {
    static std::filesystem::path d = std::filesystem::path(TAPLAND_SOURCE_DIR) / "content";
    return d;
}
}  // namespace

const std::filesystem::path& contentDir() {
    return dir();
}

void setContentDir(std::filesystem::path d) {
    dir() = std::move(d);
}

bool readTextFile(const std::filesystem::path& file, std::string& out, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = file.string() + ": no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = file.string() + ": read error";
        return false;
    }
    out = std::move(ss).str();
    return true;
}

}  // namespace engine
