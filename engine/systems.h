#pragma once
// The engine's systems, installed in one fixed order for every world that runs a game
// (the app, the test harness, benchmarks). The order within each phase of the frame is
// the order of the list in systems.cpp.
#include "engine/audio/audio_system.h"

namespace engine {

class World;

struct EngineSystemsConfig {
    // The app: the default device, or Muted for --mute; the harness: Loopback.
    AudioConfig audio;
};

void installEngineSystems(World& world, const EngineSystemsConfig& config = {});

}  // namespace engine
