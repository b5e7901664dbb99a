// Reading back a file of the installation's "Relatorios" folder, a piece at a time: what a client
// on another machine does to get the report files the server wrote for it. Only a name that could
// be sent to the folder (ConfereNomeEnviado) is read, and no link is followed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/hresult.h"

// Up to `tamanho` bytes of `nome` in `pasta` from byte `deslocamento` on, in `dados`, and the
// file's size in `total`. S_OK; the failure of ConfereNomeEnviado for the name;
// kArquivoRelatorioAusente when there is no such file; E_ACCESSDENIED when the folder or the name
// is a link or not a plain file, or the file cannot be read. The caller checks the offset and
// size.
HRESULT LeArquivoRelatorios(const std::string& pasta, std::string_view nome, int64_t deslocamento,
                            int32_t tamanho, std::string* dados, int64_t* total);
