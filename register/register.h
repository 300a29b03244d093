// Everything of the register core, for the code that uses it.
#pragma once

#include "register/amount_text.h"
#include "register/balances.h"
#include "register/cnritem.h"
#include "register/date_order.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/money.h"
#include "register/new_entry.h"
#include "register/register_commands.h"
#include "register/search.h"
