#pragma once
// Per-frame input: touches in platform order, the mouse, the horizontal axis and the
// platform kind. Screen positions are pixels with the origin at the bottom-left.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

class World;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class PlatformKind { Desktop, Android, Web };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// One event of an input script (--play-input, tests). Finger -1 is the mouse (left
// button); for it Began is a press, Moved a move (held or not) and Ended a release.
struct InputEvent {
    long frame = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
};
inline constexpr int kMouseFinger = -1;

// What the platform reports for one frame. A source fills it.
struct RawInput {
    struct Contact {
        int id;
        Vector2 position;
        bool down;             // false: lifted this frame
        bool pressed = false;  // a new press (a reused id is a new touch)
        bool canceled = false;
    };
    std::vector<Contact> contacts;  // changes this frame, in platform order
    bool mouseMoved = false;
    Vector2 mousePosition{0, 0};
    bool mousePressed = false;
    bool mouseReleased = false;
    float horizontal = 0;  // -1..1 from keys
    bool focusLost = false;
    std::vector<std::string> keysDown;  // named keys pressed this frame ("Escape", "F11", ...)
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void poll(long frame, RawInput& out) = 0;
};

// Plays a list of events at their frames.
class ScriptInputSource final : public InputSource {
  public:
    explicit ScriptInputSource(std::vector<InputEvent> events);
    void poll(long frame, RawInput& out) override;
    void add(const InputEvent& e) { events_.push_back(e); }

  private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

// Reads and writes the script file format: {"events": [{frame, finger, phase, x, y}]}.
std::vector<InputEvent> loadInputScript(const std::string& path, std::string* error = nullptr);
// The same from text; `name` names it in messages. Empty with *error on any fault.
std::vector<InputEvent> parseInputScript(std::string_view text, const std::string& name,
                                         std::string* error = nullptr);
bool saveInputScript(const std::string& path, const std::vector<InputEvent>& events);

class InputSystem final : public System {
  public:
    explicit InputSystem(World& world);
    void inputPhase() override;

    void setSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }
    void setPlatform(PlatformKind kind) { platform_ = kind; }
    // Frames handled so far (script events are keyed on this).
    long frame() const { return frame_; }
    // Records every event of the frames seen (--record-input).
    void setRecording(bool on) { recording_ = on; }
    const std::vector<InputEvent>& recorded() const { return recorded_; }

    // Direct feed for the harness: applied on the next input phase.
    RawInput& pendingRaw() { return injected_; }

    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mousePosition() const { return mouse_; }
    bool mouseDown() const { return mouseDown_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool mouseUp() const { return mouseUp_; }
    float horizontal() const { return horizontal_; }
    PlatformKind platform() const { return platform_; }
    // The finger id the game gives the mouse (the project's "mouseFingerId"; by default
    // kMouseFinger). A touch that a source reports with this id, or with an id a touch
    // already holds under another platform id, is given the lowest free id instead for as
    // long as it is down, so a touch never passes for the mouse.
    void setMouseFingerId(int id) { mouseFingerId_ = id; }
    int mouseFingerId() const { return mouseFingerId_; }
    bool keyDown(std::string_view key) const;
    // Hides this frame's touches, mouse button and keys from everything that reads them
    // after this call (a full-screen ad covering the game). Held fingers stay tracked;
    // a mouse press made under it is forgotten, so its release is not reported either.
    void clearFrame();

  private:
    void apply(const RawInput& raw);
    void assignIds(std::vector<RawInput::Contact>& contacts);

    std::shared_ptr<InputSource> source_;
    RawInput injected_;
    long frame_ = 0;
    std::vector<Touch> touches_;
    struct Held {
        int id;
        Vector2 position;
        long seq;
    };
    // False for a non-finite point (dropped); clamps a finite one to within a screen of
    // the screen.
    bool onScreen(Vector2& p);
    bool warnedNonFinite_ = false, warnedFar_ = false;
    long nextSeq_ = 0;
    std::vector<Held> held_;
    std::vector<RawInput::Contact> deferred_;  // second change of a finger in one frame
    Vector2 mouse_{0, 0};
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    float horizontal_ = 0;
    PlatformKind platform_ = PlatformKind::Desktop;
    int mouseFingerId_ = kMouseFinger;
    // Fingers down under the source's own id; source id -> delivered id for those whose
    // id had to change, and the ids they were given.
    std::unordered_set<int> keptIds_;
    std::unordered_map<int, int> movedIds_;
    std::unordered_set<int> movedTo_;
    std::vector<std::string> keys_;
    bool recording_ = false;
    std::vector<InputEvent> recorded_;
};

// Static accessors for game code.
class Input {
  public:
    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    static float getAxis(std::string_view name);
    static bool getKeyDown(std::string_view key);
    static PlatformKind platform();
    static int mouseFingerId();
};

}  // namespace engine
