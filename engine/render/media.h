#pragma once
// One-time start-up of SDL_image and SDL_ttf, shared by sprites and text.
namespace engine::media {
// Safe to call often; returns false (logged once) if a library would not start.
bool ensureInit();
}  // namespace engine::media
