/*
 * Sorts shape bounds into a uniform grid by counting sort, giving one flat index list with a start
 * offset per cell. A layout must be set or copied before Build, and Build must run after the last
 * Add, because lookups read the tables it makes.
 */
#include "engine/physics/ShotGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A cell holds a few shots' worth of space: small enough that most cells of an arena hold no wall,
// large enough that a shot's step covers one or two cells.
constexpr float kMinCellSize = 1.0f;
constexpr float kMaxCellsPerSide = 128.0f;
} // namespace

void ShotGrid::SetLayout(Vec2 lo, Vec2 hi) {
    m_lo = lo;
    m_hi = {std::max(hi.x, lo.x), std::max(hi.y, lo.y)};
    const float extent = std::max(m_hi.x - m_lo.x, m_hi.y - m_lo.y);
    // Cells grow with the longer side to bound the table: a 300 by 100 area gets cells of 300 /
    // 128 = 2.34, so 128 columns and 43 rows.
    const float cell = std::max(kMinCellSize, extent / kMaxCellsPerSide);
    m_inverseCell = 1.0f / cell;
    m_columns = std::max(1, static_cast<int>(std::ceil((m_hi.x - m_lo.x) * m_inverseCell)));
    m_rows = std::max(1, static_cast<int>(std::ceil((m_hi.y - m_lo.y) * m_inverseCell)));
}

// Takes the cells only, not the entries; the tables still fit the old layout until the next Build.
void ShotGrid::CopyLayout(const ShotGrid& other) {
    m_lo = other.m_lo;
    m_hi = other.m_hi;
    m_inverseCell = other.m_inverseCell;
    m_columns = other.m_columns;
    m_rows = other.m_rows;
}

void ShotGrid::Clear() {
    m_entries.clear();
}

void ShotGrid::Build() {
    const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0u);
    m_cellFilters.assign(cells, CellFilter{});
    // Old stamps may stay, since m_query keeps counting across builds and ForEachNear clears them
    // when it wraps to 0.
    if (m_stamps.size() < m_entries.size()) {
        m_stamps.resize(m_entries.size(), 0u);
    }
    if (m_entries.empty()) {
        m_cellItems.clear();
        return;
    }
    m_boundsLo = m_entries.front().lo;
    m_boundsHi = m_entries.front().hi;
    // Count per cell, turn the counts into start offsets, then fill each cell from its end.
    for (const Entry& entry : m_entries) {
        m_boundsLo = {std::min(m_boundsLo.x, entry.lo.x), std::min(m_boundsLo.y, entry.lo.y)};
        m_boundsHi = {std::max(m_boundsHi.x, entry.hi.x), std::max(m_boundsHi.y, entry.hi.y)};
        for (int y = CellY(entry.lo.y); y <= CellY(entry.hi.y); ++y) {
            for (int x = CellX(entry.lo.x); x <= CellX(entry.hi.x); ++x) {
                const auto cell = static_cast<size_t>(y * m_columns + x);
                // Counting one slot late lets the running sum leave each cell's start in its own
                // slot: counts 2, 0, 3 become 0, 2, 2, 5.
                ++m_cellStart[cell + 1];
                m_cellFilters[cell].categories |= entry.category;
                m_cellFilters[cell].masks |= entry.mask;
            }
        }
    }
    for (size_t cell = 0; cell < cells; ++cell) {
        m_cellStart[cell + 1] += m_cellStart[cell];
    }
    m_cellItems.resize(m_cellStart[cells]);
    // Write cursors, copied so that m_cellStart survives the fill.
    m_fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        for (int y = CellY(entry.lo.y); y <= CellY(entry.hi.y); ++y) {
            for (int x = CellX(entry.lo.x); x <= CellX(entry.hi.x); ++x) {
                m_cellItems[m_fill[static_cast<size_t>(y * m_columns + x)]++] = static_cast<uint32_t>(index);
            }
        }
    }
}

} // namespace engine
