// What a cell of the container's details view says: the member of the record
// that a FIELDINFO names, as text in code page 437. The Qt half draws these
// texts; anything else that shows a register (the command-line program) takes
// the same ones. Needs no display.
#pragma once

#include <pm/container.h>

#include <string>

namespace pm::container {

// Appends the cell's text to out: CFA_STRING (an owner-drawn column too) the
// zero-terminated text the member points at, CFA_DATE the CDATE as
// month/day/year with the numbers as stored ("3/15/26"), CFA_ULONG the number.
// Nothing for other kinds, a null text, and a member that lies outside the
// record.
void append_cell_text(std::string& out, const MINIRECORDCORE* record, const FIELDINFO& field);

// The same text on its own.
std::string cell_text(const MINIRECORDCORE* record, const FIELDINFO& field);

} // namespace pm::container
