/*
 * Stateless helpers for number lists, colour text, plane geometry, letter case and a few platform
 * questions. Colour text that cannot be read gives opaque black, and segments that do not cross
 * give false, so callers get a plain value back. PrintException affects the whole app, by asking
 * the current world to quit.
 */
#include "Helpers/tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/unicode.h"
#include "engine/core/world.h"
#include "engine/platform/connectivity.h"
#include "engine/platform/installed_apps.h"
#include "engine/platform/platform.h"

namespace Helpers {

std::vector<int> Tools::GenerateConsecutiveNumbers(int init, int end) {
    std::vector<int> out;
    int n = std::abs(end - init);
    out.reserve(static_cast<std::size_t>(n));
    // The step's sign lets the list run either way: 2 to 5 gives 2, 3, 4 and 5 to 2 gives 5, 4, 3.
    int step = end >= init ? 1 : -1;
    for (int i = 0; i < n; ++i)
        out.push_back(init + i * step);
    return out;
}

void Tools::ShuffleNumbers(std::vector<int>& numbers) {
    const int n = static_cast<int>(numbers.size());
    for (int i = 0; i < n; ++i) {
        // Drawing from i onward leaves the places already filled alone. The upper bound must be
        // exclusive, since j is used as an index.
        int j = Random::range(i, n);
        std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(j)]);
    }
}

namespace {
void eraseAll(std::string& s, const std::string& what) {
    // The search restarts at the front, so a match formed by the joined leftovers goes too. The
    // text to remove must not be empty, or the loop would never end.
    for (auto pos = s.find(what); pos != std::string::npos; pos = s.find(what))
        s.erase(pos, what.size());
}
}  // namespace

Color Tools::hexToColor(std::string hex) {
    eraseAll(hex, "0x");
    eraseAll(hex, "#");
    // Red, green and blue from the first six digits; alpha only when exactly eight remain.
    Color c;
    // Seven digits, or nine and more, are read as their first six.
    if (hex.size() < 6 ||
        !engine::parseHexColor(std::string_view(hex).substr(0, hex.size() == 8 ? 8 : 6), c)) {
        // Callers only pass fixed colour texts; say so loudly rather than guess.
        engine::logError("hexToColor: \"{}\" is not a colour", hex);
        return Color(0, 0, 0, 1);
    }
    return c;
}

float Tools::AngleBetweenVector2(Vector2 vec1, Vector2 vec2) {
    Vector2 d = vec2 - vec1;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    float dot = std::clamp(d.x / len, -1.0f, 1.0f);
    float angle = std::acos(dot) * engine::kRad2Deg;
    // acos covers 0 to 180 degrees, so the sign comes from y: (0, 0) to (0, -1) gives 90, returned
    // as -90.
    return vec2.y < vec1.y ? -angle : angle;
}

bool Tools::lineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4,
                             Vector2& intersection) {
    Vector2 A = p2 - p1;
    Vector2 B = p3 - p4;
    Vector2 C = p1 - p3;

    // Bounding-box rejection on x, then y.
    float x1lo = std::min(p1.x, p2.x), x1hi = std::max(p1.x, p2.x);
    float x2lo = std::min(p3.x, p4.x), x2hi = std::max(p3.x, p4.x);
    if (x1hi < x2lo || x2hi < x1lo) return false;
    float y1lo = std::min(p1.y, p2.y), y1hi = std::max(p1.y, p2.y);
    float y2lo = std::min(p3.y, p4.y), y2hi = std::max(p3.y, p4.y);
    if (y1hi < y2lo || y2hi < y1lo) return false;

    // The crossing lies d/f of the way from p1 to p2 and e/f of the way from p3 to p4. For
    // (0,0)-(2,2) against (0,2)-(2,0), f is -8 and d and e are -4, so it is halfway along both, at
    // (1, 1).
    float f = A.y * B.x - A.x * B.y;
    float d = B.y * C.x - B.x * C.y;
    float e = A.x * C.y - A.y * C.x;
    // Both fractions must lie in 0 to 1. Testing them before the division needs a branch for the
    // sign of f; touching end points count as crossing.
    if (f > 0) {
        if (d < 0 || d > f) return false;
        if (e < 0 || e > f) return false;
    } else {
        if (d > 0 || d < f) return false;
        if (e > 0 || e < f) return false;
    }
    // Overlapping segments on one line get this far with f at zero, and count as not crossing.
    if (f == 0) return false;
    intersection = Vector2(p1.x + A.x * d / f, p1.y + A.y * d / f);
    return true;
}

namespace {
// Length in bytes of the UTF-8 sequence starting with this byte.
std::size_t seqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

std::string Tools::FirstLetterToUpper(const std::string& str) {
    if (str.empty()) return str;
    std::size_t first = std::min(seqLen(static_cast<unsigned char>(str[0])), str.size());
    if (first == str.size()) return engine::unicode::toUpper(str);  // a single character
    return engine::unicode::toUpper(str.substr(0, first)) + str.substr(first);
}

std::string Tools::RemoveDiacritics(const std::string& text) {
    return engine::unicode::stripNonSpacingMarks(text);
}

void Tools::PrintIntArray(const std::vector<int>& n) {
    std::string line;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (i) line += ", ";
        line += std::to_string(n[i]);
    }
    engine::logInfo(line);
}

void Tools::PrintException(const std::string& error) {
    engine::logError(error);
    engine::World::current().requestQuit();
}

bool Tools::checkPackageAppIsPresent(const std::string& package) {
    for (const std::string& name : engine::Platform::installedApps().installedPackages())
        if (name == package) return true;
    return false;
}

bool Tools::internetNetworkAvailable() {
    return engine::Platform::connectivity().internetAvailable();
}

}  // namespace Helpers
