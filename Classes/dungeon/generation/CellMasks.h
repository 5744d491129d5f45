#pragma once

#include <vector>

// Four-neighbour masks of a solid-cell grid ([y][x]): bit 1 up, 2 right, 4 down, 8 left; 16 for an open cell.
using CellGrid = std::vector<std::vector<int>>;

int getNeighbourMask(const CellGrid& grid, int columns, int rows, int x, int y);
int getCellMask(const CellGrid& grid, int columns, int rows, int x, int y);
// Writes the masks of the cells firstX..lastX, firstY..lastY, clipped to the grid.
void fillMaskRegion(const CellGrid& grid, int columns, int rows, int firstX, int firstY, int lastX, int lastY, CellGrid& mask);
void fillMaskGrid(const CellGrid& grid, int columns, int rows, CellGrid& mask);
