// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Class1.h"
#include "ServerModule.h"
#include "Tansylib.h"

namespace tansy::com {

// Class1 as an automation object: _Class1 (dual) plus ISupportErrorInfo on one identity.
class Class1Object final : public _Class1, public ISupportErrorInfo, public ServerObject {
public:
    // Both _Class1 and ISupportErrorInfo derive from IUnknown, so this one override answers
    // through either interface pointer.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // AddRef and Release both pass to ServerObject's addRef and release, so the two interface
    // views share a single count.
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // These override _Class1 members, so their vtable slots come from _Class1's declaration order,
    // not from the order written here.
    HRESULT ReadInfo(BSTR EXEPath, SAFEARRAY** result) override;
    HRESULT WriteInfo(BSTR EXEPath, VARIANT WriteData) override;
    HRESULT get_StartInfo(BSTR* result) override;
    HRESULT put_StartInfo(BSTR value) override;
    HRESULT get_file(BSTR* result) override;
    HRESULT put_file(BSTR* value) override;
    HRESULT GetValue(BSTR* strSection, BSTR* strKey, VARIANT* result) override;
    HRESULT WriteValue(BSTR* strSection, BSTR* strKey, VARIANT* vntValue) override;
    HRESULT GetSection(BSTR* strSection, VARIANT* result) override;
    HRESULT GetSectionKeys(BSTR* strSection, VARIANT* result) override;

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    // Held by value, so it is built and destroyed together with this object.
    tansy::Class1 class_;
};

} // namespace tansy::com
