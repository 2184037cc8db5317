#pragma once
// The game's project settings that tests of single components need without loading the
// whole project: the finger id the touch routers give the mouse.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"

inline void useGameMouseFinger(engine::testing::Harness& h) {
    engine::ProjectSettings project;
    std::string error;
    ASSERT_TRUE(engine::readProjectFile(engine::contentDir() / "project.json", project, &error))
        << error;
    h.input().setMouseFingerId(project.mouseFingerId);
}
