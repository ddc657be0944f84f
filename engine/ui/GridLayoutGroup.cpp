/*
 * Arranges children in equal cells: cellCounts() derives columns and rows from the constraint, the
 * start axis and the current size, and both preferredSize() and layoutChildren() build on it, so
 * measuring and placing agree. Placement aligns the whole block inside the padding, then maps each
 * child index to a cell, mirrored according to the start corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

SR_REGISTER(GridLayoutGroup, LayoutGroup, "GridLayoutGroup") { GridLayoutGroup::describe(t); }

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& t) {
    t.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::settings(Settings& s) const {
    LayoutGroup::settings(s);
    s.add({cellSize.x, cellSize.y, spacing.x, spacing.y, float(startCorner), float(startAxis), float(constraint),
           float(constraintCount)});
}

namespace {
int fitting(float space, float cell, float gap) {
    // Avoids dividing by zero or a negative step when the gap cancels the cell.
    if (cell + gap <= 0) return 1;
    // The last cell needs no gap after it, hence the extra gap: 320 of space with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The small tolerance keeps rounding from losing a cell that
    // just fits.
    return std::max(1, int(std::floor((space + gap + 0.001f) / (cell + gap))));
}
int ceilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::cellCounts(int n, int& columns, int& rows) const {
    Vec2 size = transform().size();
    int count = std::max(1, constraintCount);
    int cx, cy;
    if (constraint == Constraint::FixedColumnCount) {
        cx = count;
        cy = ceilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        cy = count;
        cx = ceilDiv(n, count);
    } else {
        cx = fitting(size.x - padding.horizontal(), cellSize.x, spacing.x);
        cy = fitting(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    // Keeps the upper bounds of the clamps below at 1 or more, as std::clamp requires.
    n = std::max(n, 1);
    if (startAxis == Axis::Horizontal) {
        columns = std::clamp(cx, 1, n);
        rows = std::clamp(cy, 1, ceilDiv(n, columns));
        // Rows follow from the columns so that every child gets a cell, even past the rectangle's
        // height: 7 children in 3 columns take 3 rows although only 2 may fit.
        if (constraint != Constraint::FixedRowCount) rows = ceilDiv(n, columns);
    } else {
        rows = std::clamp(cy, 1, n);
        columns = std::clamp(cx, 1, ceilDiv(n, rows));
        if (constraint != Constraint::FixedColumnCount) columns = ceilDiv(n, rows);
    }
}

float GridLayoutGroup::preferredSize(int axis) const {
    int n = int(layout::childCount(transform()));
    // cellCounts() treats zero children as one, so without this an empty grid would ask for room
    // for a cell.
    if (n == 0) return axis == 0 ? float(padding.horizontal()) : float(padding.vertical());
    int cols, rows;
    cellCounts(n, cols, rows);
    if (axis == 0) return padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
    return padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayoutGroup::layoutChildren() {
    layout::children(transform(), kids_);
    auto& kids = kids_;
    int n = int(kids.size());
    if (n == 0) return;
    int cols, rows;
    cellCounts(n, cols, rows);
    Vec2 size = transform().size();
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    // The leftover space is shared out by the alignment; it turns negative when the block is
    // larger than the padded area, which shifts the start back.
    float startX = padding.left + (size.x - padding.horizontal() - blockW) * alignmentOnAxis(0);
    float startY = padding.top + (size.y - padding.vertical() - blockH) * alignmentOnAxis(1);
    int corner = int(startCorner);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % cols;
            py = i / cols;
        } else {
            px = i / rows;
            py = i % rows;
        }
        // Odd corner values are the right-hand ones and values from 2 up the lower ones, so each
        // flips one axis: with 3 columns, column 0 becomes 2 for UpperRight.
        if (corner % 2 == 1) px = cols - 1 - px;
        if (corner / 2 == 1) py = rows - 1 - py;
        placeChild(*kids[i], {startX + px * (cellSize.x + spacing.x), startY + py * (cellSize.y + spacing.y)}, cellSize);
    }
}

}  // namespace engine
