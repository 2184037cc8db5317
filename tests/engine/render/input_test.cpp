// Input through the script source and the SDL source, and screen<->world conversion.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness_world.h"

using namespace engine;
using engine::testing::Harness;

namespace {

using P = TouchPhase;
// Script events with this id drive the mouse and not a touch: the press in frame 2 below sets
// mouse button 0 and adds nothing to the touch list.
constexpr int M = kMouseFinger;

// Writes each touch as "id:Phase " in list order. The trailing space is part of the format, so the
// expected strings below end in one, and no touches give an empty string.
std::string describe(const std::vector<Touch>& touches) {
    std::string s;
    // Indexed by the phase's number, so the order here must match that of TouchPhase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    for (const Touch& t : touches)
        s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + " ";
    return s;
}

// Runs one script and checks touches and mouse side by side in each frame. A finger with no event
// in a frame is Stationary while it is held, and leaves the list the frame after it is Ended or
// Canceled.
TEST(InputScript, TwoFingersAndTheMouseGiveThePhasesOfEachFrame) {
    Harness h;
    // Frame 1 is the first frame run.
    std::vector<InputEvent> script = {
        {1, 0, P::Began, 100, 100}, {2, 1, P::Began, 500, 500},    {2, M, P::Began, 300, 300},
        {3, 0, P::Moved, 120, 100}, {4, 0, P::Ended, 120, 100},    {4, 1, P::Moved, 510, 500},
        {4, M, P::Moved, 320, 300}, {5, 1, P::Canceled, 510, 500}, {5, M, P::Ended, 320, 300},
        {7, 0, P::Began, 50, 60},  // the id is free again: a new touch
    };
    // Set before the first step, because the script already has an event in frame 1.
    h.input().setSource(std::make_shared<ScriptInputSource>(script));

    struct Expect {
        std::string touches;
        bool down, held, up;
        Vector2 mouse;
    };
    // The mouse position starts at zero, follows the M events and stays at its last value after
    // the release. In frame 5 the button is up and no longer held, while in frame 2 down and held
    // are true together.
    const std::map<long, Expect> expected = {
        {1, {"0:Began ", false, false, false, {0, 0}}},
        {2, {"0:Stationary 1:Began ", true, true, false, {300, 300}}},
        {3, {"0:Moved 1:Stationary ", false, true, false, {300, 300}}},
        {4, {"0:Ended 1:Moved ", false, true, false, {320, 300}}},
        {5, {"1:Canceled ", false, false, true, {320, 300}}},
        {6, {"", false, false, false, {320, 300}}},
        {7, {"0:Began ", false, false, false, {320, 300}}},
    };
    for (const auto& [frame, e] : expected) {
        h.step(1);
        // Each pass runs a single frame and the map is walked in rising key order, so the keys
        // have to run from 1 without a gap.
        ASSERT_EQ(Time::frameCount(), frame);
        EXPECT_EQ(describe(Input::touches()), e.touches) << "frame " << frame;
        EXPECT_EQ(Input::getMouseButtonDown(0), e.down) << "frame " << frame;
        EXPECT_EQ(Input::getMouseButton(0), e.held) << "frame " << frame;
        EXPECT_EQ(Input::getMouseButtonUp(0), e.up) << "frame " << frame;
        EXPECT_EQ(Input::mousePosition(), e.mouse) << "frame " << frame;
    }
    // Positions and deltas travel with the phases.
    h.step(1);
    // Frame 8 has no event, so the finger that began in frame 7 is now held still.
    EXPECT_EQ(describe(Input::touches()), "0:Stationary ");
}

// The delta is the step from the last frame's position: (15, 26) less (10, 20) is (5, 6).
TEST(InputScript, MovedDeltaAndPosition) {
    Harness h;
    h.input().setSource(std::make_shared<ScriptInputSource>(
        std::vector<InputEvent>{{1, 3, P::Began, 10, 20}, {2, 3, P::Moved, 15, 26}}));
    h.step(2);
    // Must hold before getTouch(0) is asked for the only entry.
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.position, Vector2(15, 26));
    EXPECT_EQ(t.deltaPosition, Vector2(5, 6));
}

