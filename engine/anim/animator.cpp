/*
 * Reads keyframe clips and state machines from JSON and plays them on a hierarchy of objects. The
 * two parsers fill the shared data, and a read error becomes a null result with a message. An
 * Animator binds its controller first, linking each curve to an object and property whose value at
 * that moment it remembers. Each frame it then advances the time, takes at most one transition and
 * writes the state's values through those links. Links and trigger flags are indexed by the
 * controller's own order, so a changed controller must be bound again before they are used.
 */
#include "engine/anim/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/anim/detail/json_curve.h"
#include "engine/anim/skeleton.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/detail/asset_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/graphic.h"

namespace engine {

using data_detail::Json;
using data_detail::JsonPath;
using data_detail::PathGuard;

namespace {
// Slack, in normalised time, for exit points: summed frame times that end at 0.999995 still count
// as having reached 1.
constexpr float kEps = 1e-5f;

const char* propertyName(ClipProperty p) {
    switch (p) {
        case ClipProperty::Position:
            return "position";
        case ClipProperty::Rotation:
            return "rotation";
        case ClipProperty::Scale:
            return "scale";
        case ClipProperty::Color:
            return "color";
        case ClipProperty::Alpha:
            return "alpha";
        case ClipProperty::Sprite:
            return "sprite";
        case ClipProperty::Active:
            return "active";
    }
    return "?";
}

// The cache is a static of the template, so each asset type has its own. A file that cannot be
// read and one that cannot be parsed are logged with different messages, and both give null.
template <class T>
std::shared_ptr<T> loadCached(const std::string& name, const char* suffix, const char* what,
                              std::shared_ptr<T> (*parse)(std::string_view, const std::string&,
                                                          const std::string&, std::string*)) {
    static detail::NamedAssetCache<T> cache;
    const std::filesystem::path file = contentDir() / "animations" / (name + suffix);
    // The full path is the key, so the same name under another content directory is a different
    // entry. It also serves as the file name in parse errors.
    const std::string key = file.string();
    return cache.get(key, [&]() -> std::shared_ptr<T> {
        std::string text, error;
        if (!readTextFile(file, text, &error)) {
            logError("{} \"{}\" not found: {}", what, name, error);
            return nullptr;
        }
        auto data = parse(text, name, key, &error);
        if (!data) logError("{} \"{}\" could not be loaded: {}", what, name, error);
        return data;
    });
}
}  // namespace

// ---- clips -----------------------------------------------------------------------------

struct ClipParser {
    // The clip being filled, which may belong to a file or sit inline in a controller. The code
    // after each p.fail relies on that call not returning.
    AnimationClip& clip;
    JsonPath& p;

    // Reads one key's value into v; returns the number of floats for this curve.
    void value(ClipCurve& c, const Json& k, float* v, bool first) {
        auto it = k.find("value");
        if (it == k.end()) p.fail("missing \"value\"");
        PathGuard g(p, "value");
        const Json& j = *it;
        auto numbers = [&](int n) {
            for (int i = 0; i < n; ++i) {
                if (!j[static_cast<std::size_t>(i)].is_number()) p.fail("expected numbers");
                v[i] = data_detail::toFloat(p, j[static_cast<std::size_t>(i)]);
            }
        };
        switch (c.property) {
            case ClipProperty::Position:
            case ClipProperty::Rotation:
            case ClipProperty::Scale: {
                // Tells which of x, y and z the curve drives. writeBinding leaves the others at
                // the object's current value.
                bool axes[3] = {true, true, true};
                if (j.is_number()) {
                    if (c.property == ClipProperty::Position)
                        p.fail("a position is [x, y] or [x, y, z]");
                    // A rotation of 90 becomes {0, 0, 90} driving z only; a scale of 2 becomes {2,
                    // 2, 1} driving x and y. The remaining numbers are fillers that are not
                    // applied.
                    float f = data_detail::toFloat(p, j);
                    if (c.property == ClipProperty::Rotation) {
                        axes[0] = axes[1] = false;  // a turn about z
                        v[0] = v[1] = 0;
                        v[2] = f;
                    } else {
                        axes[2] = false;  // uniform in the plane
                        v[0] = v[1] = f;
                        v[2] = 1;
                    }
                } else if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
                    numbers(static_cast<int>(j.size()));
                    if (j.size() == 2) {
                        // Two numbers leave z undriven, so a flat position curve keeps the
                        // object's depth.
                        axes[2] = false;
                        v[2] = 0;
                    }
                } else {
                    p.fail(fmt::format("expected {} for {}, got {}",
                                       c.property == ClipProperty::Position
                                           ? "[x, y] or [x, y, z]"
                                           : "a number, [x, y] or [x, y, z]",
                                       propertyName(c.property), data_detail::describe(j)));
                }
                // The axes are stored once per curve, so the first key decides them and later keys
                // must agree: [1, 2] followed by [1, 2, 3] is refused.
                if (first) {
                    std::copy(axes, axes + 3, c.axes);
                } else if (!std::equal(axes, axes + 3, c.axes)) {
                    p.fail("every key of a curve must give the same axes");
                }
                break;
            }
            case ClipProperty::Color: {
                Color col = data_detail::parseColor(p, j);
                v[0] = col.r;
                v[1] = col.g;
                v[2] = col.b;
                v[3] = col.a;
                break;
            }
            case ClipProperty::Alpha:
                if (!j.is_number())
                    p.fail("expected a number 0..1, got " + data_detail::describe(j));
                v[0] = data_detail::toFloat(p, j);
                break;
            case ClipProperty::Sprite: {
                if (!j.is_string() && !j.is_null())
                    p.fail("expected a sprite name or null, got " + data_detail::describe(j));
                std::shared_ptr<Sprite> s;
                // An unknown sprite is logged but does not fail the clip; its key then holds a
                // null sprite, the same as an explicit null.
                if (j.is_string()) {
                    s = Sprite::load(j.get<std::string>(), false);
                    if (!s)
                        logError("{}: {}: no sprite named \"{}\"", p.file(), p.where(),
                                 j.get<std::string>());
                }
                // The key's float is an index into the curve's sprite list. Every key appends its
                // own entry, nulls and repeats included, so the index equals the key's number.
                v[0] = static_cast<float>(c.sprites.size());
                c.sprites.push_back(std::move(s));
                break;
            }
            case ClipProperty::Active:
                if (!j.is_boolean())
                    p.fail("expected true or false, got " + data_detail::describe(j));
                // Stored as 1 or 0; writeBinding reads anything above 0.5 as on.
                v[0] = j.get<bool>() ? 1.0f : 0.0f;
                break;
        }
    }

