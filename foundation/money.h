// Money: CURRENCY and its conversions, CTQCurrencyEx, the reports' running value and money text.
#pragma once

#include "foundation/currency.h"
#include "foundation/currency_ex.h"
#include "foundation/money_text.h"
#include "foundation/report_money.h"
