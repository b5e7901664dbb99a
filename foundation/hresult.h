// Result codes of every operation that crosses a library or process boundary.
#pragma once

#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// The server process cannot be reached (not running, not registered, refused the connection).
constexpr HRESULT RPC_S_SERVER_UNAVAILABLE_HR = static_cast<HRESULT>(0x800706BAu);
// The server went away during a call; the next call connects again.
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);
// A money conversion or operation left the range of CURRENCY.
// A list longer than an interface's count, or one answer of a call, can carry
// (ERROR_ARITHMETIC_OVERFLOW).
constexpr HRESULT kListaGrande = static_cast<HRESULT>(0x80070216u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
// A division by zero in a money operation.
constexpr HRESULT DISP_E_DIVBYZERO = static_cast<HRESULT>(0x80020012u);

// Status of a business object's Exclui given record number 0: nothing to delete (not a failure).
constexpr HRESULT kExcluiSemPosicao = 267950;

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// The HRESULT under which a record-file error code (16012 ... 16217) leaves a business object.
constexpr HRESULT HResultDeCodigo(uint32_t codigo) {
    return static_cast<HRESULT>(0x80040000u | (codigo & 0xFFFFu));
}

// The record-file code carried by an HRESULT made with HResultDeCodigo, or 0 when it carries none.
constexpr uint32_t CodigoDeHResult(HRESULT hr) {
    const auto bits = static_cast<uint32_t>(hr);
    return (bits & 0xFFFF0000u) == 0x80040000u ? (bits & 0xFFFFu) : 0u;
}

// The class has no registration that would start its server (or, for a suite service, no class
// of that name is registered in the service factory).
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
// The registered server program could not be started, or ended at once.
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);
