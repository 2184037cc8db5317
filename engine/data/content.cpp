/*
 * Keeps the process-wide content folder, reads whole files and replaces files through POSIX calls.
 * Both file functions report failure with false and an optional message, so a null error pointer
 * is accepted. The write works on a sibling temporary file, and once that file is open, each step
 * that fails up to and including the rename removes it again.
 */
#include "engine/data/content.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <fmt/format.h>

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
    // An empty file makes this insertion set failbit on ss, not on in, so out becomes empty and
    // the result is true.
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = file.string() + ": read error";
        return false;
    }
    out = std::move(ss).str();
    return true;
}

bool writeFileAtomic(const std::filesystem::path& file, std::string_view data, std::string* error) {
    // Reads errno, so it has to run before close or unlink, either of which may overwrite the
    // value.
    auto fail = [&](const char* what, const std::filesystem::path& p) {
        if (error)
            *error = fmt::format("{}: {} failed: {}", p.string(), what, std::strerror(errno));
        return false;
    };
    std::filesystem::path tmp = file;
    // Appends to the whole name, "a.json" to "a.json.tmp", so both stay in one folder; rename
    // cannot cross file systems.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", tmp);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail("write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write may take fewer bytes than asked: with 10 left and n = 4, the next round sends the
        // last 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        fail("fsync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        fail("close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        fail("rename", file);
        ::unlink(tmp.c_str());
        return false;
    }
    std::filesystem::path dir = file.parent_path();
    // A bare "a.json" has an empty parent path, which open would refuse.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("open", dir);
    int rc = ::fsync(dfd);
    ::close(dfd);
    if (rc != 0) return fail("fsync", dir);
    return true;
}

}  // namespace engine
