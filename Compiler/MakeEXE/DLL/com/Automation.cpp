// SPDX-License-Identifier: GPL-3.0-or-later
// The automation helpers: texts, values, arrays and the per-thread error object.

#include "ComText.h"
#include "ServerModule.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A BSTR is preceded by its length in bytes (4 bytes) and followed by a NUL character.
constexpr std::size_t BstrPrefix = sizeof(std::uint32_t);
constexpr UINT MaxBstrChars = (0xFFFFFFFFu - BstrPrefix - sizeof(OLECHAR)) / sizeof(OLECHAR);

std::uint32_t* bstrHeader(BSTR b) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(b) - BstrPrefix);
}

// Each array keeps its element type just before it, as the FADF_HAVEVARTYPE form does.
constexpr std::size_t ArrayPrefix = 16;
VARTYPE* arrayVartype(SAFEARRAY* psa) {
    return reinterpret_cast<VARTYPE*>(reinterpret_cast<char*>(psa) - sizeof(std::uint32_t));
}

ULONG elementSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(void*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

std::uint16_t featuresOf(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR:
        return FADF_BSTR;
    case VT_UNKNOWN:
        return FADF_UNKNOWN;
    case VT_DISPATCH:
        return FADF_DISPATCH;
    case VT_VARIANT:
        return FADF_VARIANT;
    default:
        return 0;
    }
}

// --- the error object -------------------------------------------------------------------------

class ErrorObject final : public IErrorInfo, public tansy::com::ServerObject {
public:
    ErrorObject(const IID& iid, std::u16string source, std::u16string description, DWORD helpContext)
        : iid_(iid), source_(std::move(source)), description_(std::move(description)),
          helpContext_(helpContext) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
            *ppv = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }

    HRESULT GetGUID(GUID* out) override {
        if (!out)
            return E_POINTER;
        *out = iid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* out) override { return copy(source_, out); }
    HRESULT GetDescription(BSTR* out) override { return copy(description_, out); }
    HRESULT GetHelpFile(BSTR* out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr; // no help file
        return S_OK;
    }
    HRESULT GetHelpContext(DWORD* out) override {
        if (!out)
            return E_POINTER;
        *out = helpContext_;
        return S_OK;
    }

private:
    static HRESULT copy(const std::u16string& text, BSTR* out) {
        if (!out)
            return E_POINTER;
        *out = SysAllocStringLen(text.data(), UINT(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    IID iid_;
    std::u16string source_, description_;
    DWORD helpContext_;
};

// The thread's current error object; released when the thread ends.
struct ErrorSlot {
    IErrorInfo* current = nullptr;
    ~ErrorSlot() {
        if (current)
            current->Release();
    }
};
thread_local ErrorSlot errorSlot;

} // namespace

namespace tansy::com {

void setErrorInfo(const IID& iid, const std::string& source, const std::string& description,
                  DWORD helpContext) noexcept {
    ErrorObject* error = nullptr;
    try {
        error = new ErrorObject(iid, utf8ToUtf16(source), utf8ToUtf16(description), helpContext);
    } catch (...) {
        // Without memory for the error object the slot is cleared, so no stale error remains.
    }
    SetErrorInfo(0, error);
    if (error)
        error->Release();
}

} // namespace tansy::com

// --- texts ----------------------------------------------------------------------------------------

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    if (ui > MaxBstrChars)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(BstrPrefix + (std::size_t(ui) + 1) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const std::uint32_t bytes = ui * std::uint32_t(sizeof(OLECHAR));
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<OLECHAR*>(block + BstrPrefix);
    if (strIn)
        std::memcpy(chars, strIn, std::size_t(ui) * sizeof(OLECHAR));
    else
        std::memset(chars, 0, std::size_t(ui) * sizeof(OLECHAR));
    chars[ui] = 0;
    return chars;
}

BSTR SysAllocString(LPCOLESTR psz) {
    if (!psz)
        return nullptr;
    std::size_t n = 0;
    while (psz[n])
        ++n;
    if (n > MaxBstrChars)
        return nullptr;
    return SysAllocStringLen(psz, UINT(n));
}

void SysFreeString(BSTR b) {
    if (b)
        std::free(bstrHeader(b));
}

UINT SysStringByteLen(BSTR b) {
    return b ? *bstrHeader(b) : 0;
}

UINT SysStringLen(BSTR b) {
    return SysStringByteLen(b) / sizeof(OLECHAR);
}

// --- values ---------------------------------------------------------------------------------------

void VariantInit(VARIANTARG* v) {
    if (!v)
        return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v)
        return E_INVALIDARG;
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            if (const HRESULT hr = SafeArrayDestroy(v->parray); FAILED(hr))
                return hr;
        } else {
            switch (v->vt) {
            case VT_BSTR:
                SysFreeString(v->bstrVal);
                break;
            case VT_UNKNOWN:
                if (v->punkVal)
                    v->punkVal->Release();
                break;
            case VT_DISPATCH:
                if (v->pdispVal)
                    v->pdispVal->Release();
                break;
            case VT_DECIMAL: // a plain value, though it has no array element size here
                break;
            default:
                if ((v->vt & VT_TYPEMASK) != v->vt || (!elementSize(v->vt) && v->vt > VT_NULL))
                    return DISP_E_BADVARTYPE;
            }
        }
    }
    VariantInit(v);
    v->llVal = 0;
    return S_OK;
}

