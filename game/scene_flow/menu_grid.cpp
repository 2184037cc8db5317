/*
 * Builds the menu's icons from a list of games and lays them out in rows that fit the grid's
 * width. awake passes each entry to addGame, which checks it, clones the prefab and names the
 * clone so that MainButton can read the scene back. layout derives columns and scale from the
 * width, places the children and sets the grid's height; where a SnapScrollUI pages the view, it
 * hands over the paging values too. lateUpdate repeats layout when the width or the paged view's
 * height has changed.
 */
#include "scene_flow/menu_grid.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/graphic.h"
#include "scene_flow/main_button.h"
#include "scene_flow/snap_scroll_ui.h"

namespace {
// Scene names end in the layout the minigame frame uses; the icon name splits there.
constexpr std::string_view kLayouts[] = {"Landscape", "Portrait"};
}  // namespace

// Returns an empty string for a scene the name cannot carry, since '-' is the separator. The last
// two parts joined give the scene back: order 3 and "MgFixtureLandscape" make
// "03-MgFixture-Landscape".
std::string MenuGrid::iconName(int order, const std::string& scene) {
    if (scene.size() < 3 || scene.compare(0, 2, "Mg") != 0 || scene.find('-') != std::string::npos)
        return {};
    // With no known layout at the end the cut stays after "Mg", so "MgSample" at order 12 becomes
    // "12-Mg-Sample" and still has the three parts MainButton needs.
    std::size_t cut = 2;
    for (std::string_view layout : kLayouts)
        if (scene.size() > layout.size() + 2 &&
            scene.compare(scene.size() - layout.size(), layout.size(), layout) == 0)
            cut = scene.size() - layout.size();
    std::string number = std::to_string(order);
    if (number.size() < 2) number.insert(0, "0");
    return number + "-" + scene.substr(0, cut) + "-" + scene.substr(cut);
}

int MenuGrid::columnsFor(float width) const {
    const int least = std::max(1, minColumns);
    if (cellSize.x <= 0) return least;
    const float largest = cellSize.x * std::max(maxScale, 0.1f);
    // Takes the fewest columns that fill the width without passing maxScale. Width 1000, margin
    // 20, cells of 200 and maxScale 1.2 give 960 / 240 = 4 columns; the 1e-4 keeps rounding noise
    // in such an exact fit from adding a fifth.
    int n = static_cast<int>(std::ceil((width - 2 * sideMargin) / largest - 1e-4f));
    return std::max(least, n);
}

float MenuGrid::scaleFor(float width) const {
    if (cellSize.x <= 0) return 1;
    const float fit =
        (width - 2 * sideMargin) / (static_cast<float>(columnsFor(width)) * cellSize.x);
    // However narrow the screen, an icon stays a finger wide.
    return std::clamp(fit, 0.25f, std::max(maxScale, 0.25f));
}

engine::RectTransform* MenuGrid::rect() {
    return getComponent<engine::RectTransform>();
}

void MenuGrid::awake() {
    if (!rect()) {
        engine::logError("MenuGrid on \"{}\": needs a RectTransform", gameObject()->name());
        return;
    }
    if (!iconPrefab) {
        engine::logError("MenuGrid on \"{}\": no iconPrefab", gameObject()->name());
        return;
    }
    // addGame appends to games, so the loop must run over a copy. Clearing first avoids duplicates
    // and leaves only the accepted entries in the list.
    const std::vector<MenuGame> list = games;
    games.clear();
    for (const MenuGame& g : list)
        addGame(g);
    layout();
}

GameObject* MenuGrid::addGame(const MenuGame& game) {
    if (!iconPrefab) {
        engine::logError("MenuGrid on \"{}\": no iconPrefab", gameObject()->name());
        return nullptr;
    }
    // icons_ grows only when an icon is made, so a rejected entry leaves no gap in the numbers.
    std::string name = iconName(icons_ + 1, game.scene);
    if (name.empty()) {
        engine::logError(
            "MenuGrid on \"{}\": \"{}\" is not a scene an icon can open (it "
            "must start with \"Mg\" and have no '-')",
            gameObject()->name(), game.scene);
        return nullptr;
    }
    if (engine::World::current().scenes().buildIndexOf(game.scene) < 0) {
        engine::logError(
            "MenuGrid on \"{}\": \"{}\" is not in the build list; its icon is "
            "left out",
            gameObject()->name(), game.scene);
        return nullptr;
    }
    GameObject* icon = engine::instantiate(iconPrefab.get(), transform());
    icon->setName(name);
    // The full sizes are taken from the first clone before layout shrinks it. layout multiplies
    // these stored sizes, so repeated layouts do not compound the scale.
    if (icons_ == 0) {
        if (auto* rt = icon->getComponent<engine::RectTransform>()) iconSize_ = rt->sizeDelta();
        if (auto* box = icon->getComponent<engine::BoxCollider2D>()) hitSize_ = box->size;
    }
    if (auto* image = icon->getComponent<engine::Image>()) image->sprite = game.icon;
    if (auto* sound = icon->getComponent<engine::AudioSource>()) sound->setClip(game.tapSound);
    if (auto* button = icon->getComponent<MainButton>()) {
        button->gamePhone = game.gamePhone;
        button->voiceIndex = game.voiceIndex;
    }
    games.push_back(game);
    ++icons_;
    laidOutWidth_ = -1;
    layout();
    return icon;
}

