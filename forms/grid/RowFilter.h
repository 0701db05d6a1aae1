#pragma once

#include "grid/GridFilter.h"

#include <memory>

class DataSet;

// A grid filter made ready for a dataset's rows: each condition bound to its field's
// column, its values converted once to the field's kind and its texts folded once. Texts
// compare as the dataset's own filter compares them (Turkish case folding, % and _ in
// LIKE). A condition on a field the dataset does not have takes no part.
class RowFilter {
public:
    RowFilter(const GridFilter &filter, const DataSet &dataSet);
    ~RowFilter();

    // Nothing to test: every row passes.
    bool passesAll() const;
    // `row` is a visible row of the dataset.
    bool matches(int row) const;

    struct Node;

private:
    const DataSet &m_dataSet;
    std::unique_ptr<Node> m_root;
};
