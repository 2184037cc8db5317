/*
 * Animates the main menu's icon grid and keeps menu positions for later. Init starts
 * attractScroll, which chains the scroll legs and starts two routines beside them: SetScrolled
 * closes the gate that Init tests, and IconsPulse loops on, picking from the icons that
 * iconsInView returns. They reach the grid through grid(), which looks "IconsGrid" up again when
 * its reference is empty. GameIconUI and Menu work apart from this, saving a position on a click
 * and on destruction.
 */
#include "scene_flow/main_menu_ui.h"

#include <string>
#include "engine/core/class_wide.h"

#include "engine/data/registry.h"
#include "engine/data/settings.h"
#include "engine/ui/scroll_rect.h"
#include "scene_flow/menu_names.h"

namespace {
engine::RectTransform* findIconsGrid() {
    GameObject* g = GameObject::find("IconsGrid");
    return g ? g->getComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

// ---- MainMenuUI -------------------------------------------------------------------

void MainMenuUI::awake() {
    audioSource = getComponent<engine::AudioSource>();
    if (audioSource) audioSource->setPitch(1.0f);
    if (MenuOrientation == Orientation::Horizontal) endPos = -startPos;
    iconGrid = findIconsGrid();
}

engine::RectTransform* MainMenuUI::grid() {
    if (!iconGrid) iconGrid = findIconsGrid();
    return iconGrid.get();
}

void MainMenuUI::oneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (audioSource && clip) audioSource->playOneShot(clip, volume);
}

void MainMenuUI::Init() {
    if (!scrolled) attractScroll();
}

void MainMenuUI::IconInitSize() {
    engine::RectTransform* g = grid();
    if (!g) {
        engine::logError(
            "MainMenuUI on \"{}\": the scene has no \"IconsGrid\" with a RectTransform",
            gameObject()->name());
        return;
    }
    // attractScroll zeroes the scales again, so this call matters only for the time before Init,
    // when the icons would otherwise show at full size.
    for (Transform* icon : g->transform()->children())
        icon->setLocalScale({0, 0, 0});
}

void MainMenuUI::attractScroll() {
    engine::RectTransform* g = grid();
    if (!g) {
        engine::logError(
            "MainMenuUI on \"{}\": the scene has no \"IconsGrid\" with a RectTransform",
            gameObject()->name());
        return;
    }
    const int axis = MenuOrientation == Orientation::Horizontal ? 0 : 1;
    const float firstLeg = MenuOrientation == Orientation::Horizontal ? 0.5f : 0.75f;
    // From where the grid is: on a return from a game that is the position the scroll view
    // brought back, which the attract scroll must not take away.
    const float base = g->anchoredPosition()[axis];
    // The legs share one base, read once, so their offsets do not add up. With base 200, startPos
    // -50 and endPos 50 the grid goes to 150, then 250, then 150, and rests at base + startPos.
    auto leg = [g, axis, base](float end, float duration) {
        end += base;
        return tween::to(
            g, [g, axis] { return g->anchoredPosition()[axis]; },
            [g, axis](float v) {
                // The position is read afresh at each step and only the scroll axis replaced, so
                // the other coordinate keeps its current value.
                Vector2 p = g->anchoredPosition();
                p[axis] = v;
                g->setAnchoredPosition(p);
            },
            end, duration);
    };
    Ref<MainMenuUI> self(this);
    oneShot(ClipScroll, 1.0f);
    tween::sequence()
        ->append(leg(startPos, firstLeg)->onComplete([self] {
            if (self) self->oneShot(self->ClipScroll, 1.0f);
        }))
        ->append(leg(endPos, 2.0f)->onComplete([self] {
            if (self) self->oneShot(self->ClipReturn, 1.0f);
        }))
        ->append(leg(startPos, 1.5f));

    // The legs take 0.5 + 2 + 1.5 = 4 s when horizontal and 4.25 s when vertical, so scrolled
    // turns true at 4.5 s, after the grid has come to rest. Longer legs would need longer waits in
    // SetScrolled and IconsPulse.
    startRoutine("SetScrolled", SetScrolled());
    startRoutine("IconsPulse", IconsPulse());

    const auto& icons = g->transform()->children();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        icons[i]->setLocalScale({0, 0, 0});
        // Icon 12 starts to grow at 1.2 s and is full size at 1.45 s. Up to index 57 the pop-in
        // ends before 6 s, when IconsPulse begins to animate the same scales.
        tween::scale(icons[i], 1.0f, 0.25f)
            ->setDelay(0.1f * static_cast<float>(i))
            ->onComplete([self] {
                if (self) self->oneShot(self->ClipAppearBtn, 0.25f);
            });
    }
}

Routine MainMenuUI::SetScrolled() {
    co_await seconds(4.5f);
    scrolled = true;
}

