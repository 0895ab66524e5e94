#pragma once

// The cells of a string grid numbered from 1 in row order over the cells that are not fixed.
struct TGridShape {
    int ColCount = 0;
    int RowCount = 0;
    int FixedCols = 0;
    int FixedRows = 0;
};

int ColRowToIndex(const TGridShape& Grid, int Col, int Row);
// Col and Row of a cell number; both -1 when every column is fixed (there is no cell).
void IndexToColRow(const TGridShape& Grid, int Index, int& Col, int& Row);
