// The bank's reconciliation counter in CLNrCons.DAT, held for writing from before a run reads its
// lists until the run ends: a second run of the company waits for it (kEsperaContador at most,
// then the sharing code), so two runs never pair from the same lists or hand out the same numbers.
// The runs of this process take the file in turns, in the order they came (VezDaPasta): the
// desktops of an office that reconcile their accounts at once are served one after the other. The
// numbers a run uses are stored before any entry is marked, so a run that is cut leaves at most
// numbers that nobody carries.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/statements/store_records.h"
#include "server/statements/turns.h"
#include "server/storage/record_file.h"

// How long a run waits for its turn among the runs of this process, and then for a run of another
// process that holds the counters file.
inline constexpr std::chrono::milliseconds kEsperaContador{10 * 60 * 1000};

class ContadorConciliacao {
  public:
    // Opens the counters file, waiting while another run holds it (at most `espera` for its turn
    // and as long again for another process; then 0x80040000 | 16110), and finds the bank's record;
    // without one, numbering goes on from the file's last record. A missing file is created with
    // its zero record, also when it was registered once (its numbers then come from RaiseTo). A
    // file that ends in a partial record is refused (0x80040000 | 16098) and left as it is.
    HRESULT Abre(const std::string& pastaDados, uint16_t iPonteiroBanco,
                 std::chrono::milliseconds espera = kEsperaContador);
    // Whether the file holds a record of the bank.
    bool TemRegistroDoBanco() const { return posicao_ != 0; }
    // Numbering goes on from at least `numero` (the highest one the bank's entries carry).
    void ElevaPara(uint32_t numero);
    // The last number handed out.
    uint32_t Ultimo() const { return atual_.lNrConciliacao; }
    // Stores the last number plus `quantidade` (at the bank's record, or appended) and waits for
    // the disk; the numbers Ultimo() + 1 ... Ultimo() + quantidade before the call are the run's.
    HRESULT Reserva(uint32_t quantidade);
    // Releases the file.
    void Fecha() {
        arquivo_.Fecha();
        vez_.Solta();
    }

  private:
    // Before the file, which is closed first.
    VezDaPasta vez_;
    CArquivoDados arquivo_;
    RegistroNumeroConciliacao atual_{};
    uint32_t posicao_ = 0;
    uint16_t banco_ = 0;
};
