// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Between the automation types of the interface and the class's own values. Texts are UTF-16 in
// BSTRs and UTF-8 in the class.

#include "ComTypes.h"
#include "GeneralValue.h"

#include <string>

namespace tansy::com {

// A null BSTR is the empty text, as automation has it.
std::string textOf(BSTR text);
// A new BSTR; throws std::bad_alloc when none can be made.
BSTR newBstr(const std::string& text);

// The class's value for an automation value, following VT_BYREF. Types the class has no value for
// (dates, currency, objects, errors, arrays other than of bytes and texts) raise "Type mismatch".
GeneralValue valueOf(const VARIANT& v);
// As valueOf, for where the value is taken as text (a profile value, a text argument): dates,
// currency and decimals, which the class has no value for, become their text form.
GeneralValue textualValueOf(const VARIANT& v);
// The text forms: a date as month/day/year and 12-hour time (either alone when the other is
// zero), currency and decimals without trailing zeros. Out-of-range dates raise "Overflow".
std::string dateText(DATE date);
std::string currencyText(std::int64_t tenThousandths);
std::string decimalText(const DECIMAL& d);

// Fills `out` (taken as empty) with the value; arrays of texts get lower bound 0.
void toVariant(const GeneralValue& value, VARIANT* out);
// A byte array with the given lower bound.
SAFEARRAY* newByteArray(const Bytes& bytes, LONG lowerBound);

} // namespace tansy::com
