// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a client of libTansylib.so needs: the fixed identifiers, the dual interface _Class1 and
// the ProgID. The library is loaded with dlopen (see ComClient.h); nothing here needs linking.

#include "ComTypes.h"

// Library Tansylib 1.0, "Library for Mallowkin".
inline constexpr GUID LIBID_Tansylib = {
    0x92C0FF8A, 0x3CC2, 0x42FF, {0xB4, 0x60, 0xD6, 0x16, 0x85, 0x3F, 0x62, 0x58}};
// Class Class1, ProgID "Tansylib.Class1".
inline constexpr CLSID CLSID_Class1 = {
    0x4E7144F6, 0xEE46, 0x45BA, {0xB8, 0xF2, 0x5B, 0x2D, 0x0A, 0x28, 0x0D, 0x7F}};
// Its default interface _Class1 (dual, hidden, not extensible).
inline constexpr IID IID__Class1 = {
    0x52FB1FA4, 0x5311, 0x4481, {0x8A, 0x57, 0xEC, 0xC8, 0x29, 0x04, 0x5D, 0x30}};

inline constexpr char Tansylib_ProgID[] = "Tansylib.Class1";

// Dispatch ids of _Class1's members; a property's read and write share one id.
enum Class1DispId : DISPID {
    DISPID_Class1_ReadInfo = 1,
    DISPID_Class1_WriteInfo = 2,
    DISPID_Class1_StartInfo = 3,
    DISPID_Class1_file = 4,
    DISPID_Class1_GetValue = 5,
    DISPID_Class1_WriteValue = 6,
    DISPID_Class1_GetSection = 7,
    DISPID_Class1_GetSectionKeys = 8,
};

// The payload container and the profile access as one automation object. Every member returns a
// status code; its result, when it has one, is the last parameter. Texts are UTF-16 here and
// UTF-8 in the files. A failing member sets the thread's error object (GetErrorInfo) with the
// error's description; errors raised by the class carry MAKE_HRESULT(1, FACILITY_CONTROL, number).
struct _Class1 : IDispatch {
    // Every byte after the last StartInfo marker, as bytes with lower bound 1 (none: no elements).
    virtual HRESULT ReadInfo(BSTR EXEPath, SAFEARRAY** result) = 0;
    // Appends the record form of the value to an existing file.
    virtual HRESULT WriteInfo(BSTR EXEPath, VARIANT WriteData) = 0;
    virtual HRESULT get_StartInfo(BSTR* result) = 0;
    virtual HRESULT put_StartInfo(BSTR value) = 0;
    virtual HRESULT get_file(BSTR* result) = 0;
    virtual HRESULT put_file(BSTR* value) = 0;
    // The key's value as a text (VT_BSTR); empty when the file, section or key is missing.
    virtual HRESULT GetValue(BSTR* strSection, BSTR* strKey, VARIANT* result) = 0;
    virtual HRESULT WriteValue(BSTR* strSection, BSTR* strKey, VARIANT* vntValue) = 0;
    // Arrays of texts (VT_ARRAY | VT_BSTR) with lower bound 0.
    virtual HRESULT GetSection(BSTR* strSection, VARIANT* result) = 0;
    virtual HRESULT GetSectionKeys(BSTR* strSection, VARIANT* result) = 0;
};
