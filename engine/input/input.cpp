#include "engine/input/input.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

// ---- script source -----------------------------------------------------------

ScriptInputSource::ScriptInputSource(std::vector<InputEvent> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}

void ScriptInputSource::poll(long frame, RawInput& out) {
    while (next_ < events_.size() && events_[next_].frame < frame)
        ++next_;  // missed frames
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const InputEvent& e = events_[next_];
        Vector2 p{e.x, e.y};
        if (e.finger == kMouseFinger) {
            out.mousePosition = p;
            out.mouseMoved = true;
            if (e.phase == TouchPhase::Began) out.mousePressed = true;
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                out.mouseReleased = true;
            continue;
        }
        RawInput::Contact c{e.finger, p, true};
        switch (e.phase) {
            case TouchPhase::Began:
                c.pressed = true;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                c.down = false;
                break;
            case TouchPhase::Canceled:
                c.down = false;
                c.canceled = true;
                break;
        }
        out.contacts.push_back(c);
    }
}

namespace {
const char* phaseText(TouchPhase p) {
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return names[static_cast<int>(p)];
}
}  // namespace

std::vector<InputEvent> loadInputScript(const std::string& path, std::string* error) {
    std::vector<InputEvent> out;
    std::ifstream in(path);
    auto fail = [&](const std::string& msg) {
        if (error) *error = path + ": " + msg;
        logError("{}: {}", path, msg);
        return std::vector<InputEvent>{};
    };
    if (!in) return fail("cannot open the input script");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    if (j.is_discarded() || !j.is_object() || !j.contains("events") || !j["events"].is_array())
        return fail("expected an object with an \"events\" array");
    std::size_t i = 0;
    for (const auto& e : j["events"]) {
        InputEvent ev;
        try {
            ev.frame = e.at("frame").get<long>();
            ev.finger = e.at("finger").get<int>();
            const auto& ph = e.at("phase");
            if (ph.is_number_integer()) {
                int v = ph.get<int>();
                if (v < 0 || v > 4)
                    return fail("events[" + std::to_string(i) + "].phase out of range");
                ev.phase = static_cast<TouchPhase>(v);
            } else {
                std::string name = ph.get<std::string>();
                bool found = false;
                for (int k = 0; k < 5; ++k)
                    if (name == phaseText(static_cast<TouchPhase>(k))) {
                        ev.phase = static_cast<TouchPhase>(k);
                        found = true;
                    }
                if (!found) return fail("events[" + std::to_string(i) + "].phase unknown: " + name);
            }
            ev.x = e.at("x").get<float>();
            ev.y = e.at("y").get<float>();
        } catch (const nlohmann::json::exception& ex) {
            return fail("events[" + std::to_string(i) + "]: " + ex.what());
        }
        out.push_back(ev);
        ++i;
    }
    return out;
}

bool saveInputScript(const std::string& path, const std::vector<InputEvent>& events) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& e : events)
        arr.push_back({{"frame", e.frame},
                       {"finger", e.finger},
                       {"phase", phaseText(e.phase)},
                       {"x", e.x},
                       {"y", e.y}});
    std::ofstream out(path);
    if (!out) return false;
    out << nlohmann::json{{"events", arr}}.dump(1) << "\n";
    return static_cast<bool>(out);
}

// ---- input system ------------------------------------------------------------

InputSystem::InputSystem(World&) {}

void InputSystem::inputPhase() {
    frame_ = Time::frameCount();
    RawInput raw = std::move(injected_);
    injected_ = RawInput{};
    if (source_) source_->poll(frame_, raw);
    apply(raw);
}

void InputSystem::clearFrame() {
    touches_.clear();
    mouseDown_ = mouseHeld_ = mouseUp_ = false;
    keys_.clear();
    horizontal_ = 0;
}

