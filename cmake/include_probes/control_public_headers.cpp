// Include check control: public engine headers compile with the game's flags.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "prelude.h"
