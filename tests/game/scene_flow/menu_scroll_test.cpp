// The main menu's scroll view as a child moves it: flicks and slow drags on the real
// MainMenu scene (with the fixture game put on it many times, so that there are pages to
// move through), the clamp and tick sounds with their vibrations, the buttons that move a
// page, and the position brought back on a return from a game.
#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "scene_flow/menu_grid.h"
#include "scene_flow/snap_scroll_ui.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using flowtest::worldOf;

namespace {

constexpr float kRow = 440;  // the menu's row spacing, one page

// The menu on a portrait phone (1080x1920, one screen pixel per canvas unit) with fixture
// icons after the shipped ones up to `icons` in all (so that the figures below do not
// change when a game is added to the menu), once the attract scroll is over.
struct MenuScroll : FlowWorld {
    std::shared_ptr<engine::RecordingVibration> vibration =
        std::make_shared<engine::RecordingVibration>();
    SnapScrollUI* snap = nullptr;
    engine::RectTransform* grid = nullptr;
    int icons = 0;

    explicit MenuScroll(int iconsInAll = 16) : icons(iconsInAll) {
        engine::Platform::setVibration(vibration);
        h.world().system<engine::RenderSystem>().setScreenSize(1080, 1920);
        EXPECT_TRUE(open("MainMenu"));
        fill();
        h.advance(4.6f);
        vibration->clear();
    }
    // Puts the fixture icons on the menu that is showing and finds its parts.
    void fill() {
        grid = h.find("MenuCanvas/ScrollView/IconsGrid")->getComponent<engine::RectTransform>();
        for (int i = grid->transform()->childCount(); i < icons; ++i)
            addFixtureIcon();
        snap = h.find("MenuCanvas/ScrollView")->getComponent<SnapScrollUI>();
        ASSERT_NE(snap, nullptr);
    }
    float y() const { return grid->anchoredPosition().y; }
    int vibrations(std::int64_t ms) const {
        int n = 0;
        for (const auto& r : vibration->records())
            if (r.kind == engine::VibrationRecord::Kind::Once && r.milliseconds == ms) ++n;
        return n;
    }
    // A finger put down between the icon columns, moved `units` up (the content follows)
    // evenly over `seconds` of 60 Hz frames, and lifted.
    void drag(float units, float seconds) {
        const float unit = grid->transform()->lossyScale().y;  // world units per canvas unit
        const Vector2 at{0.0f, -2.0f};
        engine::testing::touchDownWorld(h, 0, at);
        h.step(1);
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int k = 1; k <= frames; ++k) {
            engine::testing::touchMoveWorld(
                h, 0, {at.x, at.y + units * unit * static_cast<float>(k) / frames});
            h.step(1);
        }
        engine::testing::touchUpWorld(h, 0, {at.x, at.y + units * unit});
        h.step(1);
    }
    // Steps until the view rests; false if it still moves after `limit` seconds.
    bool settle(float limit = 4.0f) {
        return h.stepUntil([&] { return !snap->canLerping; }, limit);
    }
};

TEST(MenuScroll, TheGridsRowsArePagesUpToTheOneThatShowsTheLastRow) {
    MenuScroll m;  // 16 icons, 2 to a row: 8 rows, 3 of them in view at once
    EXPECT_EQ(m.snap->columnsCount, 2);
    EXPECT_EQ(m.snap->spaicing, kRow);
    ASSERT_EQ(m.snap->posCounts, 6);
    EXPECT_EQ(m.snap->positionPages.back(), Vector2(0, 5 * kRow));
    // The last page is the end of the scroll: nothing pulls the content off it.
    auto* view = m.h.find("MenuCanvas/ScrollView")->getComponent<engine::ScrollRect>();
    m.snap->setPosition(5);
    m.h.advance(1.0f);
    EXPECT_FLOAT_EQ(m.y(), 5 * kRow);
    EXPECT_EQ(view->velocity(), Vector2(0, 0));
    // A 4:3 landscape tablet holds five to a row: four rows, two in view (the banner
    // takes more of a landscape screen's height), three pages, and the page the view was
    // on is brought into range.
    m.h.world().system<engine::RenderSystem>().setScreenSize(1920, 1440);
    m.h.step(2);
    EXPECT_EQ(m.snap->columnsCount, 5);
    EXPECT_EQ(m.snap->posCounts, 3);
    EXPECT_EQ(m.snap->currentPage, 2);
    // A wide phone: two rows of eight, one page.
    m.h.world().system<engine::RenderSystem>().setScreenSize(2400, 1080);
    m.h.step(2);
    EXPECT_EQ(m.snap->posCounts, 1);
    EXPECT_EQ(m.snap->currentPage, 0);
}

