// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeneralValue.h"

#include "platform/VbError.h"

#include <cstdio>
#include <cstring>

namespace tansy {

namespace {

using platform::VbError;

std::string doubleText(double d) {
    // Up to 15 significant digits, no trailing zeros, as the usual text form of a double shows it.
    if (d == 0)
        return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15G", d);
    std::string s(buffer);
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    return mantissa + exponent;
}

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void putLength(Bytes& out, std::size_t n) {
    if (n < LongTextMark) {
        put16(out, std::uint16_t(n));
    } else {
        if (n > 0xFFFFFFFFu)
            throw VbError::standard(platform::vberr::Overflow, "Tansylib");
        put16(out, LongTextMark);
        put32(out, std::uint32_t(n));
    }
}
void putText(Bytes& out, const std::string& text) {
    putLength(out, text.size());
    // Inserted as bytes, not chars: a range of the vector's own element type is one block
    // copy, where the char range is converted element by element (a third of a module's
    // compile time for 1 MiB pictures).
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    out.insert(out.end(), bytes, bytes + text.size());
}

} // namespace

std::string toText(const GeneralValue& value) {
    struct Visitor {
        std::string operator()(const Empty&) const { return {}; }
        std::string operator()(const Null&) const {
            throw VbError::standard(platform::vberr::InvalidUseOfNull, "Tansylib");
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int16_t v) const { return std::to_string(v); }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return doubleText(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const Texts&) const {
            throw VbError::standard(platform::vberr::TypeMismatch, "Tansylib");
        }
        std::string operator()(const Bytes&) const {
            throw VbError::standard(platform::vberr::TypeMismatch, "Tansylib");
        }
    };
    return std::visit(Visitor{}, value);
}

Bytes serialise(const GeneralValue& value) {
    Bytes out;
    struct Visitor {
        Bytes& out;
        void operator()(const Empty&) const { put16(out, typecode::Empty); }
        void operator()(const Null&) const { put16(out, typecode::Null); }
        void operator()(const std::string& s) const {
            put16(out, typecode::Text);
            putText(out, s);
        }
        void operator()(std::int16_t v) const {
            put16(out, typecode::Integer);
            put16(out, std::uint16_t(v));
        }
        void operator()(std::int32_t v) const {
            put16(out, typecode::Long);
            put32(out, std::uint32_t(v));
        }
        void operator()(double v) const {
            put16(out, typecode::Double);
            std::uint64_t bits;
            static_assert(sizeof bits == sizeof v);
            std::memcpy(&bits, &v, sizeof v);
            put32(out, std::uint32_t(bits));
            put32(out, std::uint32_t(bits >> 32));
        }
        void operator()(bool v) const {
            put16(out, typecode::Boolean);
            put16(out, v ? 0xFFFF : 0);
        }
        // Arrays: type, dimension count 1, element count and lower bound, then the elements.
        void operator()(const Texts& texts) const {
            put16(out, typecode::TextArray);
            put16(out, 1);
            put32(out, std::uint32_t(texts.size()));
            put32(out, 0);
            for (const auto& t : texts)
                putText(out, t);
        }
        void operator()(const Bytes& bytes) const {
            put16(out, typecode::ByteArray);
            put16(out, 1);
            put32(out, std::uint32_t(bytes.size()));
            put32(out, 1);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    };
    std::visit(Visitor{out}, value);
    return out;
}

std::string readTextRecord(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    auto need = [&](std::size_t n) {
        if (pos > size || size - pos < n)
            throw VbError::standard(62, "Tansylib");
    };
    auto get16 = [&] {
        need(2);
        std::uint16_t v = std::uint16_t(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return v;
    };
    if (get16() != typecode::Text)
        throw VbError::standard(platform::vberr::TypeMismatch, "Tansylib");
    std::size_t length = get16();
    if (length == LongTextMark) {
        need(4);
        length = std::size_t(data[pos]) | std::size_t(data[pos + 1]) << 8 | std::size_t(data[pos + 2]) << 16 |
                 std::size_t(data[pos + 3]) << 24;
        pos += 4;
    }
    need(length);
    std::string text(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
    return text;
}

} // namespace tansy
