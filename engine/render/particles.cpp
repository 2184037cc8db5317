/*
 * Simulates and draws particle effects whose settings come from scene fields, from shared JSON
 * presets or from code. A preset is parsed once into JSON and then decoded field by field onto a
 * component. An enabled component registers with its world's ParticleSystems, whose
 * animationPhase() calls simulate() on it: that ages and moves the living particles first and
 * emits new ones after. submit() then turns each visible particle into a quad for the given
 * camera. Particles live in one vector per component, kept in emission order.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/detail/asset_cache.h"
#include "engine/data/detail/json_reader.h"
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite.h"

namespace engine {

ParticleSystems& ParticleSystems::of(World& world) {
    return world.system<ParticleSystems>();
}

namespace {
// A particle within this of its lifetime is dead (float frame times).
constexpr float kEps = 1e-5f;
using Json = data_detail::Json;

// Treats the matrix as affine: the bottom row is ignored and there is no divide by w.
Vector3 transformPoint(const Matrix4& m, Vector3 p) {
    return Vector3(m[0]) * p.x + Vector3(m[1]) * p.y + Vector3(m[2]) * p.z + Vector3(m[3]);
}
// Leaves out the translation column, since a direction does not change with the object's place.
Vector3 transformVector(const Matrix4& m, Vector3 v) {
    return Vector3(m[0]) * v.x + Vector3(m[1]) * v.y + Vector3(m[2]) * v.z;
}
}  // namespace

// ---- presets ---------------------------------------------------------------------------

ParticlePreset::~ParticlePreset() = default;

// The static cache is shared by all callers and keyed by the full path, so components that name
// the same preset can share one parsed copy. The loader logs why a file failed and hands back
// null.
std::shared_ptr<ParticlePreset> ParticlePreset::load(const std::string& name) {
    static detail::NamedAssetCache<ParticlePreset> cache;
    const std::filesystem::path file = contentDir() / "particles" / (name + ".json");
    const std::string key = file.string();
    return cache.get(key, [&]() -> std::shared_ptr<ParticlePreset> {
        std::string text, error;
        if (!readTextFile(file, text, &error)) {
            logError("Particle preset \"{}\" not found: {}", name, error);
            return nullptr;
        }
        auto p = parse(text, name, key, &error);
        if (!p) logError("Particle preset \"{}\": {}", name, error);
        return p;
    });
}

// Checks only that the text is JSON with an object at the top. Field names and values are checked
// later, when applyPreset() decodes them onto a component, so a preset that parses can still fail
// there.
std::shared_ptr<ParticlePreset> ParticlePreset::parse(std::string_view text,
                                                      const std::string& name,
                                                      const std::string& fileName,
                                                      std::string* error) {
    auto json = std::make_shared<Json>();
    std::string why;
    if (!data_detail::parseJson(text, fileName, *json, why)) {
        if (error) *error = why;
        return nullptr;
    }
    if (!json->is_object()) {
        if (error) *error = fileName + ": expected an object of ParticleSystem fields";
        return nullptr;
    }
    auto p = std::make_shared<ParticlePreset>();
    p->name_ = name;
    p->file_ = fileName;
    p->json_ = json;
    return p;
}

namespace {
// Decoding a preset inside a scene's field: messages keep the scene's prefix and name
// the preset's file.
class PresetContext final : public DecodeContext {
  public:
    PresetContext(DecodeContext* outer, const ParticlePreset& preset)
        : outer_(outer), preset_(preset) {}
    // Builds the message from the preset, its file and the current path, then passes it outward so
    // that the scene's context can add its own prefix. The flag is never reset; applyPreset()
    // reads it after each field.
    void fail(std::string message) override {
        failed_ = true;
        std::string m = fmt::format("preset \"{}\" ({}): {}{}", preset_.name(), preset_.file(),
                                    path_, path_.empty() ? message : ": " + message);
        if (outer_)
            outer_->fail(std::move(m));
        else
            logError("{}", m);
    }
    void pushField(std::string segment) override {
        // Remembers the length before the segment is added, so popField() can cut the path back to
        // it. Segments are joined without a separator: "startColor" followed by "[0]" reads
        // "startColor[0]". Every pop needs a push before it.
        stack_.push_back(path_.size());
        path_ += segment;
    }
    void popField() override {
        path_.resize(stack_.back());
        stack_.pop_back();
    }
    void requestRef(std::string ref, RefBinder) override {
        fail("a preset cannot refer to scene objects (\"" + ref + "\")");
    }
    void warn(std::string message) override {
        std::string m = fmt::format("preset \"{}\": {}{}", preset_.name(), path_,
                                    path_.empty() ? message : ": " + message);
        if (outer_)
            outer_->warn(std::move(m));
        else
            logWarning("{}", m);
    }
    bool failed() const { return failed_; }

  private:
    DecodeContext* outer_;
    const ParticlePreset& preset_;
    std::string path_;
    std::vector<std::size_t> stack_;
    bool failed_ = false;
};
}  // namespace

// Writes the preset's values straight into this component. Fields the preset does not mention keep
// their value, and after a failure the fields decoded before it stay changed.
bool ParticleSystem::applyPreset(const ParticlePreset& p, DecodeContext* outer) {
    // The cast relies on parse(), which stores a Json object behind this untyped pointer.
    const Json& root = *static_cast<const Json*>(p.json());
    PresetContext ctx(outer, p);
    const ComponentType& type = componentTypeOf<ParticleSystem>();
    for (auto it = root.begin(); it != root.end(); ++it) {
        ctx.pushField(it.key());
        const Reflection* owner = nullptr;
        // The "preset" key is refused before the lookup. It is a registered field, so decoding it
        // would apply another preset from inside this one.
        const FieldInfo* f = it.key() == "preset" ? nullptr : findField(type, it.key(), &owner);
        if (!f || !owner || !owner->fromComponent) {
            ctx.fail(it.key() == "preset" ? "presets do not nest"
                                          : "ParticleSystem has no field \"" + it.key() + "\"");
            return false;
        }
        Node node(&it.value());
        // The field may be declared in a base class, so decode gets the address of the owning part
        // rather than of the component. Returning without popField() does no harm, because the
        // context ends with this call.
        if (!f->decode(owner->fromComponent(this), node, ctx) || ctx.failed()) return false;
        ctx.popField();
    }
    return true;
}

// Loads the named preset and, when the field belongs to a component, applies it at once. Null
// drops the link but does not undo values applied earlier. A missing preset is only a warning, so
// the scene still loads, while a preset with a bad field makes the decode fail.
bool Codec<ParticlePresetField, void>::decode(ParticlePresetField& out, const Node& n,
                                              DecodeContext& ctx) {
    if (n.isNull()) {
        out.preset.reset();
        return true;
    }
    if (!n.isString()) {
        ctx.fail("expected \"particles:<name>\", got " + n.kindName());
        return false;
    }
    std::shared_ptr<void> p;
    std::string error;
    if (!detail::loadAssetErased(typeid(ParticlePreset), n.asString(), p, &error)) {
        ctx.fail(error);
        return false;
    }
    out.preset = std::static_pointer_cast<ParticlePreset>(p);
    if (!out.preset) {
        ctx.warn("missing asset \"" + n.asString() + "\"");
        return true;
    }
    return !out.owner || out.owner->applyPreset(*out.preset, &ctx);
}

bool Codec<FloatRange, void>::decode(FloatRange& out, const Node& n, DecodeContext& ctx) {
    if (n.isNumber()) {
        float v = 0;
        if (!decodeFloat(n, ctx, v)) return false;
        out = FloatRange(v);
        return true;
    }
    if (n.isArray() && n.size() == 2 && n[0].isNumber() && n[1].isNumber()) {
        float lo = 0, hi = 0;
        if (!decodeFloat(n[0], ctx, lo) || !decodeFloat(n[1], ctx, hi)) return false;
        out = FloatRange(lo, hi);
        return true;
    }
    ctx.fail("expected a number or [min, max], got " + n.kindName());
    return false;
}

bool Codec<ColorRange, void>::decode(ColorRange& out, const Node& n, DecodeContext& ctx) {
    // Only an array of exactly two entries is a range. Any other length goes to decodeColor() as a
    // single colour, so a colour written as an array of numbers still works.
    if (n.isArray() && n.size() == 2) {
        Color a, b;
        ctx.pushField("[0]");
        bool ok = detail::decodeColor(n[0], ctx, a);
        ctx.popField();
        if (!ok) return false;
        ctx.pushField("[1]");
        ok = detail::decodeColor(n[1], ctx, b);
        ctx.popField();
        if (!ok) return false;
        out = ColorRange(a, b);
        return true;
    }
    Color c;
    if (!detail::decodeColor(n, ctx, c)) return false;
    out = ColorRange(c);
    return true;
}

// ---- the component ---------------------------------------------------------------------

ParticleSystem::ParticleSystem() {
    // Decoding the preset field reaches the component through this pointer, so each constructor
    // has to set it to its own object.
    preset.owner = this;
    // The final "or 1" keeps the seed from being zero, a state xorshift can never leave: every
    // later number would be zero too.
    rng_ = static_cast<std::uint64_t>(Random::range(1, INT_MAX)) * 0x9E3779B97F4A7C15ull | 1u;
}

// Copies the settings but not the run: living particles, clock and registration are not in the
// list, so the copy starts with their defaults and draws from its own random stream.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o), ParticleSettings(o), preset(o.preset) {
    preset.owner = this;
    rng_ = static_cast<std::uint64_t>(Random::range(1, INT_MAX)) * 0x9E3779B97F4A7C15ull | 1u;
}

ParticleSystem::~ParticleSystem() {
    // Matters when the component is destroyed while still registered. The lookups used here can
    // give null, since the world or its particle system may already be gone.
    if (registered_)
        if (World* w = World::currentOrNull())
            if (auto* sys = w->findSystem<ParticleSystems>()) sys->remove(this);
}

float ParticleSystem::random01() {
    // xorshift64*: cheap, and each system has its own stream (seeded from the engine's
    // generator, so seeded runs repeat).
    std::uint64_t x = rng_;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    rng_ = x;
    // Keeps the top 24 bits, which a float holds exactly, and scales them to 0 to 1 with both ends
    // included.
    return static_cast<float>((x * 2685821657736338717ull) >> 40) * (1.0f / 16777215.0f);
}

void ParticleSystem::play() {
    // Does nothing while already emitting. After stop(), when old particles are still in the air,
    // it restarts the clock and delay and leaves those particles alone.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    rateCarry_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
    // With particles left, playing_ stays true until simulate() sees the last one die.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
    // Clearing during emission does not end the effect; new particles keep coming.
    if (!emitting_) playing_ = false;
}

// Bounds where particle settings meet memory and the frame's time: a value outside them
// is clamped, with one warning naming the object and the field.
namespace {
constexpr int kMaxParticles = 100000;
constexpr int kMaxBurstCycles = 10000;
constexpr float kMaxRate = 1e6f;        // particles per second
constexpr float kMaxSize = 1000.0f;     // world units across, and the size factor
constexpr float kMaxSeconds = 3600.0f;  // durations, delays, lifetimes, intervals
constexpr float kMaxExtent = 1e5f;      // speeds, shape sizes, gravity

template <class T>
void clampField(const ParticleSystem& ps, T& v, T lo, T hi, const std::string& field) {
    // NaN fails both comparisons and so falls through to the clamp. The corrected value is written
    // back, so the next check passes and the warning is not repeated each frame.
    if (v >= lo && v <= hi) return;
    T was = v;
    v = v > hi ? hi : lo;  // NaN goes to the low end
    logWarning("ParticleSystem on \"{}\": {} {} is out of range ({} to {}); clamped to {}",
               ps.gameObject() ? ps.gameObject()->name() : std::string("?"), field, was, lo, hi, v);
}
void clampRange(const ParticleSystem& ps, FloatRange& r, float lo, float hi,
                const std::string& field) {
    clampField(ps, r.min, lo, hi, field + ".min");
    clampField(ps, r.max, lo, hi, field + ".max");
}
}  // namespace

// Run at the start of both emit() and simulate(), because code can change the settings between
// frames. The two ends of a range are clamped separately and are not put in order.
void ParticleSystem::enforceBounds() {
    clampField(*this, duration, 0.0f, kMaxSeconds, "duration");
    clampField(*this, startDelay, 0.0f, kMaxSeconds, "startDelay");
    clampRange(*this, startLifetime, 0.0f, kMaxSeconds, "startLifetime");
    clampRange(*this, startSpeed, -kMaxExtent, kMaxExtent, "startSpeed");
    clampRange(*this, startSize, 0.0f, kMaxSize, "startSize");
    clampField(*this, maxParticles, 0, kMaxParticles, "maxParticles");
    clampField(*this, rateOverTime, 0.0f, kMaxRate, "rateOverTime");
    clampField(*this, radius, 0.0f, kMaxExtent, "radius");
    clampField(*this, boxSize.x, 0.0f, kMaxExtent, "boxSize.x");
    clampField(*this, boxSize.y, 0.0f, kMaxExtent, "boxSize.y");
    clampField(*this, gravity.x, -kMaxExtent, kMaxExtent, "gravity.x");
    clampField(*this, gravity.y, -kMaxExtent, kMaxExtent, "gravity.y");
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        ParticleBurst& b = bursts[i];
        const std::string at = fmt::format("bursts[{}]", i);
        clampField(*this, b.count, 0, kMaxParticles, at + ".count");
        clampField(*this, b.cycles, 1, kMaxBurstCycles, at + ".cycles");
        clampField(*this, b.interval, 0.0f, kMaxSeconds, at + ".interval");
        clampField(*this, b.time, 0.0f, kMaxSeconds, at + ".time");
    }
    for (std::size_t i = 0; i < sizeOverLifetime.size(); ++i)
        clampField(*this, sizeOverLifetime[i].value, 0.0f, kMaxSize,
                   fmt::format("sizeOverLifetime[{}].value", i));
}

// Works whether or not the system is playing, since simulate() moves whatever is in the list. The
// count is cut to the free room: with 90 of 100 particles alive, emit(30) adds 10. A negative
// count adds none.
void ParticleSystem::emit(int count) {
    enforceBounds();
    const Matrix4& m = transform()->localToWorldMatrix();
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < count; ++i)
        emitOne(m, 0.0f);
}

// Adds one particle that was born age seconds before the end of this step. The shape gives a
// position and direction in the object's space; the simulation space decides whether they are
// converted to world space now or at drawing time.
void ParticleSystem::emitOne(const Matrix4& world, float age) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // The floor keeps submit() from dividing by zero when it computes age over lifetime.
    const float lifetime = std::max(1e-4f, range(startLifetime));
    // Such a particle would have died within the step already, so it is not added.
    if (age + kEps >= lifetime) return;
    Vector2 pos(0), dir(0, 1);
    switch (shape) {
        case ParticleShape::Circle: {
            float a = random01() * 6.2831853f;
            // The square root spreads particles evenly over the area. A draw of 0.25 gives half
            // the radius, and the circle inside half the radius holds a quarter of the area;
            // without the root they would crowd at the centre.
            float r = emitFromEdge ? radius : radius * std::sqrt(random01());
            dir = {std::cos(a), std::sin(a)};
            pos = dir * r;
            break;
        }
        case ParticleShape::Cone: {
            // Across the base; the edges lean out by the full angle.
            float u = random01() * 2.0f - 1.0f;
            // With u = 1 and an angle of 25 the lean is -25 degrees, so the direction is about
            // (0.42, 0.91): the right edge leans right. At u = 0 it points straight up.
            float lean = -u * angle * kDeg2Rad;
            pos = {u * radius, 0};
            dir = {-std::sin(lean), std::cos(lean)};
            break;
        }
        case ParticleShape::Box:
            pos = {(random01() - 0.5f) * boxSize.x, (random01() - 0.5f) * boxSize.y};
            break;
        case ParticleShape::Edge:
            pos = {(random01() * 2.0f - 1.0f) * radius, 0};
            break;
    }
    // Replaces only the direction; the starting position still comes from the shape.
    if (randomDirection) {
        float a = random01() * 6.2831853f;
        dir = {std::cos(a), std::sin(a)};
    }
    Particle p;
    const float speed = range(startSpeed);
    if (simulationSpace == ParticleSpace::World) {
        p.position = transformPoint(world, {pos, 0});
        Vector3 d = transformVector(world, {dir, 0});
        float len = glm::length(d);
        // Dividing by the length keeps the object's scale out of the speed. An object scaled to
        // nothing has no direction left, so its particles stand still.
        p.velocity = len > 1e-9f ? d * (speed / len) : Vector3(0);
    } else {
        p.position = {pos, 0};
        // Position and speed stay in the object's units here, so the particles follow it and its
        // scale when drawn.
        p.velocity = {dir * speed, 0};
    }
    p.lifetime = lifetime;
    p.size = range(startSize);
    p.rotation = range(startRotation);
    p.rotationSpeed = range(rotationSpeed);
    p.color = Color::lerp(startColor.min, startColor.max, random01());
    // Emitted part-way through the frame: it has already lived the rest of it.
    p.age = age;
    // Catches up in a straight line, without gravity or drag: at speed 10 and age 0.01 the
    // particle starts 0.1 units along its way.
    p.position += p.velocity * age;
    p.rotation += p.rotationSpeed * age;
    particles_.push_back(p);
}

// Emits what falls between two moments of the current cycle. extraAge is the frame time left after
// "to", so a particle's age at the end of the frame is its distance from "to" plus extraAge.
void ParticleSystem::emitSpan(float from, float to, const Matrix4& world, float extraAge) {
    if (to < from) return;
    const auto room = [&] { return maxParticles - static_cast<int>(particles_.size()); };
    if (rateOverTime > 0) {
        // Bounded by the rate and the frame's time; what does not fit is not carried on.
        rateCarry_ =
            std::min(rateCarry_ + rateOverTime * (to - from), static_cast<float>(kMaxParticles));
        // Whole particles are emitted and the fraction waits for the next span. At 30 per second
        // and 0.016 s frames the carry goes 0.48, 0.96, 1.44, so the third frame emits one and
        // keeps 0.44. The epsilon counts a sum that rounding left just short of a whole number.
        int n = static_cast<int>(rateCarry_ + kEps);
        rateCarry_ = std::max(0.0f, rateCarry_ - static_cast<float>(n));
        for (int k = 0; k < n && room() > 0; ++k) {
            // Spreads births evenly over the span, each in the middle of its share, so fast
            // emitters leave a steady stream and not one clump per frame. With n = 2 they fall at
            // a quarter and three quarters.
            float te = from + (to - from) * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
            emitOne(world, (to - te) + extraAge);
        }
    }
    for (const ParticleBurst& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles) && room() > 0; ++c) {
            // Time 0.2 with 3 cycles and interval 0.5 fires at 0.2, 0.7 and 1.2. The window
            // includes "from" and excludes "to", so a burst on the border of two spans fires once,
            // in the later one. It must lie before duration to fire.
            float tb = b.time + static_cast<float>(c) * b.interval;
            if (tb >= to) break;  // later cycles are later still
            if (tb < from) continue;
            for (int k = 0, n = std::min(b.count, room()); k < n; ++k)
                emitOne(world, (to - tb) + extraAge);
        }
}

// Moves existing particles before emitting new ones. New particles already carry their share of
// the frame as age, so moving them here as well would count that time twice.
void ParticleSystem::simulate(float dt) {
    dt = std::max(0.0f, dt);
    enforceBounds();
    const Matrix4& m = transform()->localToWorldMatrix();
    if (!particles_.empty()) {
        Vector3 g(gravity, 0.0f);
        // Gravity is given along world axes, while local particles move in the object's space, so
        // it goes through the inverse matrix. For an object scaled by 2, gravity of -10 becomes -5
        // local units, which again looks like -10. A flattened matrix has no inverse, and gravity
        // is then left out.
        if (simulationSpace == ParticleSpace::Local && (gravity.x != 0 || gravity.y != 0)) {
            glm::mat3 axes(m);
            g = std::fabs(glm::determinant(axes)) > 1e-12f ? glm::inverse(axes) * g : Vector3(0);
        }
        const Vector3 dv = g * dt;
        // Drag takes a share of the speed: drag 2 over 0.016 s keeps 0.968 of it. The floor at
        // zero makes strong drag or a long frame stop the particle instead of turning it round.
        const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
        // w is the next slot to keep. Survivors slide down over the dead in one pass and keep
        // their order: if 1 and 3 of five die, 0, 2 and 4 end up in slots 0, 1 and 2.
        std::size_t w = 0;
        for (std::size_t i = 0, n = particles_.size(); i < n; ++i) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age + kEps >= p.lifetime) continue;
            // Speed is updated before position, so this step already moves with the new speed.
            p.velocity = (p.velocity + dv) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.rotationSpeed * dt;
            if (w != i) particles_[w] = p;
            ++w;
        }
        particles_.resize(w);
    }
    if (emitting_) {
        float remaining = dt;
        if (delayLeft_ > 0) {
            // A delay that ends inside the frame uses up only its part: 0.01 s of delay in a 0.016
            // s frame leaves 0.006 s for emission.
            float used = std::min(delayLeft_, remaining);
            delayLeft_ -= used;
            remaining -= used;
        }
        // One frame can span several short cycles. The guard stops after 16, and time left beyond
        // that is dropped, so a tiny duration with a long frame cannot hold up the game.
        for (int guard = 0; guard < 16 && remaining > 0 && emitting_; ++guard) {
            const float end = time_ + remaining;
            if (end + kEps < duration) {
                emitSpan(time_, end, m, 0.0f);
                time_ = end;
                break;
            }
            // The cycle ends inside this frame.
            const float span = std::max(0.0f, duration - time_);
            // With duration 1, time 0.99 and 0.03 s left, this span takes 0.01 and leaves 0.02.
            // That becomes the extra age of its particles, and a looping system then emits from 0
            // to 0.02 in the next turn.
            remaining = std::max(0.0f, remaining - span);
            emitSpan(time_, duration, m, remaining);
            if (looping && duration > 0) {
                time_ = 0;
            } else {
                // A duration of zero ends here even when looping, as there is no cycle to repeat.
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::particleWorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World
               ? p.position
               : transformPoint(transform()->localToWorldMatrix(), p.position);
}

// t is the fraction of life gone. Keys must be in rising time order, as nothing here sorts them;
// before the first and after the last key the end value holds. Keys (0, 1), (0.5, 2), (1, 0) give
// 1 at t = 0.75. No keys gives 1, which leaves the size unchanged.
float ParticleSystem::sizeAt(float t) const {
    const auto& k = sizeOverLifetime;
    if (k.empty()) return 1.0f;
    if (t <= k.front().time) return k.front().value;
    for (std::size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float f = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
            return k[i - 1].value + (k[i].value - k[i - 1].value) * f;
        }
    return k.back().value;
}

Color ParticleSystem::colorAt(float t) const {
    const auto& k = colorOverLifetime;
    // White leaves the particle's own colour as it is, because submit() multiplies the two.
    if (k.empty()) return Color::white();
    if (t <= k.front().time) return k.front().color;
    for (std::size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            return Color::lerp(k[i - 1].color, k[i].color,
                               span > 0 ? (t - k[i - 1].time) / span : 1.0f);
        }
    return k.back().color;
}

void ParticleSystem::onEnable() {
    if (!registered_) {
        ParticleSystems::of(World::current()).add(this);
        registered_ = true;
    }
    if (playOnAwake) {
        // Clears the flags first, since play() returns early for a system that is already emitting
        // and would not restart the clock.
        playing_ = emitting_ = false;
        play();
    }
}

void ParticleSystem::onDisable() {
    if (registered_) {
        ParticleSystems::of(World::current()).remove(this);
        registered_ = false;
    }
    // Nothing survives being disabled: enabling the component again starts without particles.
    particles_.clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::submit(RenderQueue& queue, const Camera& camera) {
    if (particles_.empty()) return;
    const Matrix4& m = transform()->localToWorldMatrix();
    const Matrix4& view = camera.worldToCameraMatrix();
    const Vector3 o(m[3]);
    // One depth for the system: particles keep their emission order among themselves.
    const float depth = view[0][2] * o.x + view[1][2] * o.y + view[2][2] * o.z + view[3][2];
    const Vector3 scale = transform()->lossyScale();
    // Only the object's scale reaches the quad, in both simulation spaces. Its rotation does not
    // turn the quad, and a mirrored scale does not flip it.
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    // Size is the width and the height follows the picture: a 32 by 64 pixel sprite at size 1 is 1
    // wide and 2 high. Without a sprite the quad is square.
    const float aspect =
        sprite && sprite->pixelWidth() > 0
            ? static_cast<float>(sprite->pixelHeight()) / static_cast<float>(sprite->pixelWidth())
            : 1.0f;
    const bool local = simulationSpace == ParticleSpace::Local;
    const int layer = sortingLayerIndex();
    const bool flatSize = sizeOverLifetime.empty(), flatColor = colorOverLifetime.empty();
    Vector3 corners[4];
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = flatSize ? p.size : p.size * sizeAt(t);
        if (size <= 0) continue;
        const Color c = flatColor ? p.color : p.color * colorAt(t);
        if (c.a <= 0) continue;
        const Vector3 centre = local ? transformPoint(m, p.position) : p.position;
        const float hw = 0.5f * size * sx, hh = 0.5f * size * aspect * sy;
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            cs = std::cos(p.rotation * kDeg2Rad);
            sn = std::sin(p.rotation * kDeg2Rad);
        }
        const float ax = cs * hw, ay = sn * hw;   // the turned x half-axis
        const float bx = -sn * hh, by = cs * hh;  // the turned y half-axis
        // The corners run round the quad from lower left over upper left and upper right to lower
        // right, as seen before turning. All share the centre's z, so the quad stays flat in the
        // xy plane.
        corners[0] = {centre.x - ax - bx, centre.y - ay - by, centre.z};
        corners[1] = {centre.x - ax + bx, centre.y - ay + by, centre.z};
        corners[2] = {centre.x + ax + bx, centre.y + ay + by, centre.z};
        corners[3] = {centre.x + ax - bx, centre.y + ay - by, centre.z};
        queue.addSprite(sprite.get(), corners, c, layer, sortingOrder, depth);
    }
}

// ---- the system ------------------------------------------------------------------------

ParticleSystems::ParticleSystems(World& world) : world_(world) {}

// Ignores a system that is already listed. One added during the pass waits in pending_ and gets
// its first step in the next frame's pass.
void ParticleSystems::add(ParticleSystem* p) {
    if (std::find(items_.begin(), items_.end(), p) != items_.end() ||
        std::find(pending_.begin(), pending_.end(), p) != pending_.end())
        return;
    (passing_ ? pending_ : items_).push_back(p);
}

void ParticleSystems::remove(ParticleSystem* p) {
    for (ParticleSystem*& q : items_)
        if (q == p) q = nullptr;
    pending_.erase(std::remove(pending_.begin(), pending_.end(), p), pending_.end());
}

void ParticleSystems::componentDestroyed(Component* c) {
    if (auto* p = dynamic_cast<ParticleSystem*>(c)) remove(p);
}

void ParticleSystems::animationPhase() {
    // Blanks go and waiting systems join before the pass starts, while nothing is walking the
    // list.
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    items_.insert(items_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const float scaled = world_.time().deltaTime, unscaled = world_.time().unscaledDeltaTime;
    passing_ = true;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (ParticleSystem* p = items_[i])
            p->simulate((p->useUnscaledTime ? unscaled : scaled) * p->simulationSpeed);
    passing_ = false;
}

// Skips slots blanked by remove() and counts waiting systems too; liveParticles() looks only at
// the main list.
std::size_t ParticleSystems::count() const {
    return static_cast<std::size_t>(
               std::count_if(items_.begin(), items_.end(), [](auto* p) { return p; })) +
           pending_.size();
}

std::size_t ParticleSystems::liveParticles() const {
    std::size_t n = 0;
    for (ParticleSystem* p : items_)
        if (p) n += p->particles().size();
    return n;
}

}  // namespace engine

// ---- content ---------------------------------------------------------------------------

TAPLAND_REGISTER_ENUM(engine::ParticleShape, {{"Circle", engine::ParticleShape::Circle},
                                              {"Cone", engine::ParticleShape::Cone},
                                              {"Box", engine::ParticleShape::Box},
                                              {"Edge", engine::ParticleShape::Edge}});

TAPLAND_REGISTER_ENUM(engine::ParticleSpace, {{"Local", engine::ParticleSpace::Local},
                                              {"World", engine::ParticleSpace::World}});

TAPLAND_REGISTER_RECORD(engine::ParticleBurst, "Burst") {
    reg.field("time", &engine::ParticleBurst::time)
        .field("count", &engine::ParticleBurst::count)
        .field("cycles", &engine::ParticleBurst::cycles)
        .field("interval", &engine::ParticleBurst::interval);
}

TAPLAND_REGISTER_RECORD(engine::CurveKey, "CurveKey") {
    reg.field("time", &engine::CurveKey::time).field("value", &engine::CurveKey::value);
}

TAPLAND_REGISTER_RECORD(engine::GradientKey, "GradientKey") {
    reg.field("time", &engine::GradientKey::time).field("color", &engine::GradientKey::color);
}

// These names are the keys in scene files and in presets, since applyPreset() looks them up in the
// same registration, so renaming one breaks existing content. The casts on play and stop pick the
// overloads without parameters.
TAPLAND_REGISTER(engine::ParticleSystem, "ParticleSystem") {
    using P = engine::ParticleSystem;
    reg.base<engine::Renderer>()
        .field("preset", &P::preset)
        .field("duration", &P::duration)
        .field("looping", &P::looping)
        .field("playOnAwake", &P::playOnAwake)
        .field("startDelay", &P::startDelay)
        .field("startLifetime", &P::startLifetime)
        .field("startSpeed", &P::startSpeed)
        .field("startSize", &P::startSize)
        .field("startRotation", &P::startRotation)
        .field("rotationSpeed", &P::rotationSpeed)
        .field("startColor", &P::startColor)
        .field("gravity", &P::gravity)
        .field("drag", &P::drag)
        .field("simulationSpace", &P::simulationSpace)
        .field("maxParticles", &P::maxParticles)
        .field("useUnscaledTime", &P::useUnscaledTime)
        .field("simulationSpeed", &P::simulationSpeed)
        .field("rateOverTime", &P::rateOverTime)
        .field("bursts", &P::bursts)
        .field("shape", &P::shape)
        .field("radius", &P::radius)
        .field("angle", &P::angle)
        .field("boxSize", &P::boxSize)
        .field("emitFromEdge", &P::emitFromEdge)
        .field("randomDirection", &P::randomDirection)
        .field("sizeOverLifetime", &P::sizeOverLifetime)
        .field("colorOverLifetime", &P::colorOverLifetime)
        .field("sprite", &P::sprite)
        .method("play", static_cast<void (P::*)()>(&P::play))
        .method("stop", static_cast<void (P::*)()>(&P::stop))
        .method("clear", &P::clear)
        .method("emit", &P::emit);
}

namespace {
// Initialising this constant registers the loader at program start, which lets the preset field
// resolve names of the form "particles:<name>". The value itself carries no meaning.
const bool kParticleLoader = [] {
    engine::registerAssetLoader<engine::ParticlePreset>(
        "particles", [](const std::string& name) { return engine::ParticlePreset::load(name); });
    return true;
}();
}  // namespace
