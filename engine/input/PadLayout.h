#pragma once

namespace engine {

// The printed layout of a pad, which decides how its buttons are named to the player. SDL's
// game-controller buttons are positions on an Xbox-style pad (the input source keeps Nintendo pads
// positional too), so the same button is "A" on an Xbox pad, the cross on a PlayStation pad and "B"
// on a Nintendo pad. Stored bindings keep SDL's names whatever the layout. Headers that only name it
// need not see SDL; PadLayoutOfPad.h tells a pad's layout.
enum class PadLayout { Xbox, PlayStation, Nintendo };

// Of three texts for the layouts (anything with Empty()), the one for this layout: its own, or the
// Xbox one when its own is empty.
template <class Text>
const Text& ForLayout(PadLayout layout, const Text& xbox, const Text& playStation, const Text& nintendo) {
    const Text& own = layout == PadLayout::PlayStation ? playStation
                      : layout == PadLayout::Nintendo  ? nintendo
                                                       : xbox;
    return own.Empty() ? xbox : own;
}

} // namespace engine
