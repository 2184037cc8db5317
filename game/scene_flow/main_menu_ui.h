#pragma once
// The main menu's attract animation and sounds: the grid of icons ("IconsGrid") scrolls
// once to show that it moves, the icons pop in one after another, and from 6 s on a
// random icon in sight pulses every few seconds, never the same one twice running.
//
// GameIconUI (on each icon) saves the grid's vertical scroll position under "MenuYPos"
// when the icon is clicked; Menu keeps a rectangle's horizontal offset for the run.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "prelude.h"

class MainMenuUI : public Component {
  public:
    enum class Orientation { Vertical = 0, Horizontal = 1 };

    Ref<engine::RectTransform> iconGrid;
    Ref<engine::AudioSource> audioSource;
    Orientation MenuOrientation = Orientation::Horizontal;
    // Anchored positions of the grid for the attract scroll (x when horizontal, y when
    // vertical), measured from where the grid is when it starts (0 on a first visit).
    // Horizontal: endPos is -startPos.
    float startPos = 0.0f;
    float endPos = 0.0f;
    std::shared_ptr<engine::AudioClip> ClipScroll;
    std::shared_ptr<engine::AudioClip> ClipReturn;
    std::shared_ptr<engine::AudioClip> ClipScale;
    std::shared_ptr<engine::AudioClip> ClipAppearBtn;
    // The attract scroll has run for 4.5 s in this visit.
    bool scrolled = false;

    // Runs the attract scroll unless it already has in this visit.
    void Init();
    // Hides every icon (scale zero) until it pops in.
    void IconInitSize();

    void awake() override;

  private:
    void attractScroll();
    void oneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    Routine SetScrolled();
    Routine IconsPulse();
    engine::RectTransform* grid();
    // The indices of the icons wholly inside the grid's scroll view; all of them when
    // the grid is in no scroll view or none is in sight.
    void iconsInView(const std::vector<Ref<Transform>>& icons, std::vector<int>& out);
};

class GameIconUI : public Component, public engine::IPointerClickHandler {
  public:
    void onPointerClick(engine::PointerEventData& e) override;
};

class Menu : public Component {
  public:
    Ref<engine::RectTransform> rectTransformMenu;
    // The last anchored x of rectTransformMenu, kept for the run.
    inline static float rectPosX = 0.0f;

    void awake() override;
    void onDestroy() override;
};
