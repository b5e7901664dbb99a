// The marks of a reconciliation run that are still to be made, in CLMARCAS.DAT of the company's
// data folder. Before a run marks anything it lists every mark it will make (each statement entry
// and each treasury side, with its number), ending the list with a closing record, and waits for
// the disk; it empties the list when it ends. A run cut on the way (a killed server) leaves the
// list, and the next run of the company makes every listed mark again before it reads anything,
// so each reconciliation ends up marked on all its sides. Making a mark again is harmless: it
// writes the same number and kind. A list without its closing record was cut while it was being
// written, before any mark was made, and is dropped. Used only while the counter file is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "server/storage/record_file.h"

inline constexpr const char* kArquivoMarcas = "CLMARCAS.DAT";

#pragma pack(push, 1)
// One mark (32 bytes).
struct RegistroMarca {
    uint8_t cTipo;      // 'X' statement entry, 'T' treasury side, 'F' closing record
    uint8_t cLado;      // statement entry: kind 'A' or 'M'; treasury: side 'E' or 'S'
    uint16_t iFilial;   // statement entry: branch
    uint16_t iConta;    // statement entry: account
    uint16_t iMesAno;   // treasury: month-year number of the posting date
    uint32_t lPosicao;  // statement entry: record number; treasury: lPosicaoReg
    uint32_t lNumero;   // reconciliation number; closing record: number of marks before it
    int32_t lOrigem;    // treasury: origin code (11 automatic, 12 manual)
    uint16_t iDataDisponibilidade;  // treasury: new availability date, 0 = unchanged
    char cReservado[10];
};
#pragma pack(pop)
static_assert(sizeof(RegistroMarca) == 32);

class MarcasPendentes {
  public:
    // Opens the list (created when missing). 0x80040000 | code on failure.
    HRESULT Abre(const std::string& pastaDados);
    // The marks of a complete list left by a cut run; empty when there is none.
    HRESULT Pendentes(std::vector<RegistroMarca>* marcas);
    // Replaces the list with these marks and its closing record, and waits for the disk.
    HRESULT Registra(const std::vector<RegistroMarca>& marcas);
    // Empties the list: every mark of it has been made, or none will be.
    HRESULT Conclui();
    void Fecha() { arquivo_.Fecha(); }

  private:
    HRESULT Esvazia();

    CArquivoDados arquivo_;
};
