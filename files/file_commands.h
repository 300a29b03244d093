// The file commands on the document.
#pragma once

// Save as: asks for a name in the file dialog and saves the register under it.
// A cancelled dialog changes nothing.
void SaveAs();