Routine MainMenuUI::IconsPulse() {
    co_await seconds(6.0f);
    // The icons are listed once, as Refs: one destroyed during a pause reads as null and is tested
    // for below, and one added later does not pulse.
    std::vector<Ref<Transform>> icons;
    if (engine::RectTransform* g = grid())
        for (Transform* icon : g->transform()->children())
            icons.emplace_back(icon);
    const int count = static_cast<int>(icons.size());
    if (count == 0) co_return;
    int last = -1;
    std::vector<int> shown;
    for (;;) {
        // Only icons the child can see: with many games most of the grid is scrolled
        // out of the view, and a pulse there would be a sound with nothing to show.
        iconsInView(icons, shown);
        const int choices = static_cast<int>(shown.size());
        int pick = shown[static_cast<std::size_t>(Random::range(0, choices))];
        // The test on choices keeps this from looping forever when a single icon is in view; that
        // icon then pulses each time.
        while (choices > 1 && pick == last)
            pick = shown[static_cast<std::size_t>(Random::range(0, choices))];
        last = pick;
        if (audioSource) audioSource->setPitch(Random::range(0.9f, 1.2f));
        oneShot(ClipScale, 0.5f);
        if (Transform* icon = icons[static_cast<std::size_t>(pick)].get()) {
            // Only x and y pulse. The two halves take 1 s together, less than the shortest pause
            // of 2.5 s, so one pulse has ended before the next begins.
            float z = icon->localScale().z;
            tween::sequence()
                ->append(tween::scale(icon, Vector3(1.15f, 1.15f, z), 0.5f))
                ->append(tween::scale(icon, Vector3(1.0f, 1.0f, z), 0.5f));
        }
        co_await seconds(Random::range(2.5f, 4.5f));
    }
}

void MainMenuUI::iconsInView(const std::vector<Ref<Transform>>& icons, std::vector<int>& out) {
    out.clear();
    engine::RectTransform* g = grid();
    // The ScrollRect is looked for on the grid's direct parent only; a container put between them
    // sends every call to the fallback at the end.
    Transform* parent = g ? g->transform()->parent() : nullptr;
    auto* scroll = parent ? parent->getComponent<engine::ScrollRect>() : nullptr;
    engine::RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (view) {
        const auto v = view->worldCorners();  // bottom-left, top-left, top-right, bottom-right
        // The slack is a hundredth of the view's height: in a view 10 units tall an icon may stick
        // out by 0.1 at the top or bottom and still count as in sight.
        const float slack = 0.01f * (v[1].y - v[0].y);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            Transform* icon = icons[i].get();
            auto* rt = icon ? icon->getComponent<engine::RectTransform>() : nullptr;
            if (!rt) continue;
            const auto c = rt->worldCorners();
            if (c[0].y >= v[0].y - slack && c[1].y <= v[1].y + slack)
                out.push_back(static_cast<int>(i));
        }
    }
    // Not in a scroll view, or none in sight: any icon.
    if (out.empty())
        for (std::size_t i = 0; i < icons.size(); ++i)
            out.push_back(static_cast<int>(i));
}

// ---- GameIconUI -------------------------------------------------------------------

void GameIconUI::onPointerClick(engine::PointerEventData&) {
    std::vector<std::string> parts = menu_names::split(gameObject()->name());
    // A click on an object whose second name part does not begin with "Mg" leaves the stored
    // position untouched.
    if (parts.size() < 2 || parts[1].size() < 2 || parts[1].compare(0, 2, "Mg") != 0) return;
    engine::RectTransform* g = findIconsGrid();
    if (!g) return;
    engine::Settings::setFloat("MenuYPos", g->anchoredPosition().y);
}

// ---- Menu -------------------------------------------------------------------------

void Menu::awake() {
    if (!rectTransformMenu) return;
    Vector2 p = rectTransformMenu->anchoredPosition();
    // Until a Menu has been destroyed in this run rectPosX is 0, so the rectangle first goes to x
    // = 0 whatever the scene gives it. Its y stays as the scene has it.
    rectTransformMenu->setAnchoredPosition({rectPosX, p.y});
}

void Menu::onDestroy() {
    // If the rectangle is already gone, the reference is empty and the earlier offset stands.
    if (rectTransformMenu) rectPosX = rectTransformMenu->anchoredPosition().x;
}

TAPLAND_REGISTER_ENUM(MainMenuUI::Orientation,
                      {{"Vertical", MainMenuUI::Orientation::Vertical},
                       {"Horizontal", MainMenuUI::Orientation::Horizontal}});

TAPLAND_REGISTER(MainMenuUI, "MainMenuUI") {
    reg.base<engine::Component>()
        .field("MenuOrientation", &MainMenuUI::MenuOrientation)
        .field("startPos", &MainMenuUI::startPos)
        .field("endPos", &MainMenuUI::endPos)
        .field("ClipScroll", &MainMenuUI::ClipScroll)
        .field("ClipReturn", &MainMenuUI::ClipReturn)
        .field("ClipScale", &MainMenuUI::ClipScale)
        .field("ClipAppearBtn", &MainMenuUI::ClipAppearBtn)
        .method("Init", &MainMenuUI::Init)
        .method("IconInitSize", &MainMenuUI::IconInitSize);
}

TAPLAND_REGISTER(GameIconUI, "GameIconUI") {
    reg.base<engine::Component>();
}

TAPLAND_REGISTER(Menu, "Menu") {
    reg.base<engine::Component>().field("rectTransformMenu", &Menu::rectTransformMenu);
}

TAPLAND_CLASS_WIDE_RESET(Menu) {
    Menu::rectPosX = 0.0f;
}
