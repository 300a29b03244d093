// The program's embedded files (the resource script, the header of ids and the
// images the script names), generated into quorvell_resources at build time.
#pragma once

#include "platform/resources/resource_set.h"

#include <cstddef>

// Every embedded file; the array ends with a null entry after count files.
// The library registers them with the layer's resource loader when the program
// starts (embed.cmake), so the layer never calls this.
extern "C" const EmbeddedFile* pm_embedded_files(std::size_t* count);
