#pragma once

namespace report {
class Report;
}

// The report hosts' built-in design, which a missing design and the list template
// "Sablon.FR3" start from: an A4 portrait list over "frDB" with a title, the conditions in
// the page header, an empty column header, the rows, a footer, one group with its header
// and footer, and a page footer with the page number and the user. Replaces what the
// report held.
void VarsayilanTasarimiKur(report::Report &fr);