// ---- SDL source ----------------------------------------------------------------

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    // The braces zero the whole event, so fields not set here hold no leftovers. As in SDL, x and
    // y are fractions of the window counted from its top left.
    SDL_Event e{};
    e.type = type;
    // The same device for each finger, so fingerId alone tells them apart.
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events lie in different members of the SDL_Event union, so the type
    // decides which one is filled. Anything but motion is made a left-button event.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    // SDL marks the key-downs it sends while a key is held with a non-zero repeat.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A faulty script has to yield no events at all and an error that names the place. Finger
// 4294967296 is 2 to the 32nd, which would pass for finger 0 if it were cut to 32 bits before the
// range check.
TEST(InputScript, FaultsNameTheScriptAndTheEvent) {
    const std::string good = R"({"frame": 1, "finger": 0, "phase": "Began", "x": 1, "y": 2})";
    struct Case {
        std::string text;
        const char* expect;
    } cases[] = {
        {"{\"events\": [" + good + ",", "in.json:1:"},
        {R"({"events": {}})", "in.json: events: expected an array"},
        {R"({"evnts": []})", "unknown field \"evnts\""},
        {R"({"events": [{"frame": 1e300, "finger": 0, "phase": 0, "x": 1, "y": 2}]})",
         "events[0].frame: 1e+300 is out of range"},
        {R"({"events": [{"frame": 1.5, "finger": 0, "phase": 0, "x": 1, "y": 2}]})",
         "events[0].frame: expected a whole number"},
        {R"({"events": [{"frame": 1, "finger": 4294967296, "phase": 0, "x": 1, "y": 2}]})",
         "events[0].finger: 4294967296 is out of range"},
        {R"({"events": [{"frame": 1, "finger": 0, "phase": 9, "x": 1, "y": 2}]})",
         "events[0].phase: 9 is out of range (0 to 4)"},
        {R"({"events": [{"frame": 1, "finger": 0, "phase": "Tapped", "x": 1, "y": 2}]})",
         "events[0].phase: unknown phase \"Tapped\""},
        {R"({"events": [{"frame": 1, "finger": 0, "phase": 0, "x": 1e300, "y": 2}]})",
         "events[0].x: 1e+300 is out of range"},
        {R"({"events": [{"frame": 1, "finger": 0, "phase": 0, "x": 1}]})",
         "events[0]: missing \"y\""},
        {R"({"events": [{"frame": 1, "frame": 2, "finger": 0, "phase": 0, "x": 1, "y": 2}]})",
         "events[0].frame: key given twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(engine::parseInputScript(c.text, "in.json", &error).empty()) << c.text;
        // Looks for a part of the message, so the wording around it is free to change.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // The same event text parses when the script around it is whole, so the cut-off script in the
    // first case fails for being cut off. It also shows a phase given by name, where the cases
    // above mostly use its number.
    std::string error;
    auto events = engine::parseInputScript("{\"events\": [" + good + "]}", "in.json", &error);
    ASSERT_EQ(events.size(), 1u) << error;
    EXPECT_EQ(events[0].y, 2.0f);
}

TEST(SdlInput, FingersGetSmallIdsAndPixelPositionsFromTheBottomLeft) {
    SdlInputSource src;
    src.setScreenSize(800, 600);
    RawInput raw;
    // A quarter across 800 pixels is x 200. A quarter down 600 leaves three quarters below, so y
    // is 450, and a finger at the very bottom (1.0) gets y 0.
    src.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), raw);
    src.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f), raw);
    ASSERT_EQ(raw.contacts.size(), 2u);
    EXPECT_EQ(raw.contacts[0].id, 0);
    EXPECT_EQ(raw.contacts[0].position, Vector2(200, 450));
    EXPECT_TRUE(raw.contacts[0].pressed);
    EXPECT_EQ(raw.contacts[1].id, 1);
    EXPECT_EQ(raw.contacts[1].position, Vector2(400, 0));

    // Clears only the frame's contacts. The table from platform fingers to small ids lives in src,
    // so finger 42 still holds id 1 and finger 5 can only get the 0 that 9001 gives up.
    raw = {};
    src.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.25f), raw);
    src.handle(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), raw);  // takes the lowest free id
    ASSERT_EQ(raw.contacts.size(), 2u);
    // A lifted finger is still reported once, with down false, so that its end can be delivered.
    EXPECT_FALSE(raw.contacts[0].down);
    EXPECT_EQ(raw.contacts[1].id, 0);
}

