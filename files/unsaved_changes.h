// The question about unsaved changes that New and closing ask.
#pragma once

#include <pm/pm.h>

// With unsaved changes, asks the prompt (caption "Quorvell", Yes/No/Cancel) and
// saves on Yes. TRUE when the caller may go on: nothing was unsaved, No, or Yes
// with a save that reached the disk (or an empty register, which Save refuses
// and which has nothing to lose). FALSE on Cancel, or when the save failed or
// its name was not given: the entries must stay.
BOOL AskAboutUnsavedChanges(PCSZ prompt);
