#pragma once
// A game icon of the main menu. A tap (a touch that ends within 0.07 world units of where
// it began) plays the icon's sound and, 0.35 s later, opens the scene its object name
// spells: "<free>-<Mg...>-<rest>" opens "<Mg...><rest>", e.g. "01-MgFixture-Landscape"
// opens "MgFixtureLandscape". The icon also carries a TouchGameObject, a 2D collider and
// an audio source with its tap sound.
#include <string>

#include "engine/audio/audio_source.h"
#include "input/touch_game_object.h"
#include "prelude.h"

class MainButton : public Component {
  public:
    // The toy the hub opens (copied into Game.gameToPlay); -1 for any other scene.
    int gamePhone = -1;
    Ref<TouchGameObject> touchGameObject;
    // World position at which the current touch began.
    Vector2 initTouch{0, 0};
    Ref<engine::AudioSource> audioSource;
    // The game's spoken name: a clip of the language service's voice groups (none when
    // voiceIndex is -1). It plays on through the scene change.
    std::string voiceGroup = "gameNames";
    int voiceIndex = -1;

    void goToGame();
    void touchBegan(int touchFingerId, Vector2 touchPosition);
    void toucEnded(int touchFingerId, Vector2 touchPosition);
    void sayName();

    void awake() override;
};
