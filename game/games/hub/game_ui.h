#pragma once
// The hub's visual side: the references to every toy screen, the car's two looks (the
// normal one and the zoomed one of the whack game) and the toys' moving parts, and the
// visual work Game asks for: showing a toy's parts, the car's glasses and wheels, the
// background colour, the DJ deck's discs and the roulette's centre button.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "prelude.h"

class AnimateGameObject;
namespace engine {
class Animator;
}

class GameUI : public Component {
  public:
    static constexpr int GLASSES = 7;
    static constexpr int WHEELS = 5;
    static constexpr float DISC_ROW_SCALE = 0.7f;

    // One entry per toy number (a seventh, when present, belongs to the close view):
    // the toy's parts on top of the car and its own controls.
    std::vector<Ref<GameObject>> topRollaboGames;
    std::vector<Ref<GameObject>> canvasIUGames;
    Ref<GameObject> roulette;
    Ref<GameObject> rollabo;
    Ref<GameObject> zoomRollabo;
    Ref<GameObject> priceMachine;
    Ref<GameObject> rocketGame;
    // Entry k of one matches entry k of the other.
    std::vector<Ref<GameObject>> rollaboGlasses;
    std::vector<Ref<GameObject>> GuacamoleGlasses;
    std::vector<std::shared_ptr<engine::Sprite>> wheels;
    std::vector<Ref<engine::SpriteRenderer>> rollaboWheels;
    std::vector<Ref<engine::SpriteRenderer>> guacamoleWheels;
    std::vector<Color> backgroundColors;
    // DJ deck: the disc on the turntable, the row of discs (disc k plays song k), the
    // particles shown while a song plays and the click of a disc change.
    Ref<engine::SpriteRenderer> discGameDJ;
    std::vector<Ref<engine::SpriteRenderer>> discsGameDJ;
    Ref<engine::ParticleSystem> particlesGameDJ;
    std::shared_ptr<engine::AudioClip> selectDisc;
    // Roulette.
    Ref<GameObject> arrowGameRoulette;
    Ref<GameObject> blazeGameRoulette;
    Ref<GameObject> hightlightPivotGameRoulette;
    Ref<AnimateGameObject> centerButtonGameRoulette;
    Ref<engine::ParticleSystem> particleSystemWinGameRoulette;
    std::shared_ptr<engine::AudioClip> audioClipTurnRoulette;
    std::shared_ptr<engine::AudioClip> audioClipWin;
    std::shared_ptr<engine::AudioClip> audioClipWin2;
    Ref<engine::AudioSource> audioSourceAux;
    // Rocket.
    Ref<engine::Animator> animatorRocket;
    std::shared_ptr<engine::AudioClip> audioClipLaunchRocket;

    std::int16_t rollaboGlassesNum = 0;
    std::int16_t rollaboWheelsNum = 0;
    std::int16_t rollaboBackgroundColor = 0;
    Ref<engine::AudioSource> audioSource;

    void updateGame(int gameId);
    // 1: the next glasses; 3: the next wheels; anything else does nothing.
    void changeRollaboCloth(int clothItem);
    std::int16_t changeBackgroundColor();
    // An id at or beyond the number of discs selects none.
    void changeDisc(int id);
    void runCenterAnimation();
    float playAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip);
    float playAudioClipAux(const std::shared_ptr<engine::AudioClip>& audioClip);

    void awake() override;
    void onDestroy() override;

  private:
    // Glasses k and wheels k shown on both looks of the car.
    void showCloth();
};
