#pragma once
// Lays children out in cells of a fixed size, row by row (or column by
// column), starting from a chosen corner.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    SR_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float preferredSize(int axis) const override;
    void layoutChildren() override;
    // Columns and rows used for n children at the current size.
    void cellCounts(int n, int& columns, int& rows) const;
    static void describe(TypeBuilder<GridLayoutGroup>& t);

protected:
    void settings(Settings& out) const override;
};

}  // namespace engine
