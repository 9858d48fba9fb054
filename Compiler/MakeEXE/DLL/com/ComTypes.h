// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The binary conventions of an in-process COM-style server on x86-64 Linux: status codes, GUIDs,
// automation texts (BSTR), values (VARIANT), arrays (SAFEARRAY), dispatch arguments and the
// standard interfaces. Layouts follow the published x64 COM layouts field for field, so a server
// and a client built by different compilers agree on every byte. Interfaces are C++ classes with
// only pure virtual members and no destructor: their vtable is then exactly the table of
// function pointers in declaration order, each taking the object as its first argument.

#include <cstddef>
#include <cstdint>

#define TANSY_COM_EXPORT extern "C" __attribute__((visibility("default")))

using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;
using MEMBERID = DISPID;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DATE = double;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// Points at the characters of a length-prefixed, NUL-terminated UTF-16 text made by SysAllocString*.
using BSTR = OLECHAR*;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// --- status codes -------------------------------------------------------------------------------

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}
constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code) {
    return static_cast<HRESULT>((severity << 31) | (facility << 16) | (code & 0xFFFF));
}
constexpr unsigned HRESULT_FACILITY(HRESULT hr) {
    return (static_cast<std::uint32_t>(hr) >> 16) & 0x1FFF;
}
constexpr unsigned HRESULT_CODE(HRESULT hr) {
    return static_cast<std::uint32_t>(hr) & 0xFFFF;
}

inline constexpr unsigned FACILITY_ITF = 4;
inline constexpr unsigned FACILITY_WIN32 = 7;
// Automation reports a run-time error number n of a component as MAKE_HRESULT(1, FACILITY_CONTROL, n).
inline constexpr unsigned FACILITY_CONTROL = 0xA;