TEST(SdlInput, TouchIdsAreTheLowestFree) {
    SdlInputSource src;
    RawInput raw;
    // Fingers 100 to 110 take ids 0 to 10, so finger 103 holds id 3. Lifting it frees that id, and
    // finger 200 gets 3 and not 11.
    for (int i = 0; i < 11; ++i)
        src.handle(finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f), raw);
    src.handle(finger(SDL_FINGERUP, 103, 0.5f, 0.5f), raw);
    src.handle(finger(SDL_FINGERDOWN, 200, 0.5f, 0.5f), raw);
    // Eleven presses, one release and one more press: entry 11 is the release and entry 12 is
    // finger 200.
    ASSERT_EQ(raw.contacts.size(), 13u);
    EXPECT_EQ(raw.contacts[10].id, 10);
    EXPECT_EQ(raw.contacts[12].id, 3);
}

// A touch never gets the game's mouse finger id, whatever id its source gave it: it is
// moved to the lowest free id for as long as it is down, and so are later touches whose
// own id that moved touch now holds. Each step is one frame of touches (finger id as the
// source gives it, d down / m move / u up) and what the frame delivers.
struct IdCase {
    const char* name;
    // The outer list is the frames and the inner one the touches fed in before that frame is
    // stepped.
    std::vector<std::vector<std::pair<int, char>>> frames;
    // One string per frame, in the format of describe().
    std::vector<std::string> delivered;
};

TEST(InputSystem, TouchesNeverTakeTheMouseFingerId) {
    const IdCase cases[] = {
        {"a touch on the mouse's id takes the lowest free id",
         {{{10, 'd'}}, {{10, 'm'}}, {{10, 'u'}}},
         {"0:Began ", "0:Moved ", "0:Ended "}},
        {"a later touch on the id the moved touch holds moves as well",
         {{{10, 'd'}}, {{0, 'd'}}, {{10, 'm'}, {0, 'm'}}, {{10, 'u'}, {0, 'u'}}},
         {"0:Began ", "0:Stationary 1:Began ", "0:Moved 1:Moved ", "0:Ended 1:Ended "}},
        {"fingers below the mouse's id keep theirs",
         {{{0, 'd'}, {1, 'd'}, {10, 'd'}}, {{10, 'u'}, {0, 'u'}, {1, 'u'}}},
         {"0:Began 1:Began 2:Began ", "0:Ended 1:Ended 2:Ended "}},
        {"the release of a finger never seen down does not end the touch holding its id",
         {{{10, 'd'}}, {{0, 'u'}}, {{10, 'u'}}},
         {"0:Began ", "0:Stationary ", "0:Ended "}},
        {"the id is free again once the moved touch is up",
         {{{10, 'd'}}, {{10, 'u'}}, {{0, 'd'}}},
         {"0:Began ", "0:Ended ", "0:Began "}},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Fixed before any touch arrives, so that finger 10 in the cases is the one that collides
        // with the mouse.
        h.input().setMouseFingerId(10);
        std::vector<std::string> got;
        for (const auto& frame : c.frames) {
            for (auto [id, what] : frame) {
                // The id shifts x so that fingers stay apart, and a move goes to y 200, so it
                // really differs from the press at y 100.
                Vector2 p{100.0f + static_cast<float>(id), what == 'm' ? 200.0f : 100.0f};
                if (what == 'd') h.touchDown(id, {p.x, 100});
                if (what == 'm') h.touchMove(id, p);
                if (what == 'u') h.touchUp(id, p);
            }
            h.step(1);
            got.push_back(describe(h.input().touches()));
        }
        // Compares all frames at once, so a touch that shows up a frame early or late fails as
        // well.
        EXPECT_EQ(got, c.delivered);
    }
}

