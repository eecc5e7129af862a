#pragma once

#include "engine/core/Vec.h"
#include "engine/physics/ColliderHandle.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class b2Fixture;

namespace engine {

// A uniform grid of the collider shapes that shots on the shot path can meet. Each shape is listed in
// every cell its bounds cover; cells are stored flat (one start offset per cell into one list), so a
// lookup is two array reads. Cell coordinates are clamped to the grid, so shapes and queries outside
// it land in the border cells and are still found.
//
// The grid of static colliders is built once and again only when a static collider changes; the grid
// of the other bodies' shapes is refilled every physics step over the same cells.
class ShotGrid {
public:
    // One shape of a collider (one child of an edge chain, one circle or polygon).
    struct Entry {
        const b2Fixture* fixture = nullptr;
        int32_t child = 0;
        ColliderHandle handle;
        uint16_t category = 0;
        uint16_t mask = 0;
        bool sensor = false;
        // The body's pose at the start of the step and its velocity through it (zero when static).
        Vec2 origin;
        float angle = 0.0f;
        Vec2 velocity;
        // Bounds of everywhere the shape is during the step.
        Vec2 lo;
        Vec2 hi;
    };

    // Lays the cells over the bounds (shapes outside still count, in the border cells).
    void SetLayout(Vec2 lo, Vec2 hi);
    void CopyLayout(const ShotGrid& other);
    void Clear();
    void Add(const Entry& entry) { m_entries.push_back(entry); }
    // Sorts the added entries into their cells; call after the last Add.
    void Build();

    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    Vec2 Lo() const { return m_lo; }
    Vec2 Hi() const { return m_hi; }

    // Whether an entry whose filter lets a shot of category and mask meet it may overlap the box from
    // lo to hi: a look at the cells' summaries only, so that a shot in open space needs no more.
    bool MayMeet(Vec2 lo, Vec2 hi, uint16_t category, uint16_t mask) const {
        if (m_entries.empty() || hi.x < m_boundsLo.x || hi.y < m_boundsLo.y || lo.x > m_boundsHi.x ||
            lo.y > m_boundsHi.y) {
            return false;
        }
        const int x0 = CellX(lo.x);
        const int x1 = CellX(hi.x);
        const int y0 = CellY(lo.y);
        const int y1 = CellY(hi.y);
        auto lets = [&](int x, int y) {
            const CellFilter& cell = m_cellFilters[static_cast<size_t>(y * m_columns + x)];
            return ((cell.categories & mask) != 0) & ((cell.masks & category) != 0);
        };
        if (x1 - x0 <= 1 && y1 - y0 <= 1) {
            // At most two cells a side (a shot's step nearly always): the corners' cells are all of
            // them, looked at without a branch to mispredict.
            return (lets(x0, y0) | lets(x1, y0) | lets(x0, y1) | lets(x1, y1)) != 0;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (lets(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Calls fn(entry) once for every entry whose bounds overlap the box from lo to hi.
    template <class Fn> void ForEachNear(Vec2 lo, Vec2 hi, Fn&& fn) const {
        if (m_entries.empty() || hi.x < m_boundsLo.x || hi.y < m_boundsLo.y || lo.x > m_boundsHi.x ||
            lo.y > m_boundsHi.y) {
            return;
        }
        const int x0 = CellX(lo.x);
        const int x1 = CellX(hi.x);
        const int y0 = CellY(lo.y);
        const int y1 = CellY(hi.y);
        const bool single = x0 == x1 && y0 == y1;
        if (!single && ++m_query == 0) {
            std::fill(m_stamps.begin(), m_stamps.end(), 0u);
            m_query = 1;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const size_t cell = static_cast<size_t>(y * m_columns + x);
                for (uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
                    const uint32_t index = m_cellItems[i];
                    if (!single) {
                        if (m_stamps[index] == m_query) {
                            continue;
                        }
                        m_stamps[index] = m_query;
                    }
                    const Entry& entry = m_entries[index];
                    if (entry.hi.x >= lo.x && entry.hi.y >= lo.y && entry.lo.x <= hi.x &&
                        entry.lo.y <= hi.y) {
                        fn(entry);
                    }
                }
            }
        }
    }

private:
    // What the entries listed in one cell let through: the union of their categories and of their masks.
    struct CellFilter {
        uint16_t categories = 0;
        uint16_t masks = 0;
    };

    int CellX(float x) const { return Clamp((x - m_lo.x) * m_inverseCell, m_columns); }
    int CellY(float y) const { return Clamp((y - m_lo.y) * m_inverseCell, m_rows); }
    // The cell holding a coordinate measured in cells, held to the grid: the floor of it, found without
    // a call, as everything below 1 (a NaN too) is cell 0.
    static int Clamp(float cell, int count) {
        if (!(cell >= 1.0f)) {
            return 0;
        }
        return cell < static_cast<float>(count) ? static_cast<int>(cell) : count - 1;
    }

    Vec2 m_lo;
    Vec2 m_hi;
    float m_inverseCell = 1.0f;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<Entry> m_entries;
    // Union of the entries' bounds: a query outside it needs no cell.
    Vec2 m_boundsLo;
    Vec2 m_boundsHi;
    std::vector<CellFilter> m_cellFilters;
    std::vector<uint32_t> m_cellStart;
    std::vector<uint32_t> m_cellItems;
    std::vector<uint32_t> m_fill;
    mutable std::vector<uint32_t> m_stamps;
    mutable uint32_t m_query = 0;
};

} // namespace engine
