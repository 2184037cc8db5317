#pragma once
// The main menu's grid of game icons, made from a list of games rather than placed by
// hand. Each game becomes one icon (an instance of `iconPrefab`) under this object,
// named so that it opens its scene ("<order>-<Mg...>-<rest>", see MainButton), with the
// game's art, tap sound and toy number. Icons sit in rows under the top of the grid,
// as many to a row as the grid's width holds (two or three on a portrait screen, more on
// a landscape one), each row centred. The icons are sized to fill the row's width, up to
// `maxScale` times the prefab's size: as many to a row as that allows, and never fewer
// than `minColumns` (a narrow phone gets smaller icons, not a lone column), so that no
// screen shape leaves a wide empty margin.
// The grid flows again whenever its width changes
// and grows to hold every row (at least `minHeight`), so that the scroll view can
// scroll it. In a page-snapping scroll view (SnapScrollUI) the grid tells the view its
// rows as pages whenever it flows.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "prelude.h"

class SnapScrollUI;

struct MenuGame {
    std::string scene;                            // a build-list scene starting "Mg"
    std::shared_ptr<engine::Sprite> icon;         // the icon art
    std::shared_ptr<engine::AudioClip> tapSound;  // played when the icon is tapped
    int gamePhone = -1;                           // the toy the hub opens; -1 for others
    // The clip of the language service's "gameNames" group that says the game's name when
    // its icon is tapped; -1 for none.
    int voiceIndex = -1;
};

class MenuGrid : public Component {
  public:
    Ref<GameObject> iconPrefab;
    std::vector<MenuGame> games;
    // Distance between icon centres, across and down (canvas units).
    Vector2 cellSize{500, 440};
    // The first row's centre below the grid's top, and the room under the last row's.
    float top = 660;
    float bottom = 340;
    // The grid is never shorter than this, so that the attract scroll has room to move
    // it however few games there are.
    float minHeight = 0;
    // Kept clear at either side of the outer icons' cells.
    float sideMargin = 40;
    // Never fewer icons to a row: on a narrower screen they shrink to fit.
    int minColumns = 1;
    // The icons (and their cells) grow up to this many times the prefab's size to fill a
    // row's width.
    float maxScale = 1;

    // Makes an icon for one more game at the end of the grid and flows the grid again;
    // null (and an error logged) for a game the menu cannot open: a scene not named
    // "Mg..." or not in the build list.
    GameObject* addGame(const MenuGame& game);
    // Icons to a row at this grid width: at least `minColumns` and one.
    int columnsFor(float width) const;
    // The icons' size (and their cells') at this grid width, as a share of the prefab's.
    float scaleFor(float width) const;
    int columns() const { return columns_; }
    float scale() const { return scale_; }
    // The icon's object name: "07-MgWhackAHamster-Landscape"; empty when `scene` does not
    // start with "Mg" followed by more.
    static std::string iconName(int order, const std::string& scene);

    // Places the icons again now (the grid also does so by itself, a frame later, when
    // its width or its view's height changes).
    void layout();

    void awake() override;
    void lateUpdate() override;

  private:
    engine::RectTransform* rect();
    // The page-snapping view this grid is the content of, if any.
    SnapScrollUI* pageSnapper();

    int columns_ = 0;
    float scale_ = 1;
    // The icon prefab's own size and hit box, which the scale applies to.
    Vector2 iconSize_{0, 0};
    Vector2 hitSize_{0, 0};
    float laidOutWidth_ = -1;
    float laidOutViewHeight_ = -1;
    int icons_ = 0;
};