TEST(MenuScroll, AQuickFlickMovesOnePageASlowDragSettlesOnTheNearest) {
    struct Case {
        int from;
        float units;  // up: the content moves up and shows lower rows
        float seconds;
        int to;
    };
    const Case cases[] = {
        {0, 150, 0.2f, 1},                      // a flick: one page on, though page 0 is nearer
        {0, 150, 0.5f, 0},                      // the same, slowly: back to the nearest
        {2, -150, 0.2f, 1},                     // a flick down: one page back
        {2, -150, 0.5f, 2}, {0, 300, 0.6f, 1},  // slow, but past half a page
        {0, 80, 0.1f, 0},                       // quick but too short for a flick
        {5, 150, 0.2f, 5},                      // a flick past the last page stays on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << ", " << c.units << " in " << c.seconds << " s");
        MenuScroll m;
        m.snap->setPosition(c.from);
        m.h.step(1);
        m.drag(c.units, c.seconds);
        // The page chosen at the lift holds while the content moves to it.
        EXPECT_EQ(m.snap->currentPage, c.to);
        bool held = true;
        ASSERT_TRUE(m.h.stepUntil(
            [&] {
                held = held && m.snap->currentPage == c.to;
                return !m.snap->canLerping;
            },
            3.0f));
        EXPECT_TRUE(held);
        EXPECT_FLOAT_EQ(m.y(), c.to * kRow);
        // One clamp, with its 70 ms buzz, for the settling.
        EXPECT_EQ(m.vibrations(70), 1);
        m.h.advance(1.0f);
        EXPECT_FLOAT_EQ(m.y(), c.to * kRow) << "at rest";
        EXPECT_EQ(m.vibrations(70), 1);
    }
}

TEST(MenuScroll, AFlickLongerThanTheViewGlidesOnAndSettlesOnTheNearestPage) {
    MenuScroll m(40);  // 20 rows: 18 pages
    ASSERT_EQ(m.snap->posCounts, 18);
    m.drag(2100, 0.2f);
    EXPECT_GT(m.y(), 1920) << "the content followed the finger past a whole view";
    ASSERT_TRUE(m.settle());
    // Not the one page a short flick moves: the page the glide came nearest to.
    EXPECT_GT(m.snap->currentPage, 4);
    EXPECT_FLOAT_EQ(m.y(), static_cast<float>(m.snap->currentPage) * kRow);
    EXPECT_EQ(m.vibrations(70), 1);
}

TEST(MenuScroll, PassingPagesFastTicksAndTheSettlingClamps) {
    MenuScroll m;
    auto* sound = m.h.find("MenuCanvas/ScrollView")->getComponent<engine::AudioSource>();
    // 900 units in 1.5 s: 600 units a second, past pages 1 and 2.
    m.drag(900, 1.5f);
    EXPECT_GE(m.vibrations(50), 2) << "a tick for each page passed";
    EXPECT_LE(m.vibrations(50), 4) << "not one a frame";
    // The clamp comes with the lift, after the ticks.
    EXPECT_EQ(m.vibrations(70), 1);
    ASSERT_FALSE(m.vibration->records().empty());
    EXPECT_EQ(m.vibration->records().back().milliseconds, 70);
    EXPECT_TRUE(sound->isPlaying()) << "the clamp";
    ASSERT_TRUE(m.settle());
    EXPECT_EQ(m.snap->currentPage, 2);
    EXPECT_FLOAT_EQ(m.y(), 2 * kRow);
    // A slow drag ticks nothing.
    const int ticks = m.vibrations(50);
    m.drag(100, 2.0f);
    EXPECT_EQ(m.vibrations(50), ticks);
}

