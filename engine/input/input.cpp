#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/data/content.h"
#include "engine/data/detail/json_reader.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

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

std::vector<InputEvent> parseInputScript(std::string_view text, const std::string& name,
                                         std::string* error) {
    using data_detail::Json;
    std::vector<InputEvent> out;
    try {
        Json j = data_detail::parseJson(text, name);
        data_detail::JsonPath p(name);
        data_detail::guarded(p, [&] {
            data_detail::requireObject(p, j);
            data_detail::checkKeys(p, j, {"events"});
            auto events = j.find("events");
            if (events == j.end()) p.fail("expected an object with an \"events\" array");
            data_detail::PathGuard ge(p, "events");
            data_detail::requireArray(p, *events);
            for (std::size_t i = 0; i < events->size(); ++i) {
                data_detail::PathGuard gi(p, fmt::format("[{}]", i));
                const Json& e = data_detail::requireObject(p, (*events)[i]);
                data_detail::checkKeys(p, e, {"frame", "finger", "phase", "x", "y"});
                for (const char* key : {"frame", "finger", "phase", "x", "y"})
                    if (!e.contains(key)) p.fail(fmt::format("missing \"{}\"", key));
                InputEvent ev;
                // A run of a year at 60 frames a second; fingers as small ids, -1 the mouse.
                ev.frame = static_cast<long>(
                    data_detail::readInt(p, e, "frame", 0, 0, 60LL * 3600 * 24 * 365));
                ev.finger = static_cast<int>(data_detail::readInt(p, e, "finger", 0, -1, 1 << 20));
                const Json& ph = e["phase"];
                if (ph.is_number()) {
                    ev.phase =
                        static_cast<TouchPhase>(data_detail::readInt(p, e, "phase", 0, 0, 4));
                } else {
                    std::string phaseName = data_detail::requireString(p, e, "phase");
                    bool found = false;
                    for (int k = 0; k < 5; ++k)
                        if (phaseName == phaseText(static_cast<TouchPhase>(k))) {
                            ev.phase = static_cast<TouchPhase>(k);
                            found = true;
                        }
                    if (!found) {
                        data_detail::PathGuard g(p, "phase");
                        p.fail("unknown phase \"" + phaseName +
                               "\" (Began, Moved, Stationary, Ended, Canceled)");
                    }
                }
                // Positions far off the screen are the input system's to clamp or drop.
                ev.x = data_detail::requireFloat(p, e, "x");
                ev.y = data_detail::requireFloat(p, e, "y");
                out.push_back(ev);
            }
        });
    } catch (const data_detail::ReadError& e) {
        if (error) *error = e.what();
        return {};
    }
    return out;
}

