#include "game/player/Magnifier.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/audio/AudioServices.h"
#include "game/core/GameServices.h"

namespace game {

void Magnifier::DeclareFields(engine::ComponentFields<Magnifier>& fields) {
    fields.Field("m_chargeTime", &Magnifier::m_chargeTime)
        .Field("m_laserAmount", &Magnifier::m_laserAmount, engine::InRange<0, 1000>)
        .Field("m_laserInterval", &Magnifier::m_laserInterval);
}

void Magnifier::Fire() {
    if (!BeginShot()) {
        return;
    }
    PlaySFX(GetWorld(), m_sfxName);
    PlayFlashes();
    StartRoutine(Lasers());
}

engine::Routine Magnifier::Lasers() {
    // Each laser is due at a fixed time after the press. Waiting for what is left of that time, not a
    // whole interval from the frame the last laser left in, keeps frame rounding from adding up.
    const engine::Time& time = GetWorld().GetTime();
    const double pressedAt = time.GameTime();
    double due = m_chargeTime;
    co_await engine::WaitForSeconds{due};
    for (int32_t x = 0; x < m_laserAmount; ++x) {
        SpawnVolley();
        ShakeCamera();
        if (x < m_laserAmount - 1) {
            due += m_laserInterval;
            co_await engine::WaitForSeconds{pressedAt + due - time.GameTime()};
        }
    }
}

} // namespace game
