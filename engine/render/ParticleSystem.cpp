/*
 * Simulates particles on the processor and draws each as one quad. Update passes the frame's time
 * to Advance, which first moves and retires the living particles and then, while playing, emits
 * the steady stream and the bursts through Emit. Draw reads the particle list without changing it,
 * evaluating the colour and size curves from each particle's age. Play resets the cycle's clock,
 * the emission remainder and the burst counters together, and these have to stay in step for
 * Advance to work.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292f;

Color Lerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Reads a curve of keys sorted by rising m_time. Times before the first key or after the last hold
// that key's value, and a curve without keys gives the fallback. Read picks the value out of a
// key, so that colours and numbers share the search.
template <class Key, class Value, class Read>
Value Evaluate(const std::vector<Key>& keys, float t, Value fallback, Read read) {
    if (keys.empty()) {
        return fallback;
    }
    if (t <= keys.front().m_time) {
        return read(keys.front());
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].m_time) {
            const float span = keys[i].m_time - keys[i - 1].m_time;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25. Two keys at the same time make no
            // division by zero; the later one is taken.
            const float f = span > 0.0f ? (t - keys[i - 1].m_time) / span : 1.0f;
            return Lerp(read(keys[i - 1]), read(keys[i]), f);
        }
    }
    return read(keys.back());
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Turns anticlockwise for positive degrees, with y pointing up: {1, 0} by 90 becomes {0, 1}.
Vec2 Rotate(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void ParticleSystem::ColorKey::Declare(RecordFields<ColorKey>& fields) {
    fields.Field("m_time", &ColorKey::m_time).Field("m_color", &ColorKey::m_color);
}

void ParticleSystem::FloatKey::Declare(RecordFields<FloatKey>& fields) {
    fields.Field("m_time", &FloatKey::m_time).Field("m_value", &FloatKey::m_value);
}

void ParticleSystem::Burst::Declare(RecordFields<Burst>& fields) {
    fields.Field("m_time", &Burst::m_time)
        .Field("m_count", &Burst::m_count, InRange<0, 10000>)
        .Field("m_cycles", &Burst::m_cycles, InRange<0, 1000>)
        .Field("m_interval", &Burst::m_interval);
}

void ParticleSystem::DeclareFields(ComponentFields<ParticleSystem>& fields) {
    DeclareRendererFields(fields);
    fields.Field("m_sprite", &ParticleSystem::m_sprite)
        .Field("m_duration", &ParticleSystem::m_duration)
        .Field("m_looping", &ParticleSystem::m_looping)
        .Field("m_playOnAwake", &ParticleSystem::m_playOnAwake)
        .Field("m_startLifetime", &ParticleSystem::m_startLifetime)
        .Field("m_startSpeed", &ParticleSystem::m_startSpeed)
        .Field("m_startSize", &ParticleSystem::m_startSize)
        .Field("m_startRotation", &ParticleSystem::m_startRotation)
        .Field("m_angularVelocity", &ParticleSystem::m_angularVelocity)
        .Field("m_startColor", &ParticleSystem::m_startColor)
        .Field("m_colorOverLifetime", &ParticleSystem::m_colorOverLifetime)
        .Field("m_sizeOverLifetime", &ParticleSystem::m_sizeOverLifetime)
        .Field("m_rateOverTime", &ParticleSystem::m_rateOverTime, InRange<0, 10000>)
        .Field("m_bursts", &ParticleSystem::m_bursts)
        .Field("m_maxParticles", &ParticleSystem::m_maxParticles, InRange<0, 10000>)
        .Field("m_shape", &ParticleSystem::m_shape)
        .Field("m_shapeRadius", &ParticleSystem::m_shapeRadius)
        .Field("m_shapeAngle", &ParticleSystem::m_shapeAngle)
        .Field("m_gravity", &ParticleSystem::m_gravity)
        .Field("m_simulationSpace", &ParticleSystem::m_simulationSpace)
        .Field("m_useUnscaledTime", &ParticleSystem::m_useUnscaledTime);
}

void ParticleSystem::DeclareActions(ComponentActions<ParticleSystem>& actions) {
    actions.Action("Play", &ParticleSystem::Play).Action("Stop", &ParticleSystem::Stop);
}

// Starts the cycle again from zero even when already playing. Particles still alive are kept;
// Clear removes them.
void ParticleSystem::Play() {
    m_playing = true;
    m_time = 0.0f;
    m_emissionDebt = 0.0f;
    // One counter per burst: Advance indexes this list with the positions of m_bursts, so the two
    // must have the same length.
    m_burstsDone.assign(m_bursts.size(), 0);
    // A burst at the very start of the cycle comes out with the Play call, as a muzzle flash needs.
    Advance(0.0f);
}

void ParticleSystem::Stop() {
    m_playing = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

void ParticleSystem::OnEnable() {
    Renderer2D::OnEnable();
    if (m_playOnAwake) {
        Play();
    }
}

// Clears as well as stops, so that no old particles reappear when the object is enabled again.
void ParticleSystem::OnDisable() {
    Renderer2D::OnDisable();
    Stop();
    Clear();
}

// Accepts the ends in either order. Equal ends are returned as they are and take no number from
// the random source.
float ParticleSystem::RangeValue(Vec2 range) {
    return range.x == range.y ? range.x
                              : m_random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

// Stops early once m_maxParticles are alive; what does not fit is dropped, not put off. It does
// not look at m_playing, so it also works on a stopped system.
void ParticleSystem::Emit(int count) {
    const Transform& transform = GetTransform();
    const bool world = m_simulationSpace == SimulationSpace::World;
    for (int i = 0; i < count && static_cast<int32_t>(m_particles.size()) < m_maxParticles; ++i) {
        Particle particle;
        Vec2 offset;
        Vec2 direction;
        switch (m_shape) {
        case Shape::Point:
        case Shape::Circle: {
            // Point and Circle both fly off in a random direction; they differ only in where they
            // start. The circle's offset is drawn separately, so a particle need not move away
            // from the centre.
            const float angle = m_random.Range(0.0f, 360.0f);
            direction = Rotate({1.0f, 0.0f}, angle);
            offset = m_shape == Shape::Circle ? m_random.InsideUnitCircle() * m_shapeRadius : Vec2{};
            break;
        }
        case Shape::Cone:
            direction = Rotate({1.0f, 0.0f}, m_random.Range(-m_shapeAngle, m_shapeAngle));
            // The cone starts on a line across its axis, up to m_shapeRadius to either side.
            offset = Vec2{0.0f, m_random.Range(-1.0f, 1.0f) * m_shapeRadius};
            break;
        }
        const float speed = RangeValue(m_startSpeed);
        // World particles are placed through the transform once, here, and then no longer follow
        // the object. Local ones stay in the object's space and go through the transform on every
        // Draw.
        if (world) {
            particle.position = transform.TransformPoint({offset, 0.0f}).XY();
            particle.velocity = transform.TransformDirection(direction) * speed;
        } else {
            particle.position = offset;
            particle.velocity = direction * speed;
        }
        // Draw divides the age by the lifetime, so it must stay above zero.
        particle.lifetime = std::max(RangeValue(m_startLifetime), 0.001f);
        particle.size = RangeValue(m_startSize);
        particle.rotation = RangeValue(m_startRotation);
        particle.spin = RangeValue(m_angularVelocity);
        m_particles.push_back(particle);
    }
}

void ParticleSystem::Update() {
    const Time& time = GetWorld().GetTime();
    Advance(m_useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

// Ages the living particles before anything is emitted, so a new particle is first drawn at its
// starting point with age 0. The ageing comes ahead of the m_playing check, which lets particles
// run out after Stop.
void ParticleSystem::Advance(float deltaTime) {
    for (Particle& particle : m_particles) {
        particle.age += deltaTime;
        particle.velocity += m_gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
        particle.rotation += particle.spin * deltaTime;
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!m_playing) {
        return;
    }
    // The floor keeps a zero duration from making steps of no length, with which the loop below
    // would never use up the frame.
    const float cycle = std::max(m_duration, 0.001f);
    float remaining = deltaTime;
    // Walk the frame in pieces that end at the cycle's end, so bursts of every pass come out.
    do {
        const float step = std::min(remaining, cycle - m_time);
        const float end = m_time + step;
        // Carries the fraction of a particle over to later frames: 10 a second at 60 frames a
        // second adds about 0.17 a frame, so one comes out roughly every sixth frame.
        m_emissionDebt += m_rateOverTime * step;
        const int steady = static_cast<int>(m_emissionDebt);
        m_emissionDebt -= static_cast<float>(steady);
        Emit(steady);
        for (size_t i = 0; i < m_bursts.size(); ++i) {
            const Burst& burst = m_bursts[i];
            int32_t& done = m_burstsDone[i];
            // Catches up on all repeats due by the end of this piece: m_time 0.5, m_interval 0.1
            // and three cycles fire at 0.5, 0.6 and 0.7, all in one go if the frame spans them.
            while (done < burst.m_cycles &&
                   burst.m_time + static_cast<float>(done) * burst.m_interval <= end) {
                Emit(burst.m_count);
                ++done;
            }
        }
        m_time = end;
        remaining -= step;
        // In a looping cycle of 1 second, a frame of 0.25 begun at 0.9 is cut into 0.1 and 0.15.
        // The counters are reset between the two, so the bursts are due again in the second piece.
        if (m_time >= cycle) {
            if (!m_looping) {
                m_playing = false;
                return;
            }
            m_time = 0.0f;
            m_burstsDone.assign(m_bursts.size(), 0);
        }
    } while (remaining > 0.0f);
}

void ParticleSystem::Draw(const DrawContext& context) {
    const Transform& transform = GetTransform();
    const bool world = m_simulationSpace == SimulationSpace::World;
    const float z = transform.Position().z;
    for (const Particle& particle : m_particles) {
        // Stays below 1, since Advance has already removed the particles that reached their
        // lifetime.
        const float life = particle.age / particle.lifetime;
        const Color color = Multiply(m_startColor, Evaluate(m_colorOverLifetime, life, Color::White(),
                                                            [](const ColorKey& key) { return key.m_color; }));
        if (color.a <= 0.0f) {
            continue;
        }
        const float size = particle.size * Evaluate(m_sizeOverLifetime, life, 1.0f,
                                                    [](const FloatKey& key) { return key.m_value; });
        Vec2 half{size * 0.5f, size * 0.5f};
        if (m_sprite != nullptr) {
            // Keep the sprite's proportions; size is its height.
            const Vec2 spriteSize = m_sprite->WorldSize();
            // A sprite 2 wide and 1 high at size 0.2 gets half extents of 0.2 and 0.1.
            half.x = spriteSize.y > 0.0f ? half.y * spriteSize.x / spriteSize.y : half.y;
        }
        std::array<Vec3, 4> corners;
        // Bottom-left, bottom-right, top-right, top-left: the order in which the device maps a
        // sprite's corners.
        const Vec2 offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 local = particle.position + Rotate(offsets[i], particle.rotation);
            // World particles have only x and y of their own and take the object's present z.
            corners[static_cast<size_t>(i)] =
                world ? Vec3{local, z} : transform.TransformPoint({local, 0.0f});
        }
        const std::array<Vec2, 4> device = context.WorldToDevice(corners);
        if (m_sprite != nullptr) {
            context.device.DrawSprite(*m_sprite, device, color);
        } else {
            context.device.FillQuad(device, color);
        }
    }
}

} // namespace engine
