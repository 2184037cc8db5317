#pragma once
// The engine types game code uses everywhere, brought into the global namespace so the
// game reads as one language.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/sched/routine.h"
#include "engine/tween/tween.h"

using engine::Color;
using engine::Component;
using engine::GameObject;
using engine::Quaternion;
using engine::Random;
using engine::Ref;
using engine::Time;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

using engine::Ease;
using engine::LoopType;
using engine::nextFrame;
using engine::realSeconds;
using engine::Routine;
using engine::seconds;
using engine::SequenceRef;
using engine::TweenRef;
using engine::until;
namespace tween = engine::tween;
