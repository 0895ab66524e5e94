/*
 * Converts between a grid cell and its number, each function undoing the other.
 */
#include "StringGridCells.h"

int ColRowToIndex(const TGridShape& Grid, int Col, int Row) {
    return (Row - Grid.FixedRows) * (Grid.ColCount - Grid.FixedCols) + (Col - Grid.FixedCols) + 1;
}

void IndexToColRow(const TGridShape& Grid, int Index, int& Col, int& Row) {
    const int columns = Grid.ColCount - Grid.FixedCols;
    if (columns <= 0) {
        Col = -1;
        Row = -1;
        return;
    }
    // With 4 columns, one fixed column and one fixed row, number 4 is row 3 / 3 + 1 = 2, column 3
    // % 3 + 1 = 1.
    Row = (Index - 1) / columns + Grid.FixedRows;
    Col = (Index - 1) % columns + Grid.FixedCols;
}
