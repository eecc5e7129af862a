#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named layers (at most 16, one Box2D category bit each) and which pairs collide. Layer 0 is
// "Default". Every pair collides unless the table says otherwise; the matrix is symmetric.
class LayerTable {
public:
    static constexpr int kMaxLayers = 16;

    LayerTable();

    // Reads {"layers": [names...], "ignore": [[a, b], ...]}; throws DataError naming the file.
    void Load(const std::string& file, const std::string& text);

    int Count() const { return static_cast<int>(m_names.size()); }
    std::optional<int> Find(std::string_view name) const;
    const std::string& Name(int layer) const { return m_names.at(static_cast<size_t>(layer)); }
    bool Collides(int a, int b) const { return (m_masks[static_cast<size_t>(a)] >> b) & 1u; }
    void SetCollides(int a, int b, bool collides);
    // Bit mask of the layers that collide with this one.
    uint16_t Mask(int layer) const { return m_masks[static_cast<size_t>(layer)]; }
    // Bit mask of the named layers; an unknown name is a programming error (asserted, then ignored).
    uint16_t MaskOf(std::initializer_list<std::string_view> names) const;

    int Add(std::string name);

private:
    std::vector<std::string> m_names;
    std::array<uint16_t, kMaxLayers> m_masks{};
};

} // namespace engine
