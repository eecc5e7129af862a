#pragma once

#include "engine/core/SlotTable.h"

namespace engine {

class Routine;

// Names a timed routine. Stopping a routine that already ended, or whose slot has been reused since,
// does nothing.
using RoutineHandle = Handle<Routine>;

} // namespace engine
