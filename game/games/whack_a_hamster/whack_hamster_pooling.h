#pragma once
// The Whack-a-Hamster pools: an ObjectPooling of its own type, so that the controller
// finds its pool on its own object by type.
#include "presentation/object_pooling.h"

class WhackHamsterPooling : public ObjectPooling {};
