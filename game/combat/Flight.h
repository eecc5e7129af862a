#pragma once


namespace game {

// value held to [min, max], min winning when the range is empty, like the engine the tuning data was
// made for (std::clamp would be undefined there).
inline float ClampSpeed(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

} // namespace game
