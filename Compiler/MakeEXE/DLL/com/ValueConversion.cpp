// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueConversion.h"

#include "ComText.h"
#include "platform/VbError.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace tansy::com {

namespace {

// Every unsupported type or array shape ends here, raising the standard type mismatch error with
// source Tansylib.
[[noreturn]] void typeMismatch() {
    throw platform::VbError::standard(platform::vberr::TypeMismatch, "Tansylib");
}

// An integer as the smallest of the class's number types that holds it exactly.
GeneralValue integer(std::int64_t n) {
    // Example: 300 becomes int16, 70000 becomes int32, and 5000000000 becomes a double.
    if (n >= INT16_MIN && n <= INT16_MAX)
        return std::int16_t(n);
    if (n >= INT32_MIN && n <= INT32_MAX)
        return std::int32_t(n);
    return double(n);
}

// The elements of a one-dimensional array of `vt`, accessed for the time of the copy.
template <class T, class F> void forEachElement(SAFEARRAY* psa, VARTYPE vt, F&& f) {
    VARTYPE actual = VT_EMPTY;
    // An array that is null, not one-dimensional or of a different element type is a mismatch, so
    // a byte array is never read as texts.
    if (!psa || psa->cDims != 1 || FAILED(SafeArrayGetVartype(psa, &actual)) || actual != vt)
        typeMismatch();
    void* data = nullptr;
    // Elements are read through the data pointer between access and unaccess; the count comes from
    // the only dimension, so an empty array calls f zero times.
    SafeArrayAccessData(psa, &data);
    for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i)
        f(static_cast<const T*>(data)[i]);
    SafeArrayUnaccessData(psa);
}

// An unsigned integer's digits with `scale` of them after the point, trailing zeros dropped.
std::string scaledDigits(unsigned __int128 magnitude, unsigned scale, bool negative) {
    std::string digits;
    // Digits are built from the least significant one upward; the do-while makes a zero magnitude
    // still give "0".
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // Zero padding keeps at least one digit before the point: 5 with scale 4 becomes 00005, which
    // gives 0.0005.
    if (digits.size() <= scale)
        digits.insert(digits.begin(), scale + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - scale),
                fraction = digits.substr(digits.size() - scale);
    // Example: 50000 with scale 4 splits into 5 and 0000; the fraction is emptied, so the text is
    // 5 with no point.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string text = whole;
    if (!fraction.empty())
        text += "." + fraction;
    // A value that prints as 0 gets no minus sign.
    return negative && text != "0" ? "-" + text : text;
}

} // namespace

std::string dateText(DATE date) {
    // Days since 30 December 1899; the fraction's size is the time of day, also before that day.
    constexpr double First = -657434.0, Last = 2958465.99999; // 1 January 100 to 31 December 9999
    // Because the test is negated, NaN also fails it and raises Overflow.
    if (!(date >= First && date <= Last))
        throw platform::VbError::standard(platform::vberr::Overflow, "Tansylib");
    double dayPart = std::trunc(date);
    // Seconds come from the fraction's magnitude, so -1.25 is day -1 at 21600 seconds, printed as
    // 12/29/1899 6:00:00 AM.
    auto seconds = std::int64_t(std::llround(std::fabs(date - dayPart) * 86400.0));
    // Rounding can reach a full day: 0.9999999 rounds to 86400 seconds, which carries into the
    // next day away from zero, so the text is 12/31/1899 with no time.
    if (seconds >= 86400) {
        seconds = 0;
        dayPart += date < 0 ? -1 : 1;
    }
    using namespace std::chrono;
    const year_month_day ymd{sys_days{1899y / December / 30} + days{std::int64_t(dayPart)}};
    char text[64];
    std::string result;
    // Day 0 gets no date part, so 0.5 prints only 12:00:00 PM.
    if (dayPart != 0) {
        std::snprintf(text, sizeof text, "%u/%u/%d", unsigned(ymd.month()), unsigned(ymd.day()),
                      int(ymd.year()));
        result = text;
    }
    // A whole day number has no time part, so 1.0 prints 12/31/1899 alone.
    if (seconds != 0 || dayPart == 0) {
        const auto hour = int(seconds / 3600);
        // Hours 0 and 12 both print as 12, so midnight is 12:00:00 AM.
        std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12,
                      int(seconds / 60 % 60), int(seconds % 60), hour < 12 ? "AM" : "PM");
        result += (result.empty() ? "" : " ") + std::string(text);
    }
    return result;
}

