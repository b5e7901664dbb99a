// ITQCL_RelatorioArquivo: reading a report's file from the server's "Relatorios" folder, and
// removing it once read, our own extension beside ITQCL_Conciliacao (whose slots stay as they
// are), so that a client on another machine gets the files the server wrote for it and leaves none
// of them behind. The in-process reconciliation object and the
// client's proxy of the server's one both offer it; a caller finds it with ExtensaoArquivo.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_conciliacao.h"

// The most bytes one LeArquivoRelatorio call answers.
inline constexpr int32_t kMaiorPedacoRelatorio = 1 << 20;
// No such file in the folder (HRESULT of ERROR_FILE_NOT_FOUND).
inline constexpr HRESULT kArquivoRelatorioAusente = static_cast<HRESULT>(0x80070002u);

class ITQCL_RelatorioArquivo {
  public:
    virtual ~ITQCL_RelatorioArquivo() = default;

    // Up to `lTamanho` bytes of the file `bsNome` of the "Relatorios" folder from byte
    // `lDeslocamento` on, in `pDados` (fewer at the file's end, none past it), and the file's size
    // in `plTotal`. Only a plain name of that folder is read: S_OK; E_INVALIDARG for a name with a
    // separator, "..", a leading "." or a control character, a negative offset, a size below 1 or
    // above kMaiorPedacoRelatorio, or a missing output; 0x800700CE for a name longer than
    // EnviaArquivo takes; E_ACCESSDENIED for a module data file's name (CL*.DAT, TQCTLARQ.DAT);
    // kArquivoRelatorioAusente when the folder has no such file; E_ACCESSDENIED when the name
    // or the folder is a link or not a plain file (no link is followed), or it cannot be read.
    virtual HRESULT LeArquivoRelatorio(const std::string& bsNome, int64_t lDeslocamento,
                                       int32_t lTamanho, std::string* pDados, int64_t* plTotal) = 0;
    // Removes the file `bsNome` of the "Relatorios" folder, only when it is a report file written
    // under a temporary name (EhNomeRelatorioTemporario). S_OK; E_INVALIDARG and 0x800700CE for a
    // name as LeArquivoRelatorio; E_ACCESSDENIED for any other name, when the name or the folder
    // is a link or not a plain file (a link is neither followed nor removed), or the file cannot
    // be removed; kArquivoRelatorioAusente when the folder has no such file.
    virtual HRESULT RemoveArquivoRelatorio(const std::string& bsNome) = 0;
};

// The object's file extension, or nullptr when it has none.
inline ITQCL_RelatorioArquivo* ExtensaoArquivo(ITQCL_Conciliacao& conciliacao) {
    return dynamic_cast<ITQCL_RelatorioArquivo*>(&conciliacao);
}
