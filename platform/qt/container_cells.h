// What a cell and a column title of the container's details view show: the
// member of the record that a FIELDINFO names, as text, and the alignments of
// flData and flTitle.
#pragma once

#include <pm/container.h>

#include <QString>
#include <Qt>

#include <string>

namespace pm::qt {

// The text of the field's member of the record, in code page 437: CFA_STRING
// (an owner-drawn column too) the zero-terminated text the member points at,
// CFA_DATE the CDATE as month/day/year with the numbers as stored ("3/15/26"),
// CFA_ULONG the number. Empty for other kinds, a null text, and a member that
// lies outside the record.
std::string cell_text(const MINIRECORDCORE* record, const FIELDINFO& field);

// The title's text (its lines separated by '\n'), converted for display.
QString title_text(const FIELDINFO& field);

// Horizontal alignment of CFA_LEFT / CFA_RIGHT / CFA_CENTER (left by default),
// centred vertically.
Qt::Alignment field_alignment(ULONG cfa_flags);

} // namespace pm::qt
