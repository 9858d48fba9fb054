// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversions.h"

#include "platform/VbError.h"

#include <cmath>
#include <limits>

namespace mallowkin {

namespace {

// The number a text holds; blanks around it are allowed, nothing else.
double number(const QString& text) {
    // Blanks around the number are dropped first, so " 12 " reads as 12.
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || trimmed.isEmpty() || !std::isfinite(value)) {
        // Hexadecimal and octal forms ("&H1F", "&O17") are numbers too.
        if (trimmed.size() > 2 && trimmed[0] == QLatin1Char('&')) {
            const QChar kind = trimmed[1].toUpper();
            // Any letter after "&" other than H or O gives base 0, which goes straight to the
            // mismatch. "&H1F" reads as 31 and "&O17" as 15, while "&H" alone is too short and
            // fails.
            const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
            if (base) {
                const qlonglong v = trimmed.mid(2).toLongLong(&ok, base);
                if (ok)
                    return static_cast<double>(v);
            }
        }
        throw platform::VbError::standard(platform::vberr::TypeMismatch);
    }
    return value;
}

} // namespace

bool CBool(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Anything that is not a word goes through number, so " 0 " and "&H0" are False, "2" is True,
    // and the empty text raises 13.
    return number(trimmed) != 0.0;
}

float CSng(const QString& text) {
    const double value = number(text);
    // The range test is made in double before narrowing, so "1e39" raises 6 instead of becoming
    // infinity.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw platform::VbError::standard(platform::vberr::Overflow);
    return static_cast<float>(value);
}

std::int32_t CLng(const QString& text) {
    // The range is checked after rounding. "2147483647.4" rounds to 2147483647 and passes, while
    // "2147483647.5" rounds to 2147483648 and overflows; "2.5" gives 2 and "3.5" gives 4.
    const double rounded = std::nearbyint(number(text)); // ties to even under the default mode
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        throw platform::VbError::standard(platform::vberr::Overflow);
    return static_cast<std::int32_t>(rounded);
}

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace mallowkin
