#pragma once
// One-time start-up of SDL_image and SDL_ttf, shared by sprites and text.
#ifndef TAPLAND_ENGINE_INTERNAL
#error \
    "engine/render/detail/ headers are internal to the engine: use engine/render's public headers"
#endif
namespace engine::media {
// Safe to call often; returns false (logged once) if a library would not start.
bool ensureInit();
}  // namespace engine::media
