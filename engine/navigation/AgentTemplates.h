#pragma once

namespace engine {

class AssetDatabase;

// The largest radius the loaded templates give a NavMeshAgent, in its own fields or in an outer
// template's override of them; 0 when no template holds one. A navigation mesh built before any agent
// exists (while a scene loads) is eroded by it, so that the agents a pool hands out later fit.
float LargestTemplateAgentRadius(const AssetDatabase& assets);

} // namespace engine