    void curve(const Json& j) {
        data_detail::requireObject(p, j);
        data_detail::checkKeys(p, j, {"path", "property", "keys"});
        ClipCurve c;
        // An empty path means the animator's own object.
        c.path = data_detail::readString(p, j, "path", "");
        std::string prop = data_detail::requireString(p, j, "property");
        static const std::pair<const char*, ClipProperty> names[] = {
            {"position", ClipProperty::Position}, {"rotation", ClipProperty::Rotation},
            {"scale", ClipProperty::Scale},       {"color", ClipProperty::Color},
            {"alpha", ClipProperty::Alpha},       {"sprite", ClipProperty::Sprite},
            {"active", ClipProperty::Active}};
        bool found = false;
        for (auto& [n, v] : names)
            if (prop == n) {
                c.property = v;
                found = true;
            }
        if (!found) {
            PathGuard g(p, "property");
            p.fail(
                fmt::format("unknown property \"{}\" (position, rotation, scale, color, alpha, "
                            "sprite, active)",
                            prop));
        }
        // Floats per key: four for a colour, three for a vector, one for alpha, a sprite index or
        // a flag. It has to match what value() writes into v.
        int stride = c.property == ClipProperty::Color ? 4
                     : c.property == ClipProperty::Position ||
                             c.property == ClipProperty::Rotation ||
                             c.property == ClipProperty::Scale
                         ? 3
                         : 1;
        c.keys = Timeline(stride);
        // A sprite index or an on/off flag has no meaning between two keys, so these curves are
        // stepped whatever \"curve\" says.
        const bool stepped =
            c.property == ClipProperty::Sprite || c.property == ClipProperty::Active;
        if (!j.contains("keys")) p.fail("missing \"keys\"");
        PathGuard g(p, "keys");
        const Json& keys = data_detail::requireArray(p, j["keys"]);
        if (keys.empty()) p.fail("a curve needs at least one key");
        // Lies below any allowed time, so a first key at 0 passes the order check. Two keys at the
        // same time pass as well.
        float last = -1;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            PathGuard gi(p, fmt::format("[{}]", i));
            const Json& k = data_detail::requireObject(p, keys[i]);
            data_detail::checkKeys(p, k, {"time", "value", "curve"});
            float t = data_detail::readFloat(p, k, "time", 0);
            if (t < 0) p.fail("key times cannot be negative");
            if (t < last) p.fail("keys must be in order of time");
            last = t;
            float v[4] = {0, 0, 0, 0};
            value(c, k, v, i == 0);
            // Read for stepped curves too, although its result is then not used.
            CurveShape shape = anim_detail::readCurve(p, k);
            c.keys.addKey(t, v, stepped ? CurveShape::stepped() : shape);
            // The clip's length grows to the latest key of all its curves; run() may replace it
            // afterwards.
            clip.duration_ = std::max(clip.duration_, t);
        }
        clip.curves_.push_back(std::move(c));
    }

    void run(const Json& root) {
        data_detail::requireObject(p, root);
        data_detail::checkKeys(p, root, {"duration", "curves"});
        if (root.contains("curves")) {
            PathGuard g(p, "curves");
            const Json& curves = data_detail::requireArray(p, root["curves"]);
            for (std::size_t i = 0; i < curves.size(); ++i) {
                PathGuard gi(p, fmt::format("[{}]", i));
                curve(curves[i]);
            }
        }
        // Has to follow the curves, whose last key is the default: keys up to 0.8 give a duration
        // of 0.8 unless the file states one. With a shorter stated duration the later keys are not
        // reached, since playback time is wrapped or clamped to it.
        clip.duration_ = data_detail::readFloat(p, root, "duration", clip.duration_);
        if (clip.duration_ < 0) p.fail("duration cannot be negative");
    }
};

