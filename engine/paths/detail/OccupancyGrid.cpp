#include "engine/paths/detail/OccupancyGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"
#include "engine/world/detail/SceneGraph.h"

namespace zv {

namespace {

constexpr int TILE_CELLS = OccupancyGrid::TILE_SIZE * OccupancyGrid::TILE_SIZE;

// Narrows [low, high] (in cells, any real values) to the whole cells of
// [first, last] it may hold, one cell wider on each side so that rounding
// never loses a cell: the exact test decides. False when none is left.
bool clampCells(double low, double high, int first, int last, int& from, int& to) {
    // Also false for a value that is not a number.
    if (!(low <= high) || low > last || high < first) return false;
    from = low <= first ? first : std::max(first, static_cast<int>(std::floor(low)) - 1);
    to = high >= last ? last : std::min(last, static_cast<int>(std::ceil(high)) + 1);
    return true;
}

} // namespace

OccupancyGrid::OccupancyGrid(const Box& init_mover_box) : mover_box(init_mover_box) {
}

OccupancyGrid::Occupants OccupancyGrid::at(int x, int y, std::uint64_t world_version) {
    const Tile& tile = tileAt(x / TILE_SIZE, y / TILE_SIZE, world_version);
    const int index = (y % TILE_SIZE) * TILE_SIZE + x % TILE_SIZE;
    return Occupants{tile.p_first[index], tile.more[index]};
}

void OccupancyGrid::around(int x, int y, std::uint64_t world_version, Occupants (&out)[3][3]) {
    const int local_x = x % TILE_SIZE;
    const int local_y = y % TILE_SIZE;
    if (local_x == 0 || local_y == 0 || local_x == TILE_SIZE - 1 || local_y == TILE_SIZE - 1) {
        // Across tiles: cell by cell.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                out[dy + 1][dx + 1] =
                    x + dx < 0 || y + dy < 0 ? Occupants() : at(x + dx, y + dy, world_version);
        return;
    }
    const Tile& tile = tileAt(x / TILE_SIZE, y / TILE_SIZE, world_version);
    for (int dy = -1; dy <= 1; dy++) {
        const int row = (local_y + dy) * TILE_SIZE + local_x;
        for (int dx = -1; dx <= 1; dx++)
            out[dy + 1][dx + 1] = Occupants{tile.p_first[row + dx], tile.more[row + dx]};
    }
}

const OccupancyGrid::Tile& OccupancyGrid::tileAt(int tile_x, int tile_y,
                                                 std::uint64_t world_version) {
    if (tile_x >= directory_columns || tile_y >= directory_rows) {
        // Grows to take the tile in, keeping the tiles where they are.
        const int columns = std::max(directory_columns, tile_x + 1);
        const int rows = std::max(directory_rows, tile_y + 1);
        std::vector<Tile*> larger(static_cast<std::size_t>(columns) * rows, nullptr);
        for (int y = 0; y < directory_rows; y++)
            std::copy_n(directory.begin() + y * directory_columns, directory_columns,
                        larger.begin() + y * columns);
        directory.swap(larger);
        directory_columns = columns;
        directory_rows = rows;
    }
    Tile*& p_tile = directory[static_cast<std::size_t>(tile_y) * directory_columns + tile_x];
    if (!p_tile) {
        tiles.push_back(std::make_unique<Tile>());
        p_tile = tiles.back().get();
    }
    if (p_tile->version != world_version) {
        build(*p_tile, tile_x, tile_y);
        p_tile->version = world_version;
    }
    return *p_tile;
}

void OccupancyGrid::build(Tile& tile, int tile_x, int tile_y) const {
    std::fill(tile.p_first, tile.p_first + TILE_CELLS, nullptr);
    std::fill(tile.more, tile.more + TILE_CELLS, false);
    // Every box the mover has on a cell of the tile lies in this region, so
    // every object it touches there touches the region.
    const Vector corner = mover_box.getCorner();
    const Box region(Vector(static_cast<float>(tile_x * TILE_SIZE) + corner.getX() - 1,
                            static_cast<float>(tile_y * TILE_SIZE) + corner.getY() - 1),
                     TILE_SIZE + 1 + std::max(mover_box.getHorizontal(), 0.0f),
                     TILE_SIZE + 1 + std::max(mover_box.getVertical(), 0.0f));
    // In the world's order, so that the first marked on a cell is the first
    // a collision query there would list.
    const ObjectList solids =
        WorldManager::getInstance().getSceneGraph().solidObjectsTouching(nullptr, region);
    for (const Object* p_o : solids)
        if (p_o->getSolidness() == HARD) mark(tile, tile_x, tile_y, p_o);
}

void OccupancyGrid::mark(Tile& tile, int tile_x, int tile_y, const Object* p_o) const {
    const Box world_box = getWorldBox(p_o);
    const Vector corner = mover_box.getCorner();
    const Vector other = world_box.getCorner();
    // Two ranges meet only if each starts no later than the other ends.
    const auto reach = [](float mover_start, float mover_extent, float other_start,
                          float other_extent) {
        return std::make_pair(
            static_cast<double>(other_start) - mover_start - std::max(mover_extent, 0.0f),
            static_cast<double>(other_start) - mover_start + std::max(other_extent, 0.0f));
    };
    const auto [x_low, x_high] =
        reach(corner.getX(), mover_box.getHorizontal(), other.getX(), world_box.getHorizontal());
    const auto [y_low, y_high] =
        reach(corner.getY(), mover_box.getVertical(), other.getY(), world_box.getVertical());
    int x0, x1, y0, y1;
    const int first_x = tile_x * TILE_SIZE;
    const int first_y = tile_y * TILE_SIZE;
    if (!clampCells(x_low, x_high, first_x, first_x + TILE_SIZE - 1, x0, x1) ||
        !clampCells(y_low, y_high, first_y, first_y + TILE_SIZE - 1, y0, y1))
        return;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            // Placed as a collision query places it, for the same answer.
            Box placed = mover_box;
            placed.setCorner(corner + Vector(static_cast<float>(x), static_cast<float>(y)));
            if (!boxesIntersect(placed, world_box)) continue;
            const int index = (y - first_y) * TILE_SIZE + (x - first_x);
            if (tile.p_first[index])
                tile.more[index] = true;
            else
                tile.p_first[index] = p_o;
        }
    }
}

} // namespace zv
