// The ERROR_* code a file call returns for a failed system call.
#pragma once

#include <pm/types.h>

namespace pm::dos {

enum class Operation { Open, Read, Write, Other };

APIRET error_from_errno(int error, Operation operation);

} // namespace pm::dos
