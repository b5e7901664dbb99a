// For the tests and benchmarks of the suggestions: months of one bank account made up with a
// known answer. Each pairing puts its statement entries and its treasury entries under one group
// number; entries with no partner have group -1. The same seed always gives the same month.
//
// What a month holds (shares of the pairings): PIX received and sent, TED and DOC, boletos,
// cheques issued that clear one to five working days later (half of them with the cheque number
// only in the bank's history), deposits of two or three cheques booked one by one, card
// settlements net of a 2-4% fee, transfers booked on a wrong day, payments the bank made in two
// or three debits, cash deposits; then bank fees with no partner, treasury entries not yet in the
// bank, and decoys: treasury entries of the same amount as a statement entry on a near date (or a
// month away) for another payer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LancamentoGerado {
    uint16_t data = 0;
    int64_t valor = 0;  // ten-thousandths, positive
    bool entrada = false;
    int32_t documento = 0;
    std::string historico;  // bank: upper case ASCII, at most 49 characters; treasury: UTF-8
    int grupo = -1;
};

struct MesGerado {
    std::vector<LancamentoGerado> extrato;
    std::vector<LancamentoGerado> tesouraria;
};

// About `extratos` statement entries dated from `inicio` over `dias` days.
MesGerado GeraMes(uint64_t semente, uint16_t inicio, int dias, int extratos);