// Focus comes back, or a full-screen ad closes, in the frame a finger goes down: the
// fingers held before end, and the new finger is not lost with them.
TEST(InputSystem, AFingerPutDownAsFocusIsLostBeginsNextFrame) {
    struct FocusCase {
        const char* name;
        // An entry with 'l' only raises the flag; its finger number is not used.
        std::vector<std::vector<std::pair<int, char>>> frames;  // 'l': focus lost this frame
        std::vector<std::string> delivered;
    };
    const FocusCase cases[] = {
        {"a press in the lost frame begins next frame and ends normally",
         {{{0, 'd'}}, {{1, 'l'}, {2, 'd'}}, {}, {{2, 'u'}}},
         {"0:Began ", "0:Canceled ", "2:Began ", "2:Ended "}},
        {"a tap pressed and lifted in the lost frame is still a whole tap",
         {{{1, 'l'}, {3, 'd'}, {3, 'u'}}, {}, {}},
         {"", "3:Began ", "3:Ended "}},
        {"without a loss, three changes of one finger in a frame take three frames",
         {{{4, 'd'}, {4, 'm'}, {4, 'u'}}, {}, {}},
         {"4:Began ", "4:Moved ", "4:Ended "}},
        {"a held finger moving in the lost frame is ended, not carried on",
         {{{0, 'd'}}, {{0, 'l'}, {0, 'm'}}, {}},
         {"0:Began ", "0:Canceled ", ""}},
    };
    // An event that cannot be delivered in its frame waits for a later one, and a finger gets one
    // phase per frame. So a tap made wholly in the lost frame shows nothing there, then Began,
    // then Ended.
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::vector<std::string> got;
        for (const auto& frame : c.frames) {
            for (auto [id, what] : frame) {
                Vector2 p{100.0f + static_cast<float>(id), what == 'm' ? 200.0f : 100.0f};
                // Set straight on the input that the next step will read, with no source or SDL
                // event in between.
                if (what == 'l') h.input().pendingRaw().focusLost = true;
                if (what == 'd') h.touchDown(id, {p.x, 100});
                if (what == 'm') h.touchMove(id, p);
                if (what == 'u') h.touchUp(id, p);
            }
            // Stepped for empty frames too, as that is when the changes held back come out.
            h.step(1);
            got.push_back(describe(h.input().touches()));
        }
        EXPECT_EQ(got, c.delivered);
    }
}

TEST(SdlInput, MouseInPixelsIgnoringMiceMadeFromTouches) {
    SdlInputSource src;
    src.setScreenSize(800, 600, 400, 300);  // a high-density screen: 2 pixels per point
    RawInput raw;
    // 800 pixels over 400 points is a scale of 2, so (100, 50) becomes (200, 100) from the top,
    // and 600 - 100 gives y 500 from the bottom.
    src.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50), raw);
    EXPECT_TRUE(raw.mousePressed);
    EXPECT_EQ(raw.mousePosition, Vector2(200, 500));
    // A fresh RawInput, since the real press has already set the flags in raw. SDL can send a
    // mouse event for a touch as well as the finger event, and counting both would report one
    // press twice.
    RawInput synth;
    src.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), synth);
    EXPECT_FALSE(synth.mousePressed);
    EXPECT_FALSE(synth.mouseMoved);
}

