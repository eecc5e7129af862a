/*
 * Ties one scene object to one agent slot of the Detour crowd. Enabling registers it with the
 * navigation system, which then calls JoinCrowd, CatchUp and Follow as the mesh and the crowd
 * change; m_crowdIndex is the slot, or -1 without one. Speed and destination are also kept in the
 * component, so they can be set outside the crowd and take effect on joining. m_lastPlaced is the
 * position last shared with the crowd, and a wide gap between it and the object means that
 * something else moved the object.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Rigidbody2D.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <cstring>

namespace engine {

namespace {
// How close the mesh's nearest point must be to a destination for the destination to count as on it.
constexpr float kOnMesh = 0.01f;
} // namespace

void NavMeshAgent::DeclareFields(ComponentFields<NavMeshAgent>& fields) {
    fields.Field("m_speed", &NavMeshAgent::m_speed)
        .Field("m_radius", &NavMeshAgent::m_radius)
        .Field("m_acceleration", &NavMeshAgent::m_acceleration)
        .Field("m_stoppingDistance", &NavMeshAgent::m_stoppingDistance);
}

void NavMeshAgent::OnCreate() {
    m_navigation = &NavigationSystem::Of(GetWorld());
}

void NavMeshAgent::OnEnable() {
    m_lastPlaced = ObjectPosition();
    m_navigation->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    // The pointer is null until OnCreate has run.
    if (m_navigation != nullptr) {
        m_navigation->RemoveAgent(*this);
    }
}

Vec2 NavMeshAgent::ObjectPosition() const {
    // The body's position wins over the transform, to match Follow, which moves the body when
    // there is one.
    if (const auto* body = GetComponent<Rigidbody2D>()) {
        return body->Position();
    }
    return GetTransform().Position().XY();
}

void NavMeshAgent::JoinCrowd() {
    LeaveCrowd();
    dtCrowd* crowd = m_navigation->Crowd();
    // Without a crowd the agent stays registered, and StartMesh joins it once there is one.
    if (crowd == nullptr) {
        return;
    }
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = m_radius;
    params.height = 1.0f;
    params.maxAcceleration = m_acceleration;
    params.maxSpeed = m_speed;
    // Both ranges grow with the agent: a radius of 0.4 looks 4.8 units around for neighbours and
    // 12 units along its path for shortcuts.
    params.collisionQueryRange = m_radius * 12.0f;
    params.pathOptimizationRange = m_radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    params.separationWeight = 2.0f;
    const Vec2 at = ObjectPosition();
    const float position[3] = {at.x, 0.0f, at.y};
    // addAgent gives -1 when the crowd is full, which leaves the agent outside. A new slot has no
    // target, so a remembered destination is requested again below.
    m_crowdIndex = crowd->addAgent(position, &params);
    m_lastPlaced = at;
    if (m_crowdIndex >= 0 && m_destination) {
        RequestTarget();
    }
}

void NavMeshAgent::CatchUp() {
    if (!IsOnNavMesh()) {
        JoinCrowd();
    } else if (m_destination && m_destinationOffMesh) {
        RequestTarget();
    }
}

void NavMeshAgent::LeaveCrowd() {
    if (m_crowdIndex >= 0 && m_navigation->Crowd() != nullptr) {
        m_navigation->Crowd()->removeAgent(m_crowdIndex);
    }
    // Forgotten even when the crowd is gone, since the old index could name another agent in the
    // next crowd.
    m_crowdIndex = -1;
}

// A slot alone is not enough: Detour accepts an agent with no polygon near it, but keeps it in the
// invalid state.
bool NavMeshAgent::IsOnNavMesh() const {
    return m_crowdIndex >= 0 &&
           m_navigation->Crowd()->getAgent(m_crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavMeshAgent::SetSpeed(float speed) {
    m_speed = speed;
    if (m_crowdIndex >= 0) {
        dtCrowd* crowd = m_navigation->Crowd();
        // A copy of the current parameters, so that only the speed changes.
        dtCrowdAgentParams params = crowd->getAgent(m_crowdIndex)->params;
        params.maxSpeed = speed;
        crowd->updateAgentParameters(m_crowdIndex, &params);
    }
}

void NavMeshAgent::SetDestination(Vec3 destination) {
    m_destination = destination.XY();
    if (m_crowdIndex >= 0) {
        RequestTarget();
    }
}

// Needs a crowd slot and a set destination; the callers see to both, as neither is checked here.
void NavMeshAgent::RequestTarget() {
    dtCrowd* crowd = m_navigation->Crowd();
    const float target[3] = {m_destination->x, 0.0f, m_destination->y};
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(target, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref,
                                              nearest);
    // Detour answers success with no polygon when nothing is near. Either way, a destination that is
    // not on the mesh yet (its tile may still be building) is asked for again when tiles are built.
    m_destinationOffMesh = ref == 0 || Vec2::Distance({nearest[0], nearest[2]}, *m_destination) > kOnMesh;
    if (ref != 0) {
        crowd->requestMoveTarget(m_crowdIndex, ref, nearest);
    }
}

Vec2 NavMeshAgent::DesiredVelocity() const {
    if (m_crowdIndex < 0) {
        return {};
    }
    const dtCrowdAgent* agent = m_navigation->Crowd()->getAgent(m_crowdIndex);
    return {agent->dvel[0], agent->dvel[2]};
}

Vec2 NavMeshAgent::Velocity() const {
    if (m_crowdIndex < 0) {
        return {};
    }
    const dtCrowdAgent* agent = m_navigation->Crowd()->getAgent(m_crowdIndex);
    return {agent->vel[0], agent->vel[2]};
}

void NavMeshAgent::SetVelocity(Vec3 velocity) {
    if (m_crowdIndex < 0) {
        return;
    }
    dtCrowdAgent* agent = m_navigation->Crowd()->getEditableAgent(m_crowdIndex);
    agent->vel[0] = velocity.x;
    agent->vel[1] = 0.0f;
    agent->vel[2] = velocity.y;
}

void NavMeshAgent::Follow() {
    if (m_crowdIndex < 0) {
        return;
    }
    const dtCrowdAgent* agent = m_navigation->Crowd()->getAgent(m_crowdIndex);
    Vec2 next{agent->npos[0], agent->npos[2]};
    if (m_destination && m_stoppingDistance > 0.0f &&
        Vec2::Distance(next, *m_destination) <= m_stoppingDistance) {
        // Only the crowd's target is reset. m_destination stays, so a later JoinCrowd asks for it
        // again.
        m_navigation->Crowd()->resetMoveTarget(m_crowdIndex);
    }
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->MovePosition(next);
    } else {
        GetTransform().SetPosition(next);
    }
    // Lets MoveBodies tell the crowd's own move from a push by other code.
    m_lastPlaced = next;
}

} // namespace engine
