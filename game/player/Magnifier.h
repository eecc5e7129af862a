#pragma once

#include "engine/core/Routine.h"
#include "game/player/Weapon.h"

namespace game {

// A weapon that charges on a press and then fires a volley of m_laserAmount shots (lasers), one every
// m_laserInterval seconds, each from the muzzles as they stand at that moment so the volley follows
// the aim. The sound and flashes come once per press. The volley belongs to the weapon: swapping the
// weapon drops the lasers not yet fired.
class Magnifier : public Weapon {
public:
    float m_chargeTime = 0.5f;
    int32_t m_laserAmount = 6;
    float m_laserInterval = 0.12f;

    static void DeclareFields(engine::ComponentFields<Magnifier>& fields);

    void Fire() override;

private:
    engine::Routine Lasers();
};

} // namespace game