SnapScrollUI* MenuGrid::pageSnapper() {
    Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    auto* view = parent->getComponent<engine::ScrollRect>();
    // A snapper counts only if the parent's ScrollRect scrolls this very grid; otherwise layout
    // leaves paging alone.
    return view && view->content.get() == rect() ? parent->getComponent<SnapScrollUI>() : nullptr;
}

void MenuGrid::lateUpdate() {
    engine::RectTransform* r = rect();
    if (!r) return;
    SnapScrollUI* snap = pageSnapper();
    // Exact comparison works because layout stores the very values it used. If it stopped storing
    // either one, it could run every frame.
    if (r->rect().width != laidOutWidth_ || (snap && snap->viewHeight() != laidOutViewHeight_))
        layout();
}

void MenuGrid::layout() {
    engine::RectTransform* r = rect();
    if (!r) return;
    const float width = r->rect().width;
    laidOutWidth_ = width;
    columns_ = columnsFor(width);
    scale_ = scaleFor(width);
    // Smaller icons keep the first row's top edge and the room under the last row's
    // bottom edge where full-size ones have them.
    const float shrink = (1 - scale_) * 0.5f * iconSize_.y;
    // With icons 200 high, top 150 and scale 0.8, shrink is 20 and the row's centre moves to 130:
    // its top edge stays at 130 - 80 = 50, as 150 - 100 gives at full size.
    const float firstRow = top - shrink;
    const float under = bottom - shrink;
    const Vector2 cell = cellSize * scale_;
    std::vector<engine::RectTransform*> icons;
    for (Transform* child : transform()->children())
        if (auto* rt = child->getComponent<engine::RectTransform>()) icons.push_back(rt);
    const int count = static_cast<int>(icons.size());
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* icon = icons[static_cast<std::size_t>(i)];
        const int row = i / columns_;
        // A short last row is centred by its own count: 7 icons in 3 columns give offsets -1, 0, 1
        // in full rows and 0 for the single icon in the third.
        const int inRow = std::min(columns_, count - row * columns_);
        const float col = static_cast<float>(i % columns_) - 0.5f * static_cast<float>(inRow - 1);
        icon->setAnchoredPosition({col * cell.x, -(firstRow + static_cast<float>(row) * cell.y)});
        if (iconSize_.x > 0 && icon->sizeDelta() != iconSize_ * scale_)
            icon->setSizeDelta(iconSize_ * scale_);
        auto* box = icon->getComponent<engine::BoxCollider2D>();
        if (box && hitSize_.x > 0 && box->size != hitSize_ * scale_) box->size = hitSize_ * scale_;
    }
    // Tall enough for every row, so that the scroll view can bring the last into view.
    float height =
        std::max(minHeight, firstRow + static_cast<float>(std::max(rows - 1, 0)) * cell.y + under);
    // In a page-snapping view a page is a row: at rest a row sits where the first one does,
    // and the last page is the one that shows the last row in the view's lowest full row
    // slot. The grid is made tall enough to scroll to that page, so that the view's edge
    // never pulls the content off it.
    if (SnapScrollUI* snap = pageSnapper()) {
        const float view = snap->viewHeight();
        laidOutViewHeight_ = view;
        // For a view of 1000, firstRow and under of 150 and cells 200 high, 700 / 200 rounds down
        // to 3, plus 1 makes 4 slots. Six rows then need 3 pages and a height of 1000 + 2 x 200 =
        // 1400, more than the 1300 the rows alone take.
        const int slots = std::max(
            1, static_cast<int>(std::floor((view - firstRow - under) / cell.y + 1e-4f)) + 1);
        const int pages = std::max(1, rows - slots + 1);
        height = std::max(height, view + static_cast<float>(pages - 1) * cell.y);
        snap->columnsCount = columns_;
        snap->spaicing = cell.y;
        // Chosen so that count / columns_ - iconsToIgnore equals pages, with the division rounding
        // down. It can be negative: 2 icons in 3 columns give 0 - 1 = -1.
        snap->iconsToIgnore = count / columns_ - pages;
        snap->refreshPages();
    }
    Vector2 size = r->sizeDelta();
    // The width goes back unchanged, because altering what layout has just measured would make
    // lateUpdate lay out again.
    if (size.y != height) r->setSizeDelta({size.x, height});
}

TAPLAND_REGISTER_RECORD(MenuGame, "MenuGame") {
    reg.field("scene", &MenuGame::scene)
        .field("icon", &MenuGame::icon)
        .field("tapSound", &MenuGame::tapSound)
        .field("gamePhone", &MenuGame::gamePhone)
        .field("voiceIndex", &MenuGame::voiceIndex);
}

TAPLAND_REGISTER(MenuGrid, "MenuGrid") {
    reg.base<engine::Component>()
        .field("iconPrefab", &MenuGrid::iconPrefab)
        .field("games", &MenuGrid::games)
        .field("cellSize", &MenuGrid::cellSize)
        .field("top", &MenuGrid::top)
        .field("bottom", &MenuGrid::bottom)
        .field("sideMargin", &MenuGrid::sideMargin)
        .field("minColumns", &MenuGrid::minColumns)
        .field("maxScale", &MenuGrid::maxScale)
        .field("minHeight", &MenuGrid::minHeight);
}
