#pragma once

#include "engine/PreparedReport.h"

#include <vector>

namespace report {

// The texts of prepared pages as the rows a table or a text file shows them in: one row
// for each band placed on a page (a band whose texts stand at different heights gives a
// row per height), in page order, each row's texts from left to right. Rows without a
// text are left out; frames, lines, shapes and pictures take no part.
struct PageRow {
    int page = 0;
    std::vector<const PageItem *> texts;
};

std::vector<PageRow> pageRows(const PreparedReport &report);

// The distinct left edges of the rows' texts, from left to right: the columns of a table.
// Edges closer than a report unit are one.
std::vector<double> columnEdges(const std::vector<PageRow> &rows);

// The column (0-based) of a left edge among the edges.
int columnOf(const std::vector<double> &edges, double left);

} // namespace report
