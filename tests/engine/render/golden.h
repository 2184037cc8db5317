#pragma once
// Golden-image comparison for render tests. Expected pictures live in
// tests/fixtures/golden/<name>.png; run the tests with TAPLAND_UPDATE_GOLDEN=1 to write
// them afresh (then look at them before committing). On a mismatch the picture drawn is
// saved next to the test binary as <name>.actual.png.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace golden {

inline std::string path(const std::string& name) {
    return std::string(TAPLAND_FIXTURES_DIR) + "/golden/" + name + ".png";
}

inline bool updating() {
    const char* v = std::getenv("TAPLAND_UPDATE_GOLDEN");
    return v && *v && std::string(v) != "0";
}

inline Uint32 pixel(const SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                            x * 4);
}

// RGBA of one pixel of an RGBA32 surface, y from the top.
inline SDL_Color rgba(const SDL_Surface* s, int x, int y) {
    SDL_Color c;
    SDL_GetRGBA(pixel(s, x, y), s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Pixels differing by more than `channelTolerance` in any channel may make up at most
// `maxFraction` of the picture.
inline ::testing::AssertionResult matches(SDL_Surface* actual, const std::string& name,
                                          int channelTolerance = 24, double maxFraction = 0.002) {
    if (!actual) return ::testing::AssertionFailure() << "nothing was drawn";
    std::string file = path(name);
    if (updating()) {
        if (IMG_SavePNG(actual, file.c_str()) != 0)
            return ::testing::AssertionFailure()
                   << "cannot write " << file << ": " << IMG_GetError();
        return ::testing::AssertionSuccess() << "wrote " << file;
    }
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw)
        return ::testing::AssertionFailure()
               << "no golden image " << file << " (run with TAPLAND_UPDATE_GOLDEN=1 to make it)";
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    SDL_Surface* got = SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_RGBA32, 0);
    auto cleanup = [&] {
        SDL_FreeSurface(expected);
        SDL_FreeSurface(got);
    };
    if (expected->w != got->w || expected->h != got->h) {
        cleanup();
        return ::testing::AssertionFailure() << "size differs from " << file;
    }
    long bad = 0;
    int worst = 0;
    for (int y = 0; y < got->h; ++y)
        for (int x = 0; x < got->w; ++x) {
            SDL_Color a = rgba(got, x, y), b = rgba(expected, x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                              std::abs(a.a - b.a)});
            worst = std::max(worst, d);
            if (d > channelTolerance) ++bad;
        }
    double fraction = static_cast<double>(bad) / (static_cast<double>(got->w) * got->h);
    if (fraction > maxFraction) {
        std::string out = name + ".actual.png";
        IMG_SavePNG(got, out.c_str());
        cleanup();
        return ::testing::AssertionFailure()
               << name << ": " << bad << " pixels (" << fraction * 100 << "%) differ by more than "
               << channelTolerance << " (worst " << worst << "); drawn picture saved as " << out;
    }
    cleanup();
    return ::testing::AssertionSuccess();
}

}  // namespace golden
