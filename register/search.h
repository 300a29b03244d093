// Text search in the check numbers and descriptions, and bringing the selected
// entry into view.
#pragma once

// Looks for ss in the entries' search texts (Description followed by CheckNum)
// as Local, Forward and Case say. A hit becomes the selected, cursored and
// current entry; a miss shows "Text not found.". ss is left as it was.
void find();

// Makes the selected entry current and scrolls it to the middle of the view;
// with nothing selected nothing scrolls.
void scroll();
