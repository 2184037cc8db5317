/*
 * Edits UTF-8 text by way of code points, using utf8proc. Input is decoded into a vector of code
 * points, changed there and encoded again; mark stripping also normalises the text before and
 * after that edit. Text that fails to decode is returned as it came.
 */
#include "engine/core/unicode.h"

#include <utf8proc.h>

#include <cstdlib>
#include <vector>

namespace engine::unicode {

namespace {
bool decode(std::string_view s, std::vector<utf8proc_int32_t>& out) {
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
    while (left > 0) {
        utf8proc_int32_t cp;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // A negative result marks an invalid sequence. Zero is refused too, since the loop would
        // then never advance.
        if (n <= 0) return false;
        out.push_back(cp);
        p += n;
        left -= n;
    }
    return true;
}

std::string encode(const std::vector<utf8proc_int32_t>& cps) {
    std::string out;
    utf8proc_uint8_t buf[4];
    for (auto cp : cps) {
        auto n = utf8proc_encode_char(cp, buf);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

std::string mapWith(std::string_view s, int options) {
    utf8proc_uint8_t* result = nullptr;
    auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                          static_cast<utf8proc_ssize_t>(s.size()), &result,
                          static_cast<utf8proc_option_t>(options));
    // Failure hands back the input. On success the buffer was allocated by utf8proc with malloc,
    // hence the std::free below.
    if (n < 0) return std::string(s);
    std::string out(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n));
    std::free(result);
    return out;
}
}  // namespace

std::string stripNonSpacingMarks(std::string_view utf8) {
    std::string decomposed = mapWith(utf8, UTF8PROC_DECOMPOSE | UTF8PROC_STABLE);
    std::vector<utf8proc_int32_t> cps;
    if (!decode(decomposed, cps)) return std::string(utf8);
    std::erase_if(
        cps, [](utf8proc_int32_t cp) { return utf8proc_category(cp) == UTF8PROC_CATEGORY_MN; });
    // Composition rejoins what the first step split but the filter kept, such as Hangul syllables,
    // whose parts are not non-spacing marks.
    return mapWith(encode(cps), UTF8PROC_COMPOSE | UTF8PROC_STABLE);
}

std::string toUpper(std::string_view utf8) {
    std::vector<utf8proc_int32_t> cps;
    if (!decode(utf8, cps)) return std::string(utf8);
    // Every code point is mapped, not just the first: "ab" gives "AB".
    for (auto& cp : cps)
        cp = utf8proc_toupper(cp);
    return encode(cps);
}

}  // namespace engine::unicode
