#pragma once
// The toy hub's controller: one scene around the car (the rollabo) that carries six toys.
// It keeps the toy on show, switches the toy screens, starts and stops each toy's own
// controller, spins the roulette, launches the rocket and changes the car's look.
// GameUI does the visual work it asks for. The class-wide state lives for the whole run:
// the scene flow and the menu write gameToPlay before the hub exists.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics2d.h"
#include "prelude.h"

class GameUI;
class GuacamoleController;
class PriceMachineController;
class DigitalPhone;
class ItemsGenerator;
class DjController;
class TouchHandler;

class Game : public Component {
  public:
    // Toy numbers; they index every per-toy array of the hub.
    static constexpr int GAME_PHONE = 0;
    static constexpr int GAME_DJ = 1;
    static constexpr int GAME_GUACAMOLE = 2;
    static constexpr int GAME_ROULETTE = 3;
    static constexpr int GAME_SPACE = 4;
    static constexpr int GAME_MACHINE = 5;
    // The close view: no toy open.
    static constexpr int GAME_CLOSE = 6;

    // Orthographic sizes of the views.
    static constexpr float TOY_SIZE = 5.0f;
    static constexpr float CLOSE_SIZE = 9.6f;
    static constexpr float MACHINE_SIZE = 7.5f;
    static constexpr float MACHINE_CAMERA_X = 0.4f;
    static constexpr const char* SPACE_SCENE = "MgSpacePortrait";
    static constexpr const char* HUB_SCENE = "MgToyHubLandscape";

    // The toys' names by toy number, as their menu icons spell them (hub/icon_hub_<name>).
    static constexpr std::array<std::string_view, 6> TOY_NAMES{"phone",    "dj",     "guacamole",
                                                               "roulette", "rocket", "machine"};
    // The toy number of a name, or -1 for none.
    static int toyNumber(std::string_view name);

    // The toy on show; -1 until the hub first starts, and the last one after it is left.
    inline static int game = -1;
    // The toy the hub opens; kept for the whole run.
    inline static int gameToPlay = GAME_PHONE;

    // The DJ deck's songs, one per disc, and the source that plays them.
    std::vector<std::shared_ptr<engine::AudioClip>> songs;
    Ref<engine::AudioSource> player;
    Ref<GameUI> gameUI;
    Ref<GuacamoleController> guacamoleController;
    Ref<PriceMachineController> priceMachineController;
    Ref<DigitalPhone> digitalPhone;
    Ref<ItemsGenerator> itemsGenerator;
    Ref<DjController> djController;
    Ref<TouchHandler> touchHandler;
    bool rouletteIsActive = false;
    int typeItemGameRoulette = 0;
    std::array<int, 5> randomTargetResult{0, 1, 2, 3, 4};
    std::int16_t indexRandomTarget = 0;
    bool rocketIsLaunched = false;
    engine::RaycastHit2D hitInformation;

    void selectGame(int toy);
    void nextGame();
    void backGame();
    void closeGame(int toy);
    void goToMain();
    void touchBegan(int touchIndex, Vector2 touchPosition);
    void RollaboCloth(int clothItem);
    void changeBackgroundColor();
    void changeSong(int id);
    void resetSong();
    void turnRoulette();
    void playRouletteAgain();
    Routine winRouletteAnimation();
    void launchRocket();
    void loadSpaceGame();
    void ChangeCameraSize();
    Routine sprite2Delay();

    void awake() override;
    void start() override;
    // A camera fitter refits the main camera when the screen changes; the view's size is
    // the hub's, so it is set back.
    void lateUpdate() override;
    void onDestroy() override;

  private:
    float viewSize_ = TOY_SIZE;
    // The background music was muted by a song on the deck.
    bool musicMuted_ = false;
    void setCameraSize(float size);
    void setMusicMuted(bool muted);
};
