// SPDX-License-Identifier: GPL-3.0-or-later
#include "TypeLibrary.h"

#include <iterator>

namespace tansy::com {

namespace {

// Parameter flags: Result marks the out parameter that automation callers receive as the member's
// return value, and InOut marks a reference parameter that is both read and written.
constexpr std::uint16_t In = PARAMFLAG_FIN;
constexpr std::uint16_t InOut = PARAMFLAG_FIN | PARAMFLAG_FOUT;
constexpr std::uint16_t Result = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
// By-reference forms, used for the BSTR* and VARIANT* parameters of _Class1.
constexpr VARTYPE TextRef = VT_BSTR | VT_BYREF;
constexpr VARTYPE ValueRef = VT_VARIANT | VT_BYREF;

// Each table lists one member's parameters in declaration order with name, type and flags; a
// result parameter comes last, as in _Class1's member declarations.
constexpr TLIB_PARAM readInfo[] = {{u"EXEPath", VT_BSTR, In},
                                   {u"result", VT_ARRAY | VT_UI1 | VT_BYREF, Result}};
constexpr TLIB_PARAM writeInfo[] = {{u"EXEPath", VT_BSTR, In}, {u"WriteData", VT_VARIANT, In}};
constexpr TLIB_PARAM textResult[] = {{u"result", TextRef, Result}};
constexpr TLIB_PARAM putStartInfo[] = {{u"NewValue", VT_BSTR, In}};
// put_file takes a BSTR*, so its new value is a by-reference text, unlike the by-value text in
// putStartInfo.
constexpr TLIB_PARAM putFile[] = {{u"NewValue", TextRef, InOut}};
constexpr TLIB_PARAM getValue[] = {
    {u"strSection", TextRef, InOut}, {u"strKey", TextRef, InOut}, {u"result", ValueRef, Result}};
constexpr TLIB_PARAM writeValue[] = {
    {u"strSection", TextRef, InOut}, {u"strKey", TextRef, InOut}, {u"vntValue", ValueRef, InOut}};
// Shared by GetSection and GetSectionKeys, which have the same signature.
constexpr TLIB_PARAM getSection[] = {{u"strSection", TextRef, InOut}, {u"result", ValueRef, Result}};

// After IUnknown (slots 0 to 2) and IDispatch (3 to 6), in vtable order.
constexpr TLIB_MEMBER members[] = {
    {u"ReadInfo", DISPID_Class1_ReadInfo, INVOKE_FUNC, 7, 2, readInfo},
    {u"WriteInfo", DISPID_Class1_WriteInfo, INVOKE_FUNC, 8, 2, writeInfo},
    {u"StartInfo", DISPID_Class1_StartInfo, INVOKE_PROPERTYGET, 9, 1, textResult},
    {u"StartInfo", DISPID_Class1_StartInfo, INVOKE_PROPERTYPUT, 10, 1, putStartInfo},
    {u"file", DISPID_Class1_file, INVOKE_PROPERTYGET, 11, 1, textResult},
    {u"file", DISPID_Class1_file, INVOKE_PROPERTYPUT, 12, 1, putFile},
    {u"GetValue", DISPID_Class1_GetValue, INVOKE_FUNC, 13, 3, getValue},
    {u"WriteValue", DISPID_Class1_WriteValue, INVOKE_FUNC, 14, 3, writeValue},
    {u"GetSection", DISPID_Class1_GetSection, INVOKE_FUNC, 15, 2, getSection},
    {u"GetSectionKeys", DISPID_Class1_GetSectionKeys, INVOKE_FUNC, 16, 2, getSection},
};

// The member and interface counts come from std::size, so adding a row to members or interfaces
// updates them; the get and put rows of a property share a name and a dispatch id.
constexpr TLIB_INTERFACE interfaces[] = {
    {u"_Class1", &IID__Class1, &IID_IDispatch,
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
         TYPEFLAG_FDISPATCHABLE,
     std::uint16_t(std::size(members)), members},
};

// Class1 is creatable and its default interface is _Class1.
constexpr TLIB_COCLASS coclasses[] = {{u"Class1", &CLSID_Class1, TYPEFLAG_FCANCREATE, &interfaces[0]}};

// Version 1.0 with 64-bit layout; stdole is named as the imported library.
constexpr TLIB_LIBRARY library = {
    u"Tansylib",
    u"Library for Mallowkin",
    &LIBID_Tansylib,
    1,
    0,
    0x409,     // English (United States)
    SYS_WIN64, // 64-bit pointers and layouts
    &LIBID_stdole,
    std::uint16_t(std::size(interfaces)),
    interfaces,
    std::uint16_t(std::size(coclasses)),
    coclasses,
};

} // namespace

// The table is static constant data, so the reference stays valid while the library is loaded and
// needs no freeing.
const TLIB_LIBRARY& typeLibrary() {
    return library;
}
const TLIB_INTERFACE& class1Interface() {
    return interfaces[0];
}

} // namespace tansy::com

// The pointer refers to static data and owns nothing; clients get the same table that typeLibrary
// returns.
const TLIB_LIBRARY* DllGetTypeLibrary() {
    return &tansy::com::typeLibrary();
}
