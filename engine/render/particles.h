#pragma once
// Particle systems: particles emitted over time and in bursts from a shape (circle, cone,
// box, edge), with a lifetime, start speed, size, rotation and colour drawn from ranges,
// size and colour over their lifetime, gravity and drag, simulated in the object's space
// or in the world, and drawn as one sprite each, sorted with the other world renderers.
//
// The settings may come from a preset (content/particles/<name>.json, the same fields as
// the component): "preset": "particles:tomato_splash" applies the file where it is written,
// so fields that follow it in the scene override it.
//
// Simulation runs in the animation phase (frame step 9) in scaled time (or unscaled).
// Shapes lie in the object's x-y plane; cone, box and edge emit along its +y axis.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/render/renderer.h"

namespace engine {

class World;

class Sprite;
class ParticleSystem;
class DecodeContext;
class Node;

// A value drawn uniformly between min and max (both included). Content: a number, or
// [min, max].
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour mixed between two at a random point. Content: a colour, or [colour, colour].
struct ColorRange {
    Color min = Color::white(), max = Color::white();
    ColorRange() = default;
    ColorRange(Color c) : min(c), max(c) {}
    ColorRange(Color a, Color b) : min(a), max(b) {}
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times
// `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

// A point of a curve over a particle's life (time 0..1 of its lifetime).
struct CurveKey {
    float time = 0;
    float value = 1;
};
struct GradientKey {
    float time = 0;
    Color color = Color::white();
};

enum class ParticleShape { Circle = 0, Cone = 1, Box = 2, Edge = 3 };
enum class ParticleSpace { Local = 0, World = 1 };

// A preset file: field values for a ParticleSystem.
class ParticlePreset {
  public:
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    // content/particles/<name>.json; null (logged) when missing or not a JSON object.
    static std::shared_ptr<ParticlePreset> load(const std::string& name);
    // From text; null with *error (naming fileName) when it is not a JSON object.
    static std::shared_ptr<ParticlePreset> parse(std::string_view text, const std::string& name,
                                                 const std::string& fileName, std::string* error);
    // The parsed file (engine/data's JSON value).
    const void* json() const { return json_.get(); }
    ~ParticlePreset();

  private:
    std::string name_, file_;
    std::shared_ptr<void> json_;
};

// The "preset" field: decoding it applies the preset to its owner.
struct ParticlePresetField {
    std::shared_ptr<ParticlePreset> preset;
    ParticleSystem* owner = nullptr;
    ParticlePresetField() = default;
    // A copy belongs to no system until its owner says so.
    ParticlePresetField(const ParticlePresetField& o) : preset(o.preset) {}
    ParticlePresetField& operator=(const ParticlePresetField& o) {
        preset = o.preset;
        return *this;
    }
};

// Everything content configures (so that copies and presets move them together).
struct ParticleSettings {
    // Main.
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // play each time the object becomes active
    float startDelay = 0;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};      // world units across (the sprite's width; height by its aspect)
    FloatRange startRotation{0};  // degrees, counter-clockwise
    FloatRange rotationSpeed{0};  // degrees per second
    ColorRange startColor;
    Vector2 gravity{0, 0};  // world units per second squared, in world axes
    float drag = 0;         // velocity lost per second, as a fraction
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    // Factor on the frame time the system advances by (0.5 plays at half speed; 0 holds).
    float simulationSpeed = 1;
    // Emission.
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;  // circle radius; cone base and edge half-width
    float angle = 25;  // cone: degrees either side of +y at the base's edges
    Vector2 boxSize{1, 1};
    bool emitFromEdge = false;  // circle: from its rim only
    bool randomDirection = false;
    // Over the particle's lifetime: a size factor and a colour factor (keys in order of
    // time; none: 1 and white).
    std::vector<CurveKey> sizeOverLifetime;
    std::vector<GradientKey> colorOverLifetime;
    // Drawn for each particle; none draws flat squares of the colour.
    std::shared_ptr<Sprite> sprite;
};

class ParticleSystem : public Renderer, public ParticleSettings {
  public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    ParticlePresetField preset;

    struct Particle {
        Vector3 position;  // local or world, by simulationSpace
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float rotationSpeed = 0;
        Color color = Color::white();
    };

    // Starts emitting from the start of a cycle (a system that is playing goes on).
    void play();
    // Stops emitting; live particles finish their lives unless cleared.
    void stop() { stop(false); }
    void stop(bool clearParticles);
    // Removes every live particle.
    void clear();
    // Emits count particles now, playing or not.
    void emit(int count);
    // From play() until stopped, or until a non-looping system has finished its cycle and
    // its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 particleWorldPosition(const Particle& p) const;
    // The size factor and colour over life at t (0..1 of the lifetime).
    float sizeAt(float t) const;
    Color colorAt(float t) const;

    // Advances the simulation; the animation phase calls it with the frame time.
    void simulate(float deltaTime);
    // Clamps settings outside the bounds particles are made for (counts, cycles, sizes,
    // times), with one warning each.
    void enforceBounds();

    // Applies a preset's fields (the "preset" field does this while a scene loads).
    bool applyPreset(const ParticlePreset& preset, DecodeContext* ctx = nullptr);

    void onEnable() override;
    void onDisable() override;
    void submit(RenderQueue& queue, const Camera& camera) override;

  private:
    void emitOne(const Matrix4& world, float age);
    float random01();
    float range(const FloatRange& r) { return r.min + (r.max - r.min) * random01(); }
    void emitSpan(float from, float to, const Matrix4& world, float frameEnd);

    std::vector<Particle> particles_;
    float time_ = 0;
    float delayLeft_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool registered_ = false;
    std::uint64_t rng_ = 0;
};

// Content forms of the range and preset fields (see registry.h).
template <class T, class Enable>
struct Codec;
template <>
struct Codec<FloatRange, void> {
    static constexpr bool kHasRefs = false;
    static bool decode(FloatRange& out, const Node& n, DecodeContext& ctx);
};
template <>
struct Codec<ColorRange, void> {
    static constexpr bool kHasRefs = false;
    static bool decode(ColorRange& out, const Node& n, DecodeContext& ctx);
};
template <>
struct Codec<ParticlePresetField, void> {
    static constexpr bool kHasRefs = false;
    static bool decode(ParticlePresetField& out, const Node& n, DecodeContext& ctx);
};

// Runs every active particle system's simulation in the animation phase.
class ParticleSystems final : public System {
  public:
    explicit ParticleSystems(World& world);
    static ParticleSystems& of(World& world);
    void animationPhase() override;
    void componentDestroyed(Component* c) override;
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    std::size_t count() const;
    std::size_t liveParticles() const;

  private:
    World& world_;
    std::vector<ParticleSystem*> items_;
    std::vector<ParticleSystem*> pending_;
    bool passing_ = false;
};

}  // namespace engine
