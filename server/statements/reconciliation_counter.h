// The bank's reconciliation counter in CLNrCons.DAT, held for writing from its reading to its
// storing: a second run for any bank of the company waits for it (the record file's retries) and
// then gets the sharing code, so two runs never hand out the same numbers.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/statements/store_records.h"
#include "server/storage/record_file.h"

class ContadorConciliacao {
  public:
    // Opens the counters file (creating it with its zero record when missing) and finds the
    // bank's record; without one, numbering goes on from the file's last record.
    HRESULT Abre(const std::string& pastaDados, uint16_t iPonteiroBanco);
    // The next number of the bank.
    uint32_t Proximo();
    // Stores the working record (at the bank's record, or appended) and releases the file.
    HRESULT Grava();
    bool Aberto() const { return arquivo_.Aberto(); }

  private:
    CArquivoDados arquivo_;
    RegistroNumeroConciliacao atual_{};
    uint32_t posicao_ = 0;
    uint16_t banco_ = 0;
};