// --- arrays ---------------------------------------------------------------------------------------

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
    const ULONG size = elementSize(vt);
    if (!size)
        return nullptr;
    // The last index, lLbound + cElements - 1, must be a LONG.
    if (cElements > 0 && std::int64_t(lLbound) + cElements - 1 > INT32_MAX)
        return nullptr;
    auto* block = static_cast<char*>(std::calloc(1, ArrayPrefix + sizeof(SAFEARRAY)));
    if (!block)
        return nullptr;
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + ArrayPrefix);
    if (cElements > 0) {
        psa->pvData = std::calloc(cElements, size);
        if (!psa->pvData) {
            std::free(block);
            return nullptr;
        }
    }
    psa->cDims = 1;
    psa->fFeatures = std::uint16_t(FADF_HAVEVARTYPE | featuresOf(vt));
    psa->cbElements = size;
    psa->rgsabound[0] = {cElements, lLbound};
    *arrayVartype(psa) = vt;
    return psa;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
    if (!psa || !pvt)
        return E_INVALIDARG;
    if (!(psa->fFeatures & FADF_HAVEVARTYPE))
        return E_INVALIDARG;
    *pvt = *arrayVartype(psa);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
    return psa ? psa->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
    if (!psa || !plLbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound; // bounds are stored last dimension first
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - nDim];
    *plUbound = LONG(std::int64_t(b.lLbound) + b.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (!psa || !ppvData)
        return E_INVALIDARG;
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // Only arrays made by SafeArrayCreateVector come this way: one dimension, own data block.
    const ULONG count = psa->rgsabound[0].cElements;
    if (psa->pvData) {
        if (psa->fFeatures & FADF_BSTR) {
            for (ULONG i = 0; i < count; ++i)
                SysFreeString(static_cast<BSTR*>(psa->pvData)[i]);
        } else if (psa->fFeatures & FADF_VARIANT) {
            for (ULONG i = 0; i < count; ++i)
                VariantClear(static_cast<VARIANT*>(psa->pvData) + i);
        } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            for (ULONG i = 0; i < count; ++i)
                if (IUnknown* p = static_cast<IUnknown**>(psa->pvData)[i])
                    p->Release();
        }
        std::free(psa->pvData);
    }
    std::free(reinterpret_cast<char*>(psa) - ArrayPrefix);
    return S_OK;
}

// --- error objects --------------------------------------------------------------------------------

HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
    if (perrinfo)
        perrinfo->AddRef();
    IErrorInfo* old = errorSlot.current;
    errorSlot.current = perrinfo;
    if (old)
        old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = errorSlot.current;
    errorSlot.current = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}
