#pragma once

// The mark of a control that shows and edits data of a dataset: the data grid and the
// data-aware edits (dbctrls/). The dialog base's rights walk and its Enter key find such
// controls through it. Header only, so that any control library can carry it.
class DataAware {
public:
    virtual ~DataAware() = default;

    // True for the data grid: without the add right it stays enabled and only stops
    // editing (setGridEditing), and Enter stays with it instead of moving on.
    virtual bool isDataGrid() const { return false; }
    virtual void setGridEditing(bool on) { (void)on; }
};