TEST(SdlInput, ArrowKeysAndADGiveTheHorizontalAxis) {
    SdlInputSource src;
    RawInput raw;
    src.handle(key(SDL_KEYDOWN, SDLK_LEFT), raw);
    EXPECT_EQ(raw.horizontal, -1.0f);
    EXPECT_EQ(raw.keysDown, std::vector<std::string>{"Left"});
    // Left is still held, so -1 and +1 cancel out. Letting go of Left leaves D alone and the axis
    // goes to 1, which shows that the source remembers held keys between events.
    src.handle(key(SDL_KEYDOWN, SDLK_d), raw);
    EXPECT_EQ(raw.horizontal, 0.0f);
    src.handle(key(SDL_KEYUP, SDLK_LEFT), raw);
    EXPECT_EQ(raw.horizontal, 1.0f);
    // Starts with an empty key list, so that only the repeated D could put a name in it.
    RawInput again;
    src.handle(key(SDL_KEYDOWN, SDLK_d, true), again);  // auto-repeat is not a new press
    EXPECT_TRUE(again.keysDown.empty());
}

TEST(SdlInput, FocusLossCancelsHeldFingersAndReleasesKeys) {
    Harness h;
    auto src = std::make_shared<SdlInputSource>();
    src->setScreenSize(800, 600);
    // No source is attached to the harness. The test feeds src by hand and copies each result into
    // pendingRaw(), which controls exactly what each frame sees.
    h.input().setSource(nullptr);
    RawInput raw;
    src->handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), raw);
    src->handle(key(SDL_KEYDOWN, SDLK_RIGHT), raw);
    h.input().pendingRaw() = raw;
    h.step(1);
    ASSERT_EQ(describe(Input::touches()), "0:Began ");
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    RawInput lost;
    src->handle(focus, lost);
    EXPECT_TRUE(lost.focusLost);
    // No key-up came for the right arrow, so the source has to drop held keys by itself, or the
    // axis would stay at 1.
    EXPECT_EQ(lost.horizontal, 0.0f);
    h.input().pendingRaw() = lost;
    h.step(1);
    EXPECT_EQ(describe(Input::touches()), "0:Canceled ");
    // Canceled lasts for one frame, and after it the touch is gone from the list.
    h.step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // The same platform finger moving later is a new touch.
    RawInput back;
    // A motion with no finger-down before it: the source forgot finger 1 when focus was lost, so
    // it reports the finger as newly pressed.
    src->handle(finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f), back);
    ASSERT_EQ(back.contacts.size(), 1u);
    EXPECT_TRUE(back.contacts[0].pressed);
}

TEST(SdlInput, OtherEventsGoToTheHook) {
    SdlInputSource src;
    int quits = 0;
    // Counts quit events only; any other event passed to the hook adds 0.
    src.onOtherEvent = [&](const SDL_Event& e) { quits += e.type == SDL_QUIT; };
    SDL_Event q{};
    q.type = SDL_QUIT;
    RawInput raw;
    src.handle(q, raw);
    EXPECT_EQ(quits, 1);
}

// ---- screen <-> world ------------------------------------------------------------

Camera* makeCamera(const char* name, const char* tag, Vector3 pos, float size) {
    GameObject* g = GameObject::create(name);
    g->setTag(tag);
    g->transform()->setPosition(pos);
    auto* c = g->addComponent<Camera>();
    // Half the height of the view in world units, so a size of 5 shows 10 units from bottom to
    // top.
    c->orthographicSize = size;
    return c;
}

