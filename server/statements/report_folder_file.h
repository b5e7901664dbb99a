// Files that clients place in the installation's "Relatorios" folder (EnviaArquivo).
//
// Only a plain file of that folder that is not one of the module's own files may be created or
// replaced: the name is a plain file name (no separator, drive, "..", leading "." or control
// character) of at most kTamanhoMaximoNomeEnviado bytes and not a data file the module keeps in the
// folder (CL*.DAT and TQCTLARQ.DAT, without regard to case). No link is followed: the folder itself
// must be a real folder, and a name that exists as anything but a plain file is refused. The text
// lands whole or not at all: it is written to a temporary file of the folder and renamed over the
// name, so a hard link to a file elsewhere is replaced, never written through.
#pragma once

#include <string>
#include <string_view>

#include "foundation/hresult.h"

inline constexpr size_t kTamanhoMaximoNomeEnviado = 128;

// The file name or extension is too long (HRESULT of ERROR_FILENAME_EXCED_RANGE).
inline constexpr HRESULT kNomeArquivoLongo = static_cast<HRESULT>(0x800700CEu);

// S_OK when a file of that name may be sent; otherwise the failure GravaArquivoRelatorios gives
// for the name alone.
HRESULT ConfereNomeEnviado(std::string_view nome);

// S_OK; E_INVALIDARG for a name that is not a plain file name; kNomeArquivoLongo for a name
// longer than the limit; E_ACCESSDENIED for a module file's name, for a name or folder that is a
// link or not a plain file, and when the file cannot be written.
HRESULT GravaArquivoRelatorios(const std::string& pasta, std::string_view nome,
                               std::string_view conteudo);

// For a file `nome` of `pasta`: the folder's descriptor in `fd` (read-only, a directory, no link
// followed: the folder itself may not be one), the caller to close it. S_OK; the failure of
// ConfereNomeEnviado for the name; E_ACCESSDENIED when the folder cannot be opened so.
HRESULT AbrePastaDoNome(const std::string& pasta, std::string_view nome, int* fd);

// Creates, in the open folder `pasta`, a new temporary file for `nome` under a name no client can
// send (a leading "."), without following links; its descriptor (write only) and its name in
// `temporario`, or -1 when none can be made.
int CriaTemporarioNaPasta(int pasta, std::string_view nome, std::string* temporario);