// Returns null on a read error and fills error if the caller passed one. The half-filled clip is
// dropped, so callers do not see partial data.
std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view text, const std::string& name,
                                                    const std::string& fileName,
                                                    std::string* error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = name;
    try {
        Json root = data_detail::parseJson(text, fileName);
        JsonPath path(fileName);
        data_detail::guarded(path, [&] { ClipParser{*clip, path}.run(root); });
    } catch (const data_detail::ReadError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::load(const std::string& name) {
    return loadCached<AnimationClip>(name, ".anim.json", "Animation clip", &AnimationClip::parse);
}

// ---- controllers -----------------------------------------------------------------------

int AnimatorController::findState(std::string_view name) const {
    // Gives the index used by transitions and by the Animator's per-state lists, or -1. The parser
    // refuses duplicate names, so the first match is the only one.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

// Reads the states first because the default state and the transitions refer to them by index.
// Declared triggers come before those that transitions merely mention, which sets the order of
// trigger indices.
struct ControllerParser {
    AnimatorController& c;
    JsonPath& p;

    // A trigger exists once it is declared or used by a transition. Repeats collapse into one, and
    // an empty name means no trigger at all.
    void addTrigger(const std::string& t) {
        if (!t.empty() && c.findTrigger(t) < 0) c.triggers_.push_back(t);
    }

    void run(const Json& root) {
        data_detail::requireObject(p, root);
        data_detail::checkKeys(p, root, {"defaultState", "states", "transitions", "triggers"});
        if (!root.contains("states")) p.fail("missing \"states\"");
        {
            PathGuard g(p, "states");
            const Json& states = data_detail::requireArray(p, root["states"]);
            if (states.empty()) p.fail("a controller needs at least one state");
            for (std::size_t i = 0; i < states.size(); ++i) {
                PathGuard gi(p, fmt::format("[{}]", i));
                const Json& s = data_detail::requireObject(p, states[i]);
                data_detail::checkKeys(p, s, {"name", "clip", "loop", "speed"});
                AnimatorStateData st;
                st.name = data_detail::requireString(p, s, "name");
                if (st.name.empty()) p.fail("a state needs a name");
                // A second state of the same name could not be reached, as lookups stop at the
                // first.
                if (c.findState(st.name) >= 0)
                    p.fail(fmt::format("a second state named \"{}\"", st.name));
                st.loop = data_detail::readBool(p, s, "loop", true);
                st.speed = data_detail::readFloat(p, s, "speed", 1);
                // A missing or null clip is allowed: the state then has length 0 and writes no
                // curves.
                if (auto it = s.find("clip"); it != s.end() && !it->is_null()) {
                    PathGuard gc(p, "clip");
                    if (it->is_string()) {
                        st.clip = AnimationClip::load(it->get<std::string>());
                        // Stricter than a missing sprite: a clip that cannot be loaded fails the
                        // whole controller.
                        if (!st.clip)
                            p.fail(fmt::format("clip \"{}\" could not be loaded",
                                               it->get<std::string>()));
                    } else {
                        auto clip = std::make_shared<AnimationClip>();
                        // The inline clip is read with the controller's own path, so an error is
                        // reported at its place inside the state.
                        ClipParser{*clip, p}.run(*it);
                        st.clip = std::move(clip);
                    }
                }
                c.states_.push_back(std::move(st));
            }
        }
        // Without \"defaultState\" the first state listed is where playback starts.
        c.default_ = 0;
        if (root.contains("defaultState")) {
            std::string d = data_detail::readString(p, root, "defaultState", {});
            c.default_ = c.findState(d);
            if (c.default_ < 0) {
                PathGuard g(p, "defaultState");
                p.fail(fmt::format("no state named \"{}\"", d));
            }
        }
        // Needed only for triggers that no transition uses; setTrigger logs an error for a name
        // the controller does not know.
        if (root.contains("triggers")) {
            PathGuard g(p, "triggers");
            const Json& t = data_detail::requireArray(p, root["triggers"]);
            for (const Json& n : t) {
                if (!n.is_string()) p.fail("trigger names are strings");
                addTrigger(n.get<std::string>());
            }
        }
        if (root.contains("transitions")) {
            PathGuard g(p, "transitions");
            const Json& list = data_detail::requireArray(p, root["transitions"]);
            for (std::size_t i = 0; i < list.size(); ++i) {
                PathGuard gi(p, fmt::format("[{}]", i));
                const Json& t = data_detail::requireObject(p, list[i]);
                data_detail::checkKeys(p, t, {"from", "to", "trigger", "exitTime", "onEnd"});
                AnimatorTransitionData tr;
                std::string from = data_detail::requireString(p, t, "from");
                if (from == "*") {
                    // -1 stands for any state and is what updateAnimator tests for. An unknown
                    // name fails below, so no other case leaves -1 here.
                    tr.from = -1;
                } else {
                    tr.from = c.findState(from);
                    if (tr.from < 0) {
                        PathGuard gf(p, "from");
                        p.fail(fmt::format("no state named \"{}\" (\"*\" is any state)", from));
                    }
                }
                std::string to = data_detail::requireString(p, t, "to");
                tr.to = c.findState(to);
                if (tr.to < 0) {
                    PathGuard gt(p, "to");
                    p.fail(fmt::format("no state named \"{}\"", to));
                }
                tr.trigger = data_detail::readString(p, t, "trigger", {});
                addTrigger(tr.trigger);
                // -1 means no exit time: the transition then waits for its trigger alone and may
                // leave at any point of the clip.
                tr.exitTime = data_detail::readFloat(p, t, "exitTime", -1);
                // \"onEnd\" is shorthand for an exit time of 1, one full length of the clip.
                if (data_detail::readBool(p, t, "onEnd", false)) {
                    if (t.contains("exitTime")) p.fail("give either \"onEnd\" or \"exitTime\"");
                    tr.exitTime = 1;
                }
                // A negative number in the file would be taken for the \"none\" marker, so it is
                // refused when the key is present.
                if (t.contains("exitTime") && tr.exitTime < 0) {
                    PathGuard ge(p, "exitTime");
                    p.fail("exit times are normalised times, 0 or more");
                }
                // With neither condition the transition would fire on the first update after its
                // state is entered.
                if (tr.trigger.empty() && tr.exitTime < 0)
                    p.fail("a transition needs a \"trigger\", an \"exitTime\" or \"onEnd\"");
                if (tr.from < 0 && tr.trigger.empty())
                    p.fail("a transition from any state (\"*\") needs a trigger");
                c.transitions_.push_back(std::move(tr));
            }
        }
    }
};

std::shared_ptr<AnimatorController> AnimatorController::parse(std::string_view text,
                                                              const std::string& name,
                                                              const std::string& fileName,
                                                              std::string* error) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;
    try {
        Json root = data_detail::parseJson(text, fileName);
        JsonPath path(fileName);
        data_detail::guarded(path, [&] { ControllerParser{*c, path}.run(root); });
    } catch (const data_detail::ReadError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& name) {
    return loadCached<AnimatorController>(name, ".controller.json", "Animator controller",
                                          &AnimatorController::parse);
}

// ---- Animator --------------------------------------------------------------------------

namespace {
// Remembers at bind time which type the component has, so later writes can static_cast without
// searching again. The kind must therefore match the stored component. kImage behaves like
// kGraphic for colour but also has a sprite.
enum RendererKind { kNone = 0, kSprite, kSkeleton, kText, kGraphic, kImage };

Color colorOf(Component* c, int kind) {
    switch (kind) {
        case kSprite:
            return static_cast<SpriteRenderer*>(c)->color;
        case kSkeleton:
            return static_cast<SkeletonRenderer*>(c)->color;
        case kText:
            return static_cast<TextMesh*>(c)->color;
        case kGraphic:
        case kImage:
            return static_cast<Graphic*>(c)->color;
        default:
            return Color::white();
    }
}

void setColorOf(Component* c, int kind, Color col) {
    switch (kind) {
        case kSprite:
            static_cast<SpriteRenderer*>(c)->color = col;
            break;
        case kSkeleton:
            static_cast<SkeletonRenderer*>(c)->color = col;
            break;
        case kText:
            static_cast<TextMesh*>(c)->color = col;
            break;
        case kGraphic:
        case kImage:
            static_cast<Graphic*>(c)->color = col;
            break;
        default:
            break;
    }
}
}  // namespace

// Copies the settings only. Bindings, current state and registration belong to one object and its
// hierarchy, so the copy builds its own when it is enabled.
Animator::Animator(const Animator& o) : Component(o), controller(o.controller), speed(o.speed) {}

// The world or its animation system may already be gone at this point, so both are looked up in
// ways that can come back empty.
Animator::~Animator() {
    if (*registered_)
        if (World* w = World::currentOrNull())
            if (auto* sys = w->findSystem<AnimationSystem>()) sys->remove(this);
}

// Binds again when the controller differs from the one last bound, and returns false when there is
// none. Methods that index bindings, states or triggers depend on this check.
bool Animator::ensureBound() {
    if (*boundTo_ != controller) bind();
    return *boundTo_ != nullptr;
}

// Builds one Binding for each pair of object and property, shared by all states, and for each
// state a list that maps its curves to bindings. If two states both move \"arm\", both lists point
// to the same binding. The values found now become the defaults that enter() restores.
void Animator::bind() {
    *boundTo_ = controller;
    bindings_->clear();
    curveBindings_->clear();
    *inState_ = false;
    *hasPending_ = false;
    // A new controller starts with all triggers off, and a state asked for under the old one is
    // forgotten, because its index would mean something else.
    triggers_->assign(controller ? controller->triggers().size() : 0, false);
    const AnimatorController* c = controller.get();
    if (!c) return;
    for (const AnimatorStateData& st : c->states()) {
        std::vector<int> ids;
        if (st.clip)
            for (const ClipCurve& cv : st.clip->curves()) {
                // Paths are looked up from the animator's own transform.
                Transform* target = cv.path.empty() ? transform() : transform()->find(cv.path);
                if (!target) {
                    logError(
                        "Animator on \"{}\": controller \"{}\", state \"{}\": no object \"{}\"",
                        gameObject()->name(), c->name(), st.name, cv.path);
                    // The -1 keeps this list in step with the clip's curves; leaving it out would
                    // shift every later curve onto the wrong binding. The other curves still play.
                    ids.push_back(-1);
                    continue;
                }
                int found = -1;
                // Color and Alpha on one object are different properties, so they get separate
                // bindings, each holding the full colour as its default.
                for (std::size_t i = 0; i < bindings_->size(); ++i)
                    if ((*bindings_)[i].target.get() == target &&
                        (*bindings_)[i].property == cv.property)
                        found = static_cast<int>(i);
                if (found < 0) {
                    Binding b;
                    b.target = target;
                    b.property = cv.property;
                    GameObject* go = target->gameObject();
                    bool ok = true;
                    switch (cv.property) {
                        case ClipProperty::Position: {
                            Vector3 v = target->localPosition();
                            std::copy(&v.x, &v.x + 3, b.defaults);
                            break;
                        }
                        case ClipProperty::Rotation: {
                            Vector3 v = target->localEulerAngles();
                            std::copy(&v.x, &v.x + 3, b.defaults);
                            break;
                        }
                        case ClipProperty::Scale: {
                            Vector3 v = target->localScale();
                            std::copy(&v.x, &v.x + 3, b.defaults);
                            break;
                        }
                        case ClipProperty::Color:
                        case ClipProperty::Alpha: {
                            Component* r = nullptr;
                            // The first kind found wins. An object with both a SpriteRenderer and
                            // a TextMesh has only the sprite coloured.
                            if ((r = go->getComponent<SpriteRenderer>()))
                                b.rendererKind = kSprite;
                            else if ((r = go->getComponent<SkeletonRenderer>()))
                                b.rendererKind = kSkeleton;
                            else if ((r = go->getComponent<TextMesh>()))
                                b.rendererKind = kText;
                            else if ((r = go->getComponent<Graphic>()))
                                b.rendererKind = kGraphic;
                            b.renderer = r;
                            if (!r) {
                                ok = false;
                                break;
                            }
                            Color col = colorOf(r, b.rendererKind);
                            b.defaults[0] = col.r;
                            b.defaults[1] = col.g;
                            b.defaults[2] = col.b;
                            b.defaults[3] = col.a;
                            break;
                        }
                        case ClipProperty::Sprite: {
                            // Only these two hold a sprite, so another Graphic on the object does
                            // not help here.
                            if (auto* sr = go->getComponent<SpriteRenderer>()) {
                                b.renderer = sr;
                                b.rendererKind = kSprite;
                                b.defaultSprite = sr->sprite;
                            } else if (auto* im = go->getComponent<Image>()) {
                                b.renderer = im;
                                b.rendererKind = kImage;
                                b.defaultSprite = im->sprite;
                            } else {
                                ok = false;
                            }
                            break;
                        }
                        case ClipProperty::Active:
                            b.defaultActive = go->activeSelf();
                            break;
                    }
                    // The breaks above leave only the switch, so ok carries the failure down to
                    // here.
                    if (!ok) {
                        logError(
                            "Animator on \"{}\": controller \"{}\", state \"{}\": object \"{}\" "
                            "has nothing whose {} can be keyed",
                            gameObject()->name(), c->name(), st.name, go->name(),
                            propertyName(cv.property));
                        ids.push_back(-1);
                        continue;
                    }
                    // Taken before the push, when the size equals the index the new binding will
                    // get.
                    found = static_cast<int>(bindings_->size());
                    bindings_->push_back(std::move(b));
                }
                ids.push_back(found);
            }
        // Added for states without a clip too, so that the outer list can be indexed by state
        // number.
        curveBindings_->push_back(std::move(ids));
    }
}

// In seconds at speed 1. A state without a clip, a negative index or no bound controller gives 0,
// which callers must not divide by.
float Animator::stateLength(int state) const {
    const AnimatorController* c = boundTo_->get();
    if (!c || state < 0) return 0;
    const auto& clip = c->states()[static_cast<std::size_t>(state)].clip;
    return clip ? clip->duration() : 0.0f;
}

// Makes a state current without writing its own curves; applyState does that in the next update.
// The state must be a valid index into the bound controller, and a negative time counts as 0.
void Animator::enter(int state, float time) {
    *state_ = state;
    *time_ = std::max(0.0f, time);
    *inState_ = true;
    // What the new state does not key goes back to its bound value.
    std::vector<bool> keyed(bindings_->size(), false);
    // Curves that found no target have id -1 and mark nothing.
    for (int id : (*curveBindings_)[static_cast<std::size_t>(state)])
        if (id >= 0) keyed[static_cast<std::size_t>(id)] = true;
    for (std::size_t i = 0; i < bindings_->size(); ++i)
        if (!keyed[i]) writeDefault((*bindings_)[i]);
}

// Puts back the value seen at bind time. A target or renderer that is no longer there is skipped,
// so destroying a child does not stop the animation.
void Animator::writeDefault(Binding& b) {
    Transform* t = b.target.get();
    if (!t) return;
    switch (b.property) {
        case ClipProperty::Position:
            t->setLocalPosition({b.defaults[0], b.defaults[1], b.defaults[2]});
            break;
        case ClipProperty::Rotation:
            t->setLocalEulerAngles({b.defaults[0], b.defaults[1], b.defaults[2]});
            break;
        case ClipProperty::Scale:
            t->setLocalScale({b.defaults[0], b.defaults[1], b.defaults[2]});
            break;
        case ClipProperty::Color:
        // An alpha binding restores the whole colour, not just its alpha. enter() writes defaults
        // before applyState runs, so a colour curve of the new state still has the last word.
        case ClipProperty::Alpha:
            if (Component* r = b.renderer.get())
                setColorOf(r, b.rendererKind,
                           {b.defaults[0], b.defaults[1], b.defaults[2], b.defaults[3]});
            break;
        case ClipProperty::Sprite:
            if (Component* r = b.renderer.get()) {
                if (b.rendererKind == kSprite)
                    static_cast<SpriteRenderer*>(r)->sprite = b.defaultSprite;
                else
                    static_cast<Image*>(r)->sprite = b.defaultSprite;
            }
            break;
        case ClipProperty::Active:
            // setActive is called only when the flag really changes.
            if (t->gameObject()->activeSelf() != b.defaultActive)
                t->gameObject()->setActive(b.defaultActive);
            break;
    }
}

// v must hold as many floats as the property needs: four for Color, three for the vectors, one for
// the rest.
void Animator::writeBinding(Binding& b, const ClipCurve& c, const float* v) {
    Transform* t = b.target.get();
    if (!t) return;
    // Replaces only the axes the curve drives: keys of [3, 4] on an object at (1, 1, 5) give (3,
    // 4, 5). Other code can therefore move the free axis while the clip plays.
    auto mix = [&](Vector3 cur) {
        for (int i = 0; i < 3; ++i)
            if (c.axes[i]) cur[i] = v[i];
        return cur;
    };
    switch (b.property) {
        case ClipProperty::Position:
            t->setLocalPosition(mix(t->localPosition()));
            break;
        case ClipProperty::Rotation:
            t->setLocalEulerAngles(mix(t->localEulerAngles()));
            break;
        case ClipProperty::Scale:
            t->setLocalScale(mix(t->localScale()));
            break;
        case ClipProperty::Color:
            if (Component* r = b.renderer.get())
                setColorOf(r, b.rendererKind, {v[0], v[1], v[2], v[3]});
            break;
        case ClipProperty::Alpha:
            if (Component* r = b.renderer.get()) {
                // Reads the present colour and changes its alpha alone, keeping red, green and
                // blue. Curves are written in file order, so a Color curve listed after an Alpha
                // curve overwrites the alpha again.
                Color col = colorOf(r, b.rendererKind);
                col.a = v[0];
                setColorOf(r, b.rendererKind, col);
            }
            break;
        case ClipProperty::Sprite:
            if (Component* r = b.renderer.get()) {
                // The lower bound keeps a negative float from being cast to an unsigned index; an
                // index past the end gives no sprite.
                std::size_t i = static_cast<std::size_t>(std::max(0.0f, v[0]));
                std::shared_ptr<Sprite> s = i < c.sprites.size() ? c.sprites[i] : nullptr;
                if (b.rendererKind == kSprite)
                    static_cast<SpriteRenderer*>(r)->sprite = s;
                else
                    static_cast<Image*>(r)->sprite = s;
            }
            break;
        case ClipProperty::Active: {
            bool on = v[0] > 0.5f;
            if (t->gameObject()->activeSelf() != on) t->gameObject()->setActive(on);
            break;
        }
    }
}

// Writes the current state's pose at the current time. Needs a bound controller and an entered
// state, which updateAnimator has made sure of.
void Animator::applyState() {
    const AnimatorController* c = boundTo_->get();
    const AnimatorStateData& st = c->states()[static_cast<std::size_t>(*state_)];
    if (!st.clip) return;
    const float len = st.clip->duration();
    // With a length of 2 and a time of 5, a looping clip is read at 1 and any other at 2. At
    // exactly 2 the looping clip is back at 0. The length test also keeps fmod from dividing by
    // zero.
    const float t = len <= 0 ? 0.0f : st.loop ? std::fmod(*time_, len) : std::min(*time_, len);
    const auto& ids = (*curveBindings_)[static_cast<std::size_t>(*state_)];
    const auto& curves = st.clip->curves();
    float v[4];
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // Curves and ids run in parallel; -1 marks a curve that found nothing to drive at bind
        // time.
        if (ids[i] < 0) continue;
        const ClipCurve& cv = curves[i];
        // Takes the key's stored value as it is, since a blended index or flag would be
        // meaningless. writeBinding reads only v[0] for these two.
        if (cv.property == ClipProperty::Sprite || cv.property == ClipProperty::Active)
            v[0] = cv.keys.values(cv.keys.keyAt(t))[0];
        else
            cv.keys.evaluate(t, v);
        writeBinding((*bindings_)[static_cast<std::size_t>(ids[i])], cv, v);
    }
}

// One frame's work: advance the time, test the transitions in file order, then write the pose.
// AnimationSystem calls it while the animator is registered, even without a controller, in which
// case it does nothing.
void Animator::updateAnimator(float dt) {
    if (!ensureBound()) return;
    // Happens when the controller was assigned or replaced while the animator was already enabled.
    if (!*inState_) enter(controller->defaultState(), 0);
    const AnimatorController* c = boundTo_->get();
    const AnimatorStateData& st = c->states()[static_cast<std::size_t>(*state_)];
    // Negative speeds count as 0, so a state can stand still but does not run backwards. An
    // animator speed of 2 and a state speed of 0.5 give a rate of 1.
    const float rate = std::max(0.0f, speed) * std::max(0.0f, st.speed);
    // Kept because a looping exit point is found by comparing the time before and after this step.
    const float prev = *time_;
    *time_ += dt * rate;
    const float len = stateLength(*state_);
    // Zero-length states are at their end as soon as they start.
    const float n0 = len > 0 ? prev / len : (prev > 0 ? 1.0f : 0.0f);
    // Normalised time is not wrapped: 5 seconds into a 2 second loop is 2.5. A state of length 0
    // reads 1, so \"onEnd\" fires on its first update.
    const float n1 = len > 0 ? *time_ / len : 1.0f;
    for (const AnimatorTransitionData& tr : c->transitions()) {
        // A transition from any state also applies when its target is the current state, which
        // starts that state again.
        if (tr.from != -1 && tr.from != *state_) continue;
        // The parser added every transition's trigger to the controller, so -1 here can only mean
        // that the transition has none.
        int trig = tr.trigger.empty() ? -1 : c->findTrigger(tr.trigger);
        if (trig >= 0 && !(*triggers_)[static_cast<std::size_t>(trig)]) continue;
        float over = 0;  // clip seconds past the exit point
        if (tr.exitTime >= 0) {
            float at;
            if (st.loop && tr.exitTime < 1) {
                // Every loop passes the exit point once.
                float k = std::floor(n1 - tr.exitTime + kEps);
                // k is the loop in which the exit point was last passed; the transition fires only
                // if it was not yet passed before this step. With an exit time of 0.25 and a step
                // from 1.2 to 1.3, the floors go from 0 to 1, so it fires at 1.25. A trigger must
                // already be set in that very step, or it waits for the next loop.
                if (!(k >= 0 && std::floor(n0 - tr.exitTime + kEps) < k)) continue;
                at = tr.exitTime + k;
            } else {
                // Exit times of 1 or more, and those of clips that do not loop, are measured from
                // the start of the state: 2 on a looping clip means after two loops. Once passed,
                // the condition stays true, so a trigger set later still works.
                if (n1 + kEps < tr.exitTime) continue;
                at = tr.exitTime;
            }
            // Reaching 1.1 with an exit at 1 and a length of 2 gives 0.2 seconds. The lower bound
            // covers a point reached only thanks to kEps.
            over = len > 0 ? std::max(0.0f, n1 - at) * len : 0.0f;
        }
        // The trigger is used up only here, after every condition held. Until then it stays set
        // and waits for its transition.
        if (trig >= 0) (*triggers_)[static_cast<std::size_t>(trig)] = false;
        // Converts clip seconds to real ones: 0.2 at a rate of 2 is 0.1 seconds. At an animator
        // speed of 1, a next state of speed 3 then starts at 0.3, so no part of the frame is lost.
        const float seconds = rate > 0 ? over / rate : 0.0f;
        const AnimatorStateData& next = c->states()[static_cast<std::size_t>(tr.to)];
        enter(tr.to, seconds * std::max(0.0f, speed) * std::max(0.0f, next.speed));
        // At most one transition per frame. st, n0 and n1 still describe the state just left, so
        // testing further entries would mix the two.
        break;
    }
    // Runs after the transition, so a state entered in this frame also shows its pose in this
    // frame.
    applyState();
}

// Asking for the state that is already current changes nothing, even if its clip has finished. The
// overload with a time is the way to restart it.
void Animator::play(std::string state) {
    // The name is compared only while the animator is running. When it is off, the request goes on
    // to be stored for the next enable.
    if (ensureBound() && *inState_ && isActiveAndEnabled()) {
        const AnimatorStateData& cur = controller->states()[static_cast<std::size_t>(*state_)];
        if (cur.name == state) return;
    }
    play(state, 0, 0.0f);
}

// Starts a state at a fraction of its length: 0.5 of a 2 second clip begins at 1 second. Negative
// fractions count as 0, and a state without a clip begins at 0. A bad layer, a missing controller
// or an unknown state is logged and leaves the playback as it was.
void Animator::play(const std::string& state, int layer, float normalizedTime) {
    if (layer != 0) {
        logError("Animator on \"{}\": layer {} does not exist (only layer 0)", gameObject()->name(),
                 layer);
        return;
    }
    if (!ensureBound()) {
        logError("Animator on \"{}\" has no controller: state \"{}\" not played",
                 gameObject()->name(), state);
        return;
    }
    int s = controller->findState(state);
    if (s < 0) {
        logError("Animator on \"{}\": controller \"{}\" has no state \"{}\"", gameObject()->name(),
                 controller->name(), state);
        return;
    }
    const float time = std::max(0.0f, normalizedTime) * stateLength(s);
    // While the animator is off, nothing is written to the objects. The request is kept for
    // onEnable, and a later one replaces it.
    if (!isActiveAndEnabled()) {
        *hasPending_ = true;
        *pendingState_ = s;
        *pendingTime_ = time;
        return;
    }
    enter(s, time);
}

// The flag stays on until a transition uses it, resetTrigger clears it or another controller is
// bound. Setting it twice before that counts once.
void Animator::setTrigger(std::string name) {
    if (!ensureBound()) {
        logError("Animator on \"{}\" has no controller: trigger \"{}\" not set",
                 gameObject()->name(), name);
        return;
    }
    int t = controller->findTrigger(name);
    if (t < 0) {
        logError("Animator on \"{}\": controller \"{}\" has no trigger \"{}\"",
                 gameObject()->name(), controller->name(), name);
        return;
    }
    (*triggers_)[static_cast<std::size_t>(t)] = true;
}

// Unlike setTrigger, an unknown name or a missing controller is ignored without a log entry.
void Animator::resetTrigger(std::string name) {
    if (!ensureBound()) return;
    int t = controller->findTrigger(name);
    if (t >= 0) (*triggers_)[static_cast<std::size_t>(t)] = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    const AnimatorController* c = boundTo_->get();
    // A const method cannot bind again, so after a change of controller the flags still belong to
    // the old one and the answer is false until the next bind.
    if (!c || c != controller.get()) return false;
    int t = c->findTrigger(name);
    return t >= 0 && (*triggers_)[static_cast<std::size_t>(t)];
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0) {
        logError("Animator on \"{}\": layer {} does not exist (only layer 0)", gameObject()->name(),
                 layer);
        return info;
    }
    const AnimatorController* c = boundTo_->get();
    // Returns the default info when no state has been entered or the controller was replaced and
    // not yet bound.
    if (!c || c != controller.get() || !*inState_) return info;
    const AnimatorStateData& st = c->states()[static_cast<std::size_t>(*state_)];
    info.name = st.name;
    info.length = stateLength(*state_);
    // Goes past 1 and is not wrapped: for a looping clip the whole part is the number of finished
    // loops. Without a length it reads 1, as if at the end.
    info.normalizedTime = info.length > 0 ? *time_ / info.length : 1.0f;
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

// Asks the assigned controller directly, so it also works before the animator has been bound.
bool Animator::hasState(std::string_view name) const {
    return controller && controller->findState(name) >= 0;
}

void Animator::onEnable() {
    if (!*registered_) {
        // Registers before the controller check, so an animator enabled without one is still
        // updated and starts once a controller is assigned.
        AnimationSystem::of(World::current()).add(this);
        *registered_ = true;
    }
    if (!ensureBound()) return;
    // Each enable starts over from the default state, unless a state was asked for
    // while the animator was off.
    if (*hasPending_) {
        *hasPending_ = false;
        // The stored index belongs to the current controller, because the bind check above clears
        // the pending request whenever the controller has changed.
        enter(*pendingState_, *pendingTime_);
    } else {
        enter(controller->defaultState(), 0);
    }
}

// Only stops the updates. The objects keep the values last written, and triggers that are set stay
// set until the animator is enabled again.
void Animator::onDisable() {
    if (*registered_) {
        AnimationSystem::of(World::current()).remove(this);
        *registered_ = false;
    }
}

}  // namespace engine
