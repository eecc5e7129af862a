#pragma once

#include "engine/core/Random.h"
#include "engine/data/Declarations.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

#include <array>
#include <vector>

namespace engine {

// Emits and draws short-lived particles: a steady rate plus bursts over a cycle of m_duration seconds
// (repeated when looping), each particle with a lifetime, speed, size and rotation drawn from its
// [min, max] range, its colour and size following curves over its life. Play starts a cycle, Stop ends
// emission and lets the living particles run out. Ranges are Vec2 {min, max}. It uses a random source
// of its own so that effects never change the game's random sequence.
class ParticleSystem : public Renderer2D {
public:
    enum class Shape { Point, Circle, Cone };
    enum class SimulationSpace { Local, World };

    struct ColorKey {
        float m_time = 0.0f; // fraction of the particle's life
        Color m_color = Color::White();
        static void Declare(RecordFields<ColorKey>& fields);
    };
    struct FloatKey {
        float m_time = 0.0f;
        float m_value = 1.0f;
        static void Declare(RecordFields<FloatKey>& fields);
    };
    struct Burst {
        float m_time = 0.0f; // seconds into the cycle
        int32_t m_count = 10;
        int32_t m_cycles = 1;
        float m_interval = 0.01f;
        static void Declare(RecordFields<Burst>& fields);
    };

    const Sprite* m_sprite = nullptr; // none: plain squares
    float m_duration = 1.0f;
    bool m_looping = true;
    bool m_playOnAwake = true;
    Vec2 m_startLifetime{1.0f, 1.0f};
    Vec2 m_startSpeed{2.0f, 2.0f};
    Vec2 m_startSize{0.2f, 0.2f};
    Vec2 m_startRotation{0.0f, 0.0f};
    Vec2 m_angularVelocity{0.0f, 0.0f};
    Color m_startColor = Color::White();
    std::vector<ColorKey> m_colorOverLifetime;
    std::vector<FloatKey> m_sizeOverLifetime;
    float m_rateOverTime = 10.0f;
    std::vector<Burst> m_bursts;
    int32_t m_maxParticles = 100;
    Shape m_shape = Shape::Point;
    float m_shapeRadius = 0.0f;
    float m_shapeAngle = 25.0f; // half the cone's opening, about the object's right direction
    Vec2 m_gravity;
    SimulationSpace m_simulationSpace = SimulationSpace::Local;
    bool m_useUnscaledTime = false;

    static void DeclareFields(ComponentFields<ParticleSystem>& fields);
    static void DeclareActions(ComponentActions<ParticleSystem>& actions);

    void Play();
    void Stop();
    void Clear();
    // Emitting.
    bool IsPlaying() const { return m_playing; }
    // Emitting or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    size_t ParticleCount() const { return m_particles.size(); }
    // Emits count particles at once.
    void Emit(int count);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(const DrawContext& context) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };

    void Advance(float deltaTime);
    float RangeValue(Vec2 range);

    std::vector<Particle> m_particles;
    std::vector<int32_t> m_burstsDone; // per burst: cycles emitted in this pass of the duration
    float m_time = 0.0f;
    float m_emissionDebt = 0.0f;
    bool m_playing = false;
    Random m_random{0x9e3779b9u};
};

template <> struct EnumNames<ParticleSystem::Shape> {
    static constexpr std::array<const char*, 3> kNames{"Point", "Circle", "Cone"};
};
template <> struct EnumNames<ParticleSystem::SimulationSpace> {
    static constexpr std::array<const char*, 2> kNames{"Local", "World"};
};

} // namespace engine