TEST(CameraConversion, ScreenToWorldThroughANarrowedViewport) {
    Harness h;
    RenderSystem::of(h.world()).setScreenSize(1920, 1080);
    // Placed off the origin, so a conversion that forgets the camera's position gives wrong
    // points.
    Camera* cam = makeCamera("Main Camera", "MainCamera", {2, 1, -10}, 5);
    cam->rect = {0.25f, 0, 0.5f, 1};  // 960 x 1080 pixels from x = 480
    // The viewport has the screen's full height, so 1080 pixels cover 10 units, 108 to each. The
    // corner at x 480 is 480 pixels left of the viewport's centre at 960, or about 4.44 units.
    const float ppu = 1080.0f / 10.0f;
    struct Case {
        Vector2 screen;
        Vector2 world;
    } cases[] = {
        {{960, 540}, {2, 1}},                    // viewport centre
        {{480, 0}, {2 - 480 / ppu, 1 - 5}},      // its bottom-left corner
        {{1440, 1080}, {2 + 480 / ppu, 1 + 5}},  // its top-right corner
        {{960 + 108, 540 + 216}, {3, 3}},        // one and two units off
        {{100, 540}, {2 - 860 / ppu, 1}},        // in the band: beyond the edge
    };
    for (const Case& c : cases) {
        // The z of 10 is the distance in front of the camera, which stands at z -10, so the world
        // point lies at z 0.
        Vector3 w = cam->screenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.z, 0, 1e-5);
        // Taking the result back has to give the same pixel, also for the point in the band
        // outside the viewport.
        Vector3 back = cam->worldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
    EXPECT_EQ(cam->pixelRect(), (Rect{480, 0, 960, 1080}));
    // Measured within the viewport and not the screen: (720 - 480) / 960 and 270 / 1080 are both
    // 0.25.
    Vector3 vp = cam->screenToViewportPoint({720, 270, 0});
    EXPECT_NEAR(vp.x, 0.25f, 1e-6);
    EXPECT_NEAR(vp.y, 0.25f, 1e-6);
}

TEST(CameraConversion, WorldTouchesLandOnTheWorldPoint) {
    Harness h;
    RenderSystem::of(h.world()).setScreenSize(1080, 1920);
    Camera* cam = makeCamera("Main Camera", "MainCamera", {0, 0, -10}, 9.6f);
    // The view is 1536 pixels high from y 192, and 19.2 units over it make 80 pixels per unit. The
    // touch below therefore belongs at x 540 + 120 = 660 and y 960 - 180 = 780.
    cam->rect = {0, 0.1f, 1, 0.8f};
    engine::testing::touchDownWorld(h, 0, {1.5f, -2.25f});
    h.step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    Vector2 s = Input::getTouch(0).position;
    // The depth differs from the test above, but in an orthographic view that looks along z it
    // does not affect x and y, the only values checked.
    Vector3 w = cam->screenToWorldPoint({s.x, s.y, 0});
    EXPECT_NEAR(w.x, 1.5f, 1e-4);
    EXPECT_NEAR(w.y, -2.25f, 1e-4);
}

TEST(CameraMain, PrefersTheNamedTaggedCameraThenAnyTaggedThenTheFirst) {
    Harness h;
    // Has no MainCamera tag, so it is chosen only while no usable camera has one.
    Camera* first = makeCamera("Other", "Untagged", {0, 0, -10}, 5);
    EXPECT_EQ(Camera::main(), first);
    Camera* tagged = makeCamera("Tagged", "MainCamera", {0, 0, -10}, 5);
    EXPECT_EQ(Camera::main(), tagged);
    // Made last and still preferred, so the name counts for more than the order of creation.
    Camera* named = makeCamera("Main Camera", "MainCamera", {0, 0, -10}, 5);
    EXPECT_EQ(Camera::main(), named);
    // Each camera is ruled out in a different way: an inactive object, a disabled component, a
    // destroyed object. The choice falls back one rank at a time.
    named->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    destroyImmediate(first->gameObject());
    // Two cameras still exist, but one is inactive and the other disabled, so the answer is null
    // and not one of them.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
