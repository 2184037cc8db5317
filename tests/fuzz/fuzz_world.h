#pragma once
// The world the content fuzzers run their inputs in: one harness for the whole run
// (the game's content folder, console quiet), made by LLVMFuzzerInitialize.
#include "engine/core/log.h"
#include "engine/testing/harness.h"

namespace fuzzing {

inline engine::testing::Harness*& world() {
    static engine::testing::Harness* h = nullptr;
    return h;
}

inline int initWorld() {
    engine::Log::setConsoleEnabled(false);
    world() = new engine::testing::Harness();
    return 0;
}

}  // namespace fuzzing
