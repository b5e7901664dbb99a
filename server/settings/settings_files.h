// What the settings stores share over their record files: the HRESULT of a record-file code, the
// opening that recreates a registered file found missing, the walk over the data records, and
// the deletion mark of one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/hresult.h"
#include "server/storage/record_file.h"

// 0x80040000 | code.
HRESULT FalhaArquivo(int codigo);

// Opens the file; when it is registered in the folder's control file but missing (16055), creates
// it again with its zero record and opens it in the mode asked for. 0 or a record-file code.
int AbreRecriando(CArquivoDados& arquivo, const std::string& caminho, char modo, size_t tamanho,
                  bool criaSeFaltar);

// Calls `visita` with the number and the bytes of every whole record from record 1 to the end of
// the open file. 0 when the end was reached, otherwise the code of the failed read.
int VarreRegistros(CArquivoDados& arquivo, uint32_t tamanho,
                   const std::function<void(uint32_t, const char*)>& visita);

// Reads the records of the numbers listed (each at least 1, else E_INVALIDARG) from the file,
// opened for reading and created when it never existed, and hands the i-th to `converte`.
HRESULT LeRegistrosListados(const std::string& caminho, uint32_t tamanho, int32_t quantidade,
                            const int32_t* posicoes,
                            const std::function<void(int32_t, const char*)>& converte);

// The records listed, each converted to its interface record with Posicao = its number.
template <typename Registro, typename Saida, typename Converte>
HRESULT LeListados(const std::string& caminho, int32_t quantidade, const int32_t* posicoes,
                   Saida* saida, Converte converte) {
    return LeRegistrosListados(caminho, sizeof(Registro), quantidade, posicoes,
                               [&](int32_t i, const char* bytes) {
                                   Registro registro;
                                   std::memcpy(&registro, bytes, sizeof registro);
                                   saida[i] = converte(registro);
                                   saida[i].Posicao = static_cast<uint32_t>(posicoes[i]);
                               });
}

// Closes a file that was written; 0, or the code of a failed close.
int FechaGravado(CArquivoDados& arquivo);

// Sets the deleted bit (bit 0 of the byte at `deslocamentoFlags`) of record `lPosicao`, leaving
// every other byte as it was. Record 0 is never touched: it gives kExcluiSemPosicao; a negative
// number gives E_INVALIDARG; a record beyond the end 0x80040000 | 16021.
HRESULT MarcaExcluido(const std::string& caminho, uint32_t tamanho, size_t deslocamentoFlags,
                      int32_t lPosicao);