std::string currencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // Negating in 128 bits keeps INT64_MIN representable; for example, 12345 ten-thousandths gives
    // 1.2345 and -5 gives -0.0005.
    const auto wide = static_cast<__int128>(tenThousandths);
    return scaledDigits(static_cast<unsigned __int128>(negative ? -wide : wide), 4, negative);
}

std::string decimalText(const DECIMAL& d) {
    // A DECIMAL scale above 28 is outside the type's defined range and raises Overflow.
    if (d.scale > 28)
        throw platform::VbError::standard(platform::vberr::Overflow, "Tansylib");
    // The 96-bit magnitude is Hi32 above Lo64, and bit 0x80 of sign gives the sign.
    const unsigned __int128 magnitude = (static_cast<unsigned __int128>(d.Hi32) << 64) | d.Lo64;
    return scaledDigits(magnitude, d.scale, d.sign & 0x80);
}

std::string textOf(BSTR text) {
    if (!text)
        return {};
    // The length comes from SysStringLen, so embedded zero characters are kept; a null BSTR reads
    // as the empty text.
    return utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

BSTR newBstr(const std::string& text) {
    const std::u16string wide = utf8ToUtf16(text);
    BSTR b = SysAllocStringLen(wide.data(), UINT(wide.size()));
    // A failed allocation throws bad_alloc, so callers never receive a null BSTR.
    if (!b)
        throw std::bad_alloc();
    return b;
}

GeneralValue valueOf(const VARIANT& v) {
    // The by-reference flag is stripped to find the type; every case then reads either the
    // pointed-to value or the inline one.
    const bool byRef = v.vt & VT_BYREF;
    const VARTYPE vt = VARTYPE(v.vt & ~VT_BYREF);
    if (byRef && !v.byref)
        typeMismatch();
    if (vt & VT_ARRAY) {
        // A by-reference array holds a pointer to the SAFEARRAY pointer, hence the extra
        // dereference.
        SAFEARRAY* psa = byRef ? *v.pparray : v.parray;
        // Only byte and text arrays are accepted, and each element is copied out, so the result
        // owns nothing of the array.
        if ((vt & VT_TYPEMASK) == VT_UI1) {
            Bytes bytes;
            forEachElement<std::uint8_t>(psa, VT_UI1, [&](std::uint8_t b) { bytes.push_back(b); });
            return bytes;
        }
        if ((vt & VT_TYPEMASK) == VT_BSTR) {
            Texts texts;
            forEachElement<BSTR>(psa, VT_BSTR, [&](BSTR b) { texts.push_back(textOf(b)); });
            return texts;
        }
        typeMismatch();
    }
    switch (vt) {
    case VT_EMPTY:
        return Empty{};
    case VT_NULL:
        return Null{};
    case VT_BSTR:
        return textOf(byRef ? *v.pbstrVal : v.bstrVal);
    case VT_I2:
        return byRef ? *v.piVal : v.iVal;
    case VT_I4:
        return byRef ? *v.plVal : v.lVal;
    case VT_R8:
        return byRef ? *v.pdblVal : v.dblVal;
    case VT_R4:
        return double(byRef ? *v.pfltVal : v.fltVal);
    case VT_BOOL:
        // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
        return (byRef ? *v.pboolVal : v.boolVal) != VARIANT_FALSE;
    case VT_UI1:
        // Unsigned and signed bytes both fit in int16 and become that type.
        return std::int16_t(byRef ? *v.pbVal : v.bVal);
    case VT_I1:
        return std::int16_t(byRef ? *static_cast<const signed char*>(v.byref)
                                  : static_cast<signed char>(v.cVal));
    case VT_UI2:
        // Wider and unsigned integers go through integer, so 65535 given as VT_UI2 becomes int32.
        return integer(byRef ? *static_cast<const std::uint16_t*>(v.byref) : v.uiVal);
    case VT_INT:
        return integer(byRef ? *static_cast<const std::int32_t*>(v.byref) : v.intVal);
    case VT_UI4:
    case VT_UINT:
        return integer(byRef ? *static_cast<const std::uint32_t*>(v.byref) : v.ulVal);
    case VT_I8:
        return integer(byRef ? *v.pllVal : v.llVal);
    case VT_VARIANT:
        // Only a reference to a value may say "variant"; one level is followed.
        if (!byRef || (v.pvarVal->vt & ~VT_BYREF) == VT_VARIANT)
            typeMismatch();
        return valueOf(*v.pvarVal);
    default:
        typeMismatch();
    }
}

// Like valueOf, except that dates, currency and decimals become their text forms instead of a type
// mismatch; every other type goes to valueOf.
GeneralValue textualValueOf(const VARIANT& v) {
    const bool byRef = v.vt & VT_BYREF;
    if (byRef && !v.byref)
        typeMismatch();
    switch (VARTYPE(v.vt & ~VT_BYREF)) {
    case VT_DATE:
        return dateText(byRef ? *v.pdate : v.date);
    case VT_CY:
        return currencyText(byRef ? v.pcyVal->int64 : v.cyVal.int64);
    case VT_DECIMAL: {
        if (byRef)
            return decimalText(*static_cast<const DECIMAL*>(v.byref));
        // By value the decimal lies over the whole VARIANT.
        DECIMAL d{};
        static_assert(sizeof d <= sizeof v);
        std::memcpy(&d, &v, sizeof d);
        return decimalText(d);
    }
    case VT_VARIANT:
        // A reference to a variant that holds one of those three types is unwrapped first, so it
        // also becomes text; other cases leave the checks to valueOf.
        if (byRef && v.pvarVal && (v.pvarVal->vt & ~VT_BYREF) != VT_VARIANT)
            return textualValueOf(*v.pvarVal);
        return valueOf(v);
    default:
        return valueOf(v);
    }
}

// VariantInit runs first, and each case sets vt only after its payload is built, so a throwing
// newBstr or allocation leaves out as VT_EMPTY with nothing to free.
void toVariant(const GeneralValue& value, VARIANT* out) {
    struct Visitor {
        VARIANT* out;
        void operator()(const Empty&) const { out->vt = VT_EMPTY; }
        void operator()(const Null&) const { out->vt = VT_NULL; }
        void operator()(const std::string& s) const {
            out->bstrVal = newBstr(s);
            out->vt = VT_BSTR;
        }
        void operator()(std::int16_t n) const {
            out->iVal = n;
            out->vt = VT_I2;
        }
        void operator()(std::int32_t n) const {
            out->lVal = n;
            out->vt = VT_I4;
        }
        void operator()(double d) const {
            out->dblVal = d;
            out->vt = VT_R8;
        }
        void operator()(bool b) const {
            out->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
            out->vt = VT_BOOL;
        }
        void operator()(const Texts& texts) const {
            // A list whose count is beyond LONG's range raises Overflow before anything is
            // allocated.
            if (texts.size() > std::numeric_limits<LONG>::max())
                throw platform::VbError::standard(platform::vberr::Overflow, "Tansylib");
            SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, ULONG(texts.size()));
            if (!psa)
                throw std::bad_alloc();
            // The new vector's slots start out null, so after a failed newBstr SafeArrayDestroy
            // frees the texts already placed along with the array.
            auto* items = static_cast<BSTR*>(psa->pvData);
            try {
                for (std::size_t i = 0; i < texts.size(); ++i)
                    items[i] = newBstr(texts[i]);
            } catch (...) {
                SafeArrayDestroy(psa);
                throw;
            }
            out->parray = psa;
            out->vt = VT_ARRAY | VT_BSTR;
        }
        void operator()(const Bytes& bytes) const {
            // Byte arrays made here have lower bound 0.
            out->parray = newByteArray(bytes, 0);
            out->vt = VT_ARRAY | VT_UI1;
        }
    };
    VariantInit(out);
    std::visit(Visitor{out}, value);
}

// The caller chooses the lower bound; an empty list gives an array with zero elements, and nothing
// is copied.
SAFEARRAY* newByteArray(const Bytes& bytes, LONG lowerBound) {
    if (bytes.size() > std::numeric_limits<LONG>::max())
        throw platform::VbError::standard(platform::vberr::Overflow, "Tansylib");
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, lowerBound, ULONG(bytes.size()));
    if (!psa)
        throw std::bad_alloc();
    if (!bytes.empty())
        std::memcpy(psa->pvData, bytes.data(), bytes.size());
    return psa;
}

} // namespace tansy::com