void InputSystem::apply(const RawInput& raw) {
    touches_.clear();
    mouseDown_ = mouseUp_ = false;
    keys_ = raw.keysDown;
    horizontal_ = std::clamp(raw.horizontal, -1.0f, 1.0f);

    auto record = [&](int finger, TouchPhase phase, Vector2 p) {
        if (recording_) recorded_.push_back({frame_, finger, phase, p.x, p.y});
    };

    if (raw.focusLost) {
        // Fingers that were down will never report their release: end them now.
        for (const Held& h : held_)
            touches_.push_back({h.id, h.position, {0, 0}, TouchPhase::Canceled});
        held_.clear();
        deferred_.clear();
        if (mouseHeld_) {
            mouseHeld_ = false;
            mouseUp_ = true;
        }
        return;
    }

    // Changes of this frame, one per finger; a second change of the same finger waits
    // for the next frame so that every phase is seen.
    std::vector<RawInput::Contact> changes = std::move(deferred_);
    deferred_.clear();
    for (const auto& c : raw.contacts) {
        auto same = std::find_if(changes.begin(), changes.end(),
                                 [&](const RawInput::Contact& x) { return x.id == c.id; });
        if (same == changes.end()) {
            changes.push_back(c);
        } else if (same->down && !same->pressed && c.down && !c.pressed) {
            same->position = c.position;  // two moves collapse into one
        } else {
            deferred_.push_back(c);
        }
    }

    std::vector<bool> reported(held_.size(), false);
    std::vector<int> ended;
    for (const auto& c : changes) {
        auto it =
            std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == c.id; });
        if (it == held_.end()) {
            if (!c.down) continue;  // release of a finger we never saw go down
            held_.push_back({c.id, c.position, nextSeq_++});
            reported.push_back(true);
            touches_.push_back({c.id, c.position, {0, 0}, TouchPhase::Began});
            record(c.id, TouchPhase::Began, c.position);
            continue;
        }
        std::size_t idx = static_cast<std::size_t>(it - held_.begin());
        reported[idx] = true;
        if (c.pressed) {
            // A reused id: the old touch ends, the new one begins next frame.
            touches_.push_back({c.id, it->position, {0, 0}, TouchPhase::Ended});
            record(c.id, TouchPhase::Ended, it->position);
            ended.push_back(c.id);
            deferred_.push_back(c);
        } else if (!c.down) {
            TouchPhase ph = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            touches_.push_back({c.id, c.position, c.position - it->position, ph});
            record(c.id, ph, c.position);
            ended.push_back(c.id);
        } else {
            Vector2 delta = c.position - it->position;
            bool moved = delta.x != 0 || delta.y != 0;
            TouchPhase ph = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            touches_.push_back({c.id, c.position, delta, ph});
            if (moved) record(c.id, TouchPhase::Moved, c.position);
            it->position = c.position;
        }
    }
    // Fingers that are down and reported nothing are stationary.
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (!reported[i])
            touches_.push_back({held_[i].id, held_[i].position, {0, 0}, TouchPhase::Stationary});
    // Platform order: the order the fingers went down.
    std::stable_sort(touches_.begin(), touches_.end(), [this](const Touch& a, const Touch& b) {
        return downOrder(a.fingerId) < downOrder(b.fingerId);
    });
    for (int id : ended)
        std::erase_if(held_, [id](const Held& h) { return h.id == id; });

    if (raw.mouseMoved || raw.mousePressed || raw.mouseReleased) {
        if (recording_ && raw.mouseMoved && !raw.mousePressed && !raw.mouseReleased)
            record(kMouseFinger, TouchPhase::Moved, raw.mousePosition);
        mouse_ = raw.mousePosition;
    }
    if (raw.mousePressed && !mouseHeld_) {
        mouseDown_ = true;
        mouseHeld_ = true;
        record(kMouseFinger, TouchPhase::Began, mouse_);
    }
    if (raw.mouseReleased && (mouseHeld_ || mouseDown_)) {
        if (mouseDown_) {
            // Pressed and released in one frame: the release is seen next frame.
            injected_.mouseReleased = true;
            injected_.mousePosition = mouse_;
            injected_.mouseMoved = true;
        } else {
            mouseUp_ = true;
            mouseHeld_ = false;
            record(kMouseFinger, TouchPhase::Ended, mouse_);
        }
    }
}

long InputSystem::downOrder(int id) const {
    for (const Held& h : held_)
        if (h.id == id) return h.seq;
    return nextSeq_;
}

bool InputSystem::keyDown(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// ---- static accessors --------------------------------------------------------

namespace {
InputSystem& in() {
    return World::current().system<InputSystem>();
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(in().touches().size());
}
Touch Input::getTouch(int index) {
    const auto& t = in().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() {
    return in().touches();
}
Vector2 Input::mousePosition() {
    return in().mousePosition();
}
bool Input::getMouseButtonDown(int button) {
    return button == 0 && in().mouseDown();
}
bool Input::getMouseButton(int button) {
    return button == 0 && in().mouseHeld();
}
bool Input::getMouseButtonUp(int button) {
    return button == 0 && in().mouseUp();
}
float Input::getAxis(std::string_view name) {
    return name == "Horizontal" ? in().horizontal() : 0.0f;
}
bool Input::getKeyDown(std::string_view key) {
    return in().keyDown(key);
}
PlatformKind Input::platform() {
    return in().platform();
}

}  // namespace engine
