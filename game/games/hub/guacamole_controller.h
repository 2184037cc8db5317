#pragma once
// The whack game on the zoomed car: two characters pop up from six holes (three behind,
// three in front) and a tap brings the hammer down on one. The first character takes a
// look from a bag of six (bomb, tomato, two moles, a balloon tinted one of five colours,
// an avocado); the second is always the template's mole. The hub shuffles the bags,
// calls the characters up and routes its taps to hit(); leaving the view ends the game
// through resetGuacamole().
#include <array>
#include <memory>
#include <vector>

#include "prelude.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine
class CameraShake;

class GuacamoleController : public Component {
  public:
    static constexpr float DINSTANCE_TO_MOVE = 1.5f;
    static constexpr int HOLES = 6;
    static constexpr int LOOK_BOMB = 0;
    static constexpr int LOOK_TOMATO = 1;
    static constexpr int LOOK_COLOURED = 4;
    static constexpr int LOOK_AVOCADO = 5;
    // Front-row characters sort over the back row.
    static constexpr int FRONT_ORDER = 4;
    // The bomb's shake: the camera's own duration is used up by each shake, so every
    // bomb asks for its own.
    static constexpr float SHAKE_AMOUNT = 0.25f;
    static constexpr float SHAKE_SECONDS = 0.45f;

    std::vector<Ref<Transform>> guacamolePositions;
    Ref<GameObject> guacamolePrefab;
    std::vector<std::shared_ptr<engine::Sprite>> spritesGuacamole;
    std::shared_ptr<engine::Sprite> topoBeaten;
    std::vector<std::shared_ptr<engine::AudioClip>> spritesAudioClips;
    std::vector<Ref<engine::ParticleSystem>> particles;
    Ref<GameObject> hammer;
    Ref<GameObject> tomatoeSplat;
    Ref<engine::Animator> guacamoleAnimator;
    Ref<CameraShake> cameraShake;
    // Where the characters live: under the zoomed car, so they show and hide with it.
    Ref<Transform> charactersParent;

    Ref<engine::AudioSource> audio;
    std::array<Color, 5> colors{};
    std::vector<int> randomPostionList;
    std::vector<int> spritesList;
    int functionCounter = 0;
    int functionCounterSprites = 0;
    int randomPosition = 0;
    int randomSprite = 0;
    // -1 while the second character has no hole.
    int secondSpritePosition = -1;
    Ref<GameObject> sprite1;
    Ref<GameObject> sprite2;
    Ref<engine::SpriteRenderer> spriteOrder1;
    Ref<engine::SpriteRenderer> spriteOrder2;
    Vector3 origin{}, target{}, origin2{}, target2{};

    void awake() override;
    void start() override;
    void onDestroy() override;

    void randomFunc();
    void randomSpriteFunc();
    void generateSprite1();
    void generateSprite2();
    void hit(int spriteindex);
    void resetGuacamole();

  private:
    Routine moveSprite1();
    Routine moveSprite2();
    Routine tomatoeSquash();
    Routine moveSprite(Ref<GameObject> character, Vector3 from, Vector3 to, bool first);

    GameObject* makeCharacter(int hole, const char* tag);
    int drawFrom(std::vector<int>& bag, int& counter, void (GuacamoleController::*refill)());
    engine::ParticleSystem* effect(int index) const;
    void playEffectAt(int index, Vector3 at);
    void playClip(int index);
    void playFace(const char* state);
    void swingHammer(Vector3 at);
    void showSplat(Vector3 at);
    void setEffectsShown(bool shown);
};