std::vector<InputEvent> loadInputScript(const std::string& path, std::string* error) {
    std::string text, why;
    std::vector<InputEvent> out;
    if (!readTextFile(path, text, &why) ||
        ((out = parseInputScript(text, path, &why)).empty() && !why.empty())) {
        if (error) *error = why;
        logError("Input script {}", why);
        return {};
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

bool InputSystem::onScreen(Vector2& p) {
    // A platform never reports these; a script or a fault might. A non-finite point would
    // become a NaN world point (inside every collider): it is dropped. A finite one is
    // kept within one screen of the screen's edges (a mouse dragged off the window, a
    // finger sliding past the edge), farther ones are clamped to that. One warning each
    // per run.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        if (!warnedNonFinite_) logWarning("Input: a position that is not a number was dropped");
        warnedNonFinite_ = true;
        return false;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 c{std::clamp(p.x, -w, 2 * w), std::clamp(p.y, -h, 2 * h)};
    if (c != p) {
        if (!warnedFar_)
            logWarning("Input: a position far off the screen ({}, {}) was clamped", p.x, p.y);
        warnedFar_ = true;
        p = c;
    }
    return true;
}

void InputSystem::assignIds(std::vector<RawInput::Contact>& contacts) {
    // A moved touch takes an id that no finger holds (a release may still be waiting for
    // the next frame) and that no source reports this frame, so that moving one touch
    // never makes another collide; every check is a hash lookup.
    std::unordered_set<int> busy;
    bool anyMoved = false;
    for (const auto& c : contacts)
        if (c.id == mouseFingerId_ || movedTo_.count(c.id)) anyMoved = true;
    if (anyMoved) {
        busy.reserve(held_.size() + contacts.size());
        for (const Held& h : held_)
            busy.insert(h.id);
        for (const auto& c : contacts)
            busy.insert(c.id);
    }
    auto taken = [&](int id) {
        return id == mouseFingerId_ || keptIds_.count(id) || movedTo_.count(id) || busy.count(id);
    };
    int nextFree = 0;
    for (auto& c : contacts) {
        const int source = c.id;
        if (auto moved = movedIds_.find(source); moved != movedIds_.end()) {
            c.id = moved->second;
            if (!c.down) {
                movedTo_.erase(c.id);
                movedIds_.erase(moved);
            }
        } else if (!c.down) {
            // The release of a finger never seen down must not end the touch that now
            // holds its id: give it an id no touch has.
            if (!keptIds_.erase(source)) c.id = std::numeric_limits<int>::min();
        } else if (keptIds_.count(source)) {
            // A finger already down under its own id.
        } else if (source != mouseFingerId_ && !movedTo_.count(source)) {
            keptIds_.insert(source);
        } else {
            while (taken(nextFree))
                ++nextFree;
            const int id = nextFree;
            movedIds_[source] = id;
            movedTo_.insert(id);
            c.id = id;
        }
    }
}

void InputSystem::apply(const RawInput& raw) {
    touches_.clear();
    mouseDown_ = mouseUp_ = false;
    keys_ = raw.keysDown;
    horizontal_ = std::clamp(raw.horizontal, -1.0f, 1.0f);

    auto record = [&](int finger, TouchPhase phase, Vector2 p) {
        if (recording_) recorded_.push_back({frame_, finger, phase, p.x, p.y});
    };

    Vector2 mousePosition = raw.mousePosition;
    const bool mouseUsable = onScreen(mousePosition);
    std::vector<RawInput::Contact> contacts;
    contacts.reserve(raw.contacts.size());
    for (RawInput::Contact c : raw.contacts)
        if (onScreen(c.position)) contacts.push_back(c);  // not finite: dropped
    if (raw.focusLost) {
        keptIds_.clear();
        movedIds_.clear();
        movedTo_.clear();
        // Fingers that were down will never report their release: end them now.
        for (const Held& h : held_)
            touches_.push_back({h.id, h.position, {0, 0}, TouchPhase::Canceled});
        held_.clear();
        deferred_.clear();
        if (mouseHeld_) {
            mouseHeld_ = false;
            mouseUp_ = true;
        }
        // A finger put down in the same frame (as an ad closes) is not lost: it and what
        // follows it this frame are seen from the next frame.
        assignIds(contacts);
        std::unordered_set<int> pressed;
        for (const RawInput::Contact& c : contacts)
            if (c.pressed || pressed.count(c.id)) {
                pressed.insert(c.id);
                deferred_.push_back(c);
            }
        return;
    }

    // Changes of this frame, one per finger; a second change of the same finger waits
    // for the next frame so that every phase is seen. Lookups go through hash maps, so
    // the cost grows with the number of fingers, not its square.
    assignIds(contacts);
    // What waited from earlier frames comes first, under the same one-change rule.
    std::vector<RawInput::Contact> incoming = std::move(deferred_);
    deferred_.clear();
    incoming.insert(incoming.end(), contacts.begin(), contacts.end());
    std::vector<RawInput::Contact> changes;
    changes.reserve(incoming.size());
    std::unordered_map<int, std::size_t> changeOf;
    changeOf.reserve(incoming.size());
    for (const RawInput::Contact& c : incoming) {
        auto [at, fresh] = changeOf.emplace(c.id, changes.size());
        if (fresh) {
            changes.push_back(c);
            continue;
        }
        RawInput::Contact& same = changes[at->second];
        if (same.down && !same.pressed && c.down && !c.pressed) {
            same.position = c.position;  // two moves collapse into one
        } else {
            deferred_.push_back(c);
        }
    }

    std::unordered_map<int, std::size_t> heldOf;
    heldOf.reserve(held_.size() + changes.size());
    for (std::size_t i = 0; i < held_.size(); ++i)
        heldOf.emplace(held_[i].id, i);
    std::vector<bool> reported(held_.size(), false);
    std::unordered_set<int> ended;
    for (const auto& c : changes) {
        auto found = heldOf.find(c.id);
        if (found == heldOf.end()) {
            if (!c.down) continue;  // release of a finger we never saw go down
            heldOf.emplace(c.id, held_.size());
            held_.push_back({c.id, c.position, nextSeq_++});
            reported.push_back(true);
            touches_.push_back({c.id, c.position, {0, 0}, TouchPhase::Began});
            record(c.id, TouchPhase::Began, c.position);
            continue;
        }
        const std::size_t idx = found->second;
        Held* it = &held_[idx];
        reported[idx] = true;
        if (c.pressed) {
            // A reused id: the old touch ends, the new one begins next frame.
            touches_.push_back({c.id, it->position, {0, 0}, TouchPhase::Ended});
            record(c.id, TouchPhase::Ended, it->position);
            ended.insert(c.id);
            deferred_.push_back(c);
        } else if (!c.down) {
            TouchPhase ph = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            touches_.push_back({c.id, c.position, c.position - it->position, ph});
            record(c.id, ph, c.position);
            ended.insert(c.id);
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
    auto order = [&](int id) {
        auto f = heldOf.find(id);
        return f == heldOf.end() ? nextSeq_ : held_[f->second].seq;
    };
    std::vector<std::pair<long, std::size_t>> keys;
    keys.reserve(touches_.size());
    for (std::size_t i = 0; i < touches_.size(); ++i)
        keys.push_back({order(touches_[i].fingerId), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Touch> sorted;
    sorted.reserve(touches_.size());
    for (const auto& k : keys)
        sorted.push_back(touches_[k.second]);
    touches_ = std::move(sorted);
    if (!ended.empty()) std::erase_if(held_, [&](const Held& h) { return ended.count(h.id) > 0; });

    if ((raw.mouseMoved || raw.mousePressed || raw.mouseReleased) && mouseUsable) {
        if (recording_ && raw.mouseMoved && !raw.mousePressed && !raw.mouseReleased)
            record(kMouseFinger, TouchPhase::Moved, raw.mousePosition);
        mouse_ = mousePosition;
    }
    if (raw.mousePressed && mouseUsable && !mouseHeld_) {
        mouseDown_ = true;
        mouseHeld_ = true;
        record(kMouseFinger, TouchPhase::Began, mouse_);
    }
    if (raw.mouseReleased && mouseUsable && (mouseHeld_ || mouseDown_)) {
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
int Input::mouseFingerId() {
    return in().mouseFingerId();
}

}  // namespace engine