TEST(MenuScroll, NextAndPreviousScreenMoveOnePageAndStopAtTheEnds) {
    struct Case {
        int from;
        bool next;
        int to;
    };
    for (Case c : {Case{0, true, 1}, Case{3, false, 2}, Case{5, true, 5}, Case{0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.next ? " next" : " previous"));
        MenuScroll m;
        ASSERT_EQ(m.snap->posCounts, 6);
        m.snap->setPosition(c.from);
        m.h.step(1);
        if (c.next)
            m.snap->NextScreen();
        else
            m.snap->PreviousScreen();
        ASSERT_TRUE(m.settle());
        EXPECT_EQ(m.snap->currentPage, c.to);
        EXPECT_FLOAT_EQ(m.y(), c.to * kRow);
    }
}

TEST(MenuScroll, AReturnFromAGameShowsTheMenuWhereItWasLeftUntilTheNextDrag) {
    MenuScroll m;
    // Left half-way between pages 2 and 3 (as by a tap while it still settled).
    m.grid->setAnchoredPosition({0, 1000});
    m.h.step(1);
    GameObject* icon = m.grid->transform()->child(6)->gameObject();  // row 3, in view
    // The icon's name spells its scene: "07-MgToyHub-Landscape" opens MgToyHubLandscape.
    std::string scene = icon->name().substr(3);
    std::erase(scene, '-');
    m.tap(worldOf(icon));
    ASSERT_TRUE(m.waitFor(scene, 2.0f)) << scene;
    EXPECT_FLOAT_EQ(engine::Settings::getFloat("MenuYPos"), 1000);
    m.h.advance(2.0f);
    m.h.key("Escape");
    ASSERT_TRUE(m.waitFor("MainMenu", 2.0f));
    m.fill();  // the test's games again, on the new visit
    m.vibration->clear();
    m.h.step(1);
    EXPECT_FLOAT_EQ(m.y(), 1000);
    // Through the curtain, the icons' pop-in and the attract scroll (which swings from
    // here and comes back): never settled.
    float lowest = 1e9f;
    for (int f = 0; f < 8 * 60; ++f) {
        m.h.step(1);
        lowest = std::min(lowest, m.y());
        ASSERT_FALSE(m.snap->canLerping) << "frame " << f;
    }
    EXPECT_GE(lowest, 1000 - 1e-3f);
    EXPECT_NEAR(m.y(), 1000, 1e-3f);
    EXPECT_EQ(m.vibrations(70), 0);
    // The next drag ends on a page: a flick up moves on from the page it came back
    // nearest to.
    m.drag(150, 0.2f);
    ASSERT_TRUE(m.settle());
    EXPECT_EQ(m.snap->currentPage, 3);
    EXPECT_FLOAT_EQ(m.y(), 3 * kRow);
    EXPECT_EQ(m.vibrations(70), 1);
    EXPECT_TRUE(m.h.log().errors().empty()) << m.h.log().errors().front();
}

TEST(MenuScroll, OnlyIconsInSightPulseWhereverTheViewRests) {
    MenuScroll m;  // 16 icons, 3 rows of 2 in view
    auto* sound = m.h.find("MenuUI")->getComponent<engine::AudioSource>();
    for (int page : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        m.snap->setPosition(page);
        std::vector<int> pulsed;
        std::vector<bool> up(static_cast<std::size_t>(m.icons), false);
        for (int f = 0; f < 40 * 60; ++f) {
            m.h.step(1);
            for (int i = 0; i < m.icons; ++i) {
                const bool big = m.grid->transform()->child(i)->localScale().x > 1.001f;
                if (big && !up[static_cast<std::size_t>(i)]) pulsed.push_back(i);
                up[static_cast<std::size_t>(i)] = big;
            }
        }
        ASSERT_GE(pulsed.size(), 8u);
        std::set<int> which(pulsed.begin(), pulsed.end());
        std::set<int> inView;
        for (int i = 2 * page; i < 2 * page + 6; ++i)
            inView.insert(i);
        EXPECT_EQ(which, inView);
        for (std::size_t k = 1; k < pulsed.size(); ++k)
            EXPECT_NE(pulsed[k], pulsed[k - 1]);
    }
    EXPECT_NE(sound, nullptr);
}

}  // namespace
