#include "scene_flow/menu_grid.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "scene_flow/main_button.h"
#include "scene_flow/snap_scroll_ui.h"

namespace {
// Scene names end in the layout the minigame frame uses; the icon name splits there.
constexpr std::string_view kLayouts[] = {"Landscape", "Portrait"};
}  // namespace

std::string MenuGrid::iconName(int order, const std::string& scene) {
    if (scene.size() < 3 || scene.compare(0, 2, "Mg") != 0 || scene.find('-') != std::string::npos)
        return {};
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
    if (cellSize.x <= 0) return 1;
    int n = static_cast<int>(std::floor((width - 2 * sideMargin) / cellSize.x + 1e-4f));
    return std::max(1, n);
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
    return view && view->content.get() == rect() ? parent->getComponent<SnapScrollUI>() : nullptr;
}

void MenuGrid::lateUpdate() {
    engine::RectTransform* r = rect();
    if (!r) return;
    SnapScrollUI* snap = pageSnapper();
    if (r->rect().width != laidOutWidth_ || (snap && snap->viewHeight() != laidOutViewHeight_))
        layout();
}

void MenuGrid::layout() {
    engine::RectTransform* r = rect();
    if (!r) return;
    const float width = r->rect().width;
    laidOutWidth_ = width;
    columns_ = columnsFor(width);
    std::vector<engine::RectTransform*> icons;
    for (Transform* child : transform()->children())
        if (auto* rt = child->getComponent<engine::RectTransform>()) icons.push_back(rt);
    const int count = static_cast<int>(icons.size());
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns_;
        const int inRow = std::min(columns_, count - row * columns_);
        const float col = static_cast<float>(i % columns_) - 0.5f * static_cast<float>(inRow - 1);
        icons[static_cast<std::size_t>(i)]->setAnchoredPosition(
            {col * cellSize.x, -(top + static_cast<float>(row) * cellSize.y)});
    }
    // Tall enough for every row, so that the scroll view can bring the last into view.
    float height =
        std::max(minHeight, top + static_cast<float>(std::max(rows - 1, 0)) * cellSize.y + bottom);
    // In a page-snapping view a page is a row: at rest a row sits where the first one does,
    // and the last page is the one that shows the last row in the view's lowest full row
    // slot. The grid is made tall enough to scroll to that page, so that the view's edge
    // never pulls the content off it.
    if (SnapScrollUI* snap = pageSnapper()) {
        const float view = snap->viewHeight();
        laidOutViewHeight_ = view;
        const int slots = std::max(
            1, static_cast<int>(std::floor((view - top - bottom) / cellSize.y + 1e-4f)) + 1);
        const int pages = std::max(1, rows - slots + 1);
        height = std::max(height, view + static_cast<float>(pages - 1) * cellSize.y);
        snap->columnsCount = columns_;
        snap->spaicing = cellSize.y;
        snap->iconsToIgnore = count / columns_ - pages;
        snap->refreshPages();
    }
    Vector2 size = r->sizeDelta();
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
        .field("minHeight", &MenuGrid::minHeight);
}
