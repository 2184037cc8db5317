/*
 * Starts PNG loading and SDL_ttf inside a static initialiser, so the work runs on the first call
 * and later calls return the stored result, with no second try after a failure.
 */
#include "engine/render/detail/media.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"

namespace engine::media {

bool ensureInit() {
    static bool ok = [] {
        bool good = true;
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            logError("SDL_image: PNG support did not start: {}", IMG_GetError());
            good = false;
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            logError("SDL_ttf did not start: {}", TTF_GetError());
            good = false;
        }
        return good;
    }();
    return ok;
}

}  // namespace engine::media
