#pragma once

class DataGrid;
class TCvnReportDesigner;

// A report grid's columns to and from the definition's grid design (GridDesignText.h).
//
// Keys of a column's section, in writing order: Index, ID, Caption, FieldName, Visible,
// Width, GroupIndex, SortOrder, SortIndex, AlternateCaption (the header hint: a lookup
// column's source), Tag, DefaultValue1, DefaultValue2, Properties (the editor's stored
// class name), Properties.KeyFieldNames, Properties.ListFieldNames,
// Properties.DisplayFormat, Properties.Kind, Properties.Alignment, and the summary pairs
// of the definition's summary items for the column (Summary.FooterKind and
// Summary.FooterFormat, Summary.GroupFooterKind and ..Format, Summary.GroupKind and
// Summary.GroupFormat).

// Applies the design section by section, each column found by its field name or made; its
// summary items rebuilt. A section that fails stops the reading with "Grid tasarım
// okunurken hata oluştu." and the section's name; the sections before it stay applied.
void LoadGridDesign(DataGrid *AView, TCvnReportDesigner *ADesigner);
// Writes the grid's columns as the definition's grid design; a grid without columns
// leaves the design as it was.
void SaveGridDesign(DataGrid *AView, TCvnReportDesigner *ADesigner);