#define TANSY_HR(value) static_cast<HRESULT>(static_cast<std::uint32_t>(value))
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = TANSY_HR(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = TANSY_HR(0x80004002);
inline constexpr HRESULT E_POINTER = TANSY_HR(0x80004003);
inline constexpr HRESULT E_ABORT = TANSY_HR(0x80004004);
inline constexpr HRESULT E_FAIL = TANSY_HR(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = TANSY_HR(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = TANSY_HR(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = TANSY_HR(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = TANSY_HR(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = TANSY_HR(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = TANSY_HR(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = TANSY_HR(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = TANSY_HR(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = TANSY_HR(0x800401F9);
inline constexpr HRESULT SELFREG_E_TYPELIB = TANSY_HR(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = TANSY_HR(0x80040201);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = TANSY_HR(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = TANSY_HR(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = TANSY_HR(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = TANSY_HR(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = TANSY_HR(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = TANSY_HR(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = TANSY_HR(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = TANSY_HR(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = TANSY_HR(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = TANSY_HR(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = TANSY_HR(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = TANSY_HR(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = TANSY_HR(0x8002000F);
#undef TANSY_HR

// --- values -------------------------------------------------------------------------------------

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_SAFEARRAY = 27,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct CY {
    std::int64_t int64; // the amount times 10,000
};

// A 96-bit integer scaled by a power of ten. In a VARIANT it takes the whole value: `wReserved`
// is where `vt` stands, scale and sign share `wReserved1`, `Hi32` the next two words, `Lo64`
// the data.
struct DECIMAL {
    WORD wReserved;
    std::uint8_t scale; // 0 to 28 decimal places
    std::uint8_t sign;  // 0x80 for a negative number
    ULONG Hi32;
    std::uint64_t Lo64;
};

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

// A record value: the data and the object that describes it.
struct BRECORD {
    void* pvRecord;
    void* pRecInfo;
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        std::int64_t llVal;
        std::int32_t lVal;
        std::uint8_t bVal;
        std::int16_t iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        std::uint8_t* pbVal;
        std::int16_t* piVal;
        std::int32_t* plVal;
        std::int64_t* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        char cVal;
        std::uint16_t uiVal;
        std::uint32_t ulVal;
        std::uint64_t ullVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        BRECORD brecVal;
    };
};
using VARIANTARG = VARIANT;

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

enum : std::uint16_t {
    FADF_AUTO = 0x0001,
    FADF_STATIC = 0x0002,
    FADF_EMBEDDED = 0x0004,
    FADF_FIXEDSIZE = 0x0010,
    FADF_RECORD = 0x0020,
    FADF_HAVEIID = 0x0040,
    FADF_HAVEVARTYPE = 0x0080,
    FADF_BSTR = 0x0100,
    FADF_UNKNOWN = 0x0200,
    FADF_DISPATCH = 0x0400,
    FADF_VARIANT = 0x0800,
};

struct SAFEARRAY {
    std::uint16_t cDims;
    std::uint16_t fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

// --- dispatch -----------------------------------------------------------------------------------

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

struct DISPPARAMS {
    VARIANTARG* rgvarg; // arguments in reverse order: the last argument first; named ones first of all
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// --- interfaces ---------------------------------------------------------------------------------

struct ITypeInfo; // not offered: the type library is published as a description table instead

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;
};

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};

struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* pGUID) = 0;
    virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
    virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
    virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;
};

inline constexpr IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
// The standard OLE automation type library (stdole2), the one library every automation library imports.
inline constexpr GUID LIBID_stdole = {0x00020430, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// --- type library description -------------------------------------------------------------------
// A type library as constant data: what a client needs to call every member through the vtable
// or by dispatch (names, ids, slots, parameter types and directions).

enum INVOKEKIND : std::uint32_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

enum : std::uint16_t {
    PARAMFLAG_FIN = 0x1,
    PARAMFLAG_FOUT = 0x2,
    PARAMFLAG_FRETVAL = 0x8,
};

enum : std::uint16_t {
    TYPEFLAG_FAPPOBJECT = 0x1,
    TYPEFLAG_FCANCREATE = 0x2,
    TYPEFLAG_FHIDDEN = 0x10,
    TYPEFLAG_FDUAL = 0x40,
    TYPEFLAG_FNONEXTENSIBLE = 0x80,
    TYPEFLAG_FOLEAUTOMATION = 0x100,
    TYPEFLAG_FDISPATCHABLE = 0x1000,
};

enum SYSKIND : std::uint32_t { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

struct TLIB_PARAM {
    LPCOLESTR name;
    VARTYPE vt;          // VT_BYREF marks an argument passed by reference
    std::uint16_t flags; // PARAMFLAG_*
};

struct TLIB_MEMBER {
    LPCOLESTR name;
    MEMBERID memid;
    INVOKEKIND invkind;
    std::uint16_t vtableSlot; // index in the vtable, counting IUnknown's three members from 0
    std::uint16_t cParams;    // including the result parameter (PARAMFLAG_FRETVAL)
    const TLIB_PARAM* params;
};

struct TLIB_INTERFACE {
    LPCOLESTR name;
    const IID* iid;
    const IID* base;
    std::uint16_t typeFlags; // TYPEFLAG_*
    std::uint16_t cMembers;
    const TLIB_MEMBER* members;
};

struct TLIB_COCLASS {
    LPCOLESTR name;
    const CLSID* clsid;
    std::uint16_t typeFlags;
    const TLIB_INTERFACE* defaultInterface;
};

struct TLIB_LIBRARY {
    LPCOLESTR name;
    LPCOLESTR helpString;
    const GUID* libid;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    LCID lcid;
    SYSKIND syskind;
    const GUID* importedLibrary; // the one library it imports
    std::uint16_t cInterfaces;
    const TLIB_INTERFACE* interfaces;
    std::uint16_t cCoclasses;
    const TLIB_COCLASS* coclasses;
};

// --- automation helpers, exported by the server (look them up with dlsym when loading it) -------

TANSY_COM_EXPORT BSTR SysAllocString(LPCOLESTR psz);
TANSY_COM_EXPORT BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
TANSY_COM_EXPORT void SysFreeString(BSTR bstrString);
TANSY_COM_EXPORT UINT SysStringLen(BSTR pbstr);
TANSY_COM_EXPORT UINT SysStringByteLen(BSTR bstr);
TANSY_COM_EXPORT void VariantInit(VARIANTARG* pvarg);
TANSY_COM_EXPORT HRESULT VariantClear(VARIANTARG* pvarg);
TANSY_COM_EXPORT SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
TANSY_COM_EXPORT HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
TANSY_COM_EXPORT UINT SafeArrayGetDim(SAFEARRAY* psa);
TANSY_COM_EXPORT HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
TANSY_COM_EXPORT HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
TANSY_COM_EXPORT HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
TANSY_COM_EXPORT HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
TANSY_COM_EXPORT HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// The calling thread's error object: SetErrorInfo replaces it (taking a reference), GetErrorInfo
// hands it over and clears it (S_FALSE and null when there is none).
TANSY_COM_EXPORT HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
TANSY_COM_EXPORT HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);

// The standard exports of an in-process server.
TANSY_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
TANSY_COM_EXPORT HRESULT DllCanUnloadNow();
TANSY_COM_EXPORT HRESULT DllRegisterServer();
TANSY_COM_EXPORT HRESULT DllUnregisterServer();
// The server's type library, carried as constant data.
TANSY_COM_EXPORT const TLIB_LIBRARY* DllGetTypeLibrary();

static_assert(sizeof(GUID) == 16);
static_assert(sizeof(OLECHAR) == 2);
static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, llVal) == 8);
static_assert(sizeof(SAFEARRAYBOUND) == 8);
static_assert(sizeof(SAFEARRAY) == 32 && offsetof(SAFEARRAY, pvData) == 16 &&
              offsetof(SAFEARRAY, rgsabound) == 24);
static_assert(sizeof(DISPPARAMS) == 24);
static_assert(sizeof(EXCEPINFO) == 64 && offsetof(EXCEPINFO, scode) == 56);
static_assert(sizeof(CY) == 8 && sizeof(DATE) == 8);
static_assert(sizeof(DECIMAL) == 16);
