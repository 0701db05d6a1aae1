#pragma once

class DataGrid;
class DataSet;

// What becomes of a field that no column of the grid shows.
enum class KolonsuzAlan {
    Gizli,   // hidden
    Kalir,   // keeps its visibility
};

// While a dataset goes to a workbook or a printout, its fields show as the grid's columns
// do: a field whose column is visible is visible, one whose column is hidden is hidden,
// one without a column as `kolonsuz` says. Afterwards, also after a failure, every field
// is visible again.
class GridGibiGorunur {
public:
    GridGibiGorunur(DataSet &data, const DataGrid &grid, KolonsuzAlan kolonsuz);
    ~GridGibiGorunur();
    GridGibiGorunur(const GridGibiGorunur &) = delete;
    GridGibiGorunur &operator=(const GridGibiGorunur &) = delete;

private:
    DataSet &m_data;
};
