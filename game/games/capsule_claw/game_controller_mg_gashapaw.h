#pragma once
// The capsule claw game: a toy capsule machine. Each game shows three numbered hole
// silhouettes and, below them, the three matching figures in a shuffled arrangement. The
// child drags each figure into the hole with its number; a wrong or far drop sends it back.
// With all three placed the knob glows, and turning it (a tap on the knob or the claw)
// makes the machine stir its capsules and drop one of a random colour, which zooms to the
// centre in front of turning glows and sparks to be tapped open (Gashapon). The back
// control on that screen starts the next game.
//
// A figure is dragged by the finger that picked it up, and only by that one: another
// finger neither moves it nor lets it go.
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "games/capsule_claw/gashapon.h"
#include "input/touch_handler.h"
#include "prelude.h"
#include "presentation/animate.h"

class GameControllerMgGashapaw : public Component {
  public:
    enum class DragType { Pivot = 0, Delta = 1 };

    // How near (in x and y) a figure must be dropped to its own hole to snap in.
    static constexpr float SNAP_DISTANCE = 1.5f;
    static constexpr int FIGURES_PER_GAME = 3;
    static constexpr int DRAGGED_ORDER = 100;
    static constexpr int RELEASED_ORDER = 30;
    static constexpr float PLACED_SCALE = 0.65f;
    static constexpr float PICKED_SCALE = 1.2f;

    std::vector<Ref<Transform>> figuresObj;
    Ref<Transform> holesParent;
    Ref<Transform> figuresParent;
    Ref<Transform> holesPosParent;
    Ref<Transform> figuresPosParent;
    std::vector<Ref<Transform>> holesPosition;
    std::vector<Ref<Transform>> figuresPosition;
    std::vector<int> idFigures;
    std::vector<int> randomOrderHoles;
    std::vector<int> randomOrderPos;
    std::vector<int> randomOrderColors;
    Ref<TouchHandler> touchHandler;
    engine::RaycastHit2D touchOn;
    Ref<GameObject> draggedFigure;
    DragType dragType = DragType::Delta;
    Vector2 touchDelta{0, 0};
    Vector2 positionTemp{0, 0};
    Vector2 originPos{0, 0};
    int figureCounter = 0;
    Ref<engine::SkeletonAnimation> gashapawMachine;
    Ref<GameObject> circleBtn;
    bool isFull = false;
    int colorCounter = 4;
    Ref<Gashapon> gashapon;
    std::vector<std::string> colors{"blue", "green", "orange", "purple", "red"};
    Ref<engine::SpriteRenderer> showBackground;
    Ref<Transform> mask;
    Ref<Transform> sparksParent;
    Ref<Transform> glowParent;
    Vector3 originPosMask{0, 0, 0};
    Ref<GameObject> exitBtnMenu;
    Ref<GameObject> exitBtnMachine;
    Ref<engine::AudioSource> audioforClips;
    std::shared_ptr<engine::AudioClip> clipTouch, clipBadPos, clipSucces;
    Ref<engine::AudioSource> twistSound, errorSound, successSound, plop, audioGachapon, audioMusic,
        AudioMusic2, audioMusic3;
    Ref<engine::ParticleSystem> shineParticles;
    std::vector<Ref<AnimateGameObject>> GlowsAnim;
    Ref<GameObject> pawCollider;
    Ref<Transform> originPosGashapon;

    void Init();
    void Exit();
    void Restart();

    void initGashapawMachine();
    void getFiguresHoles();
    void getColorOfGashapons();
    void deactivateFigures();
    void setFigure(Transform* figurePos, Vector2 originPos);
    engine::TrackEntry setAnimation(const std::string& name, bool isLoop);
    void enableTouch(bool touch);

    void onTouchBegan(int touchFingerId, Vector2 touchPosition);
    void onTouchMoved(int touchFingerId, Vector2 touchPosition);
    void onTouchEnded(int touchFingerId, Vector2 touchPosition);

    Routine getFigures();
    Routine tapCircleBtn();
    Routine movePaw();
    Routine getGashapon();
    Routine showGashapon();
    Routine rotateShines();

    // The whole number formed by the digits of a name ("figure12" -> 12); -1 without digits.
    static int numberInName(const std::string& name);
    // The finger dragging draggedFigure, or -1.
    int dragFinger() const { return *dragFinger_; }

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void setFigureOrder(GameObject* figure, int order);
    void setColliderEnabled(GameObject* o, bool on);
    void setMusicMuted(bool muted);
    void endScreenTweens();

    engine::NoCopy<int> dragFinger_;
    engine::NoCopy<TweenRef> knobTurn_;
    engine::NoCopy<TweenRef> glowTurn_;
    engine::NoCopy<bool> mutedRunMusic_;
};
