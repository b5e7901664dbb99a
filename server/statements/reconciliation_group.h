// One reconciliation of a run: the statement entries it rewrites (each carrying its kind and
// 'S', and its record number, branch and account) and the treasury sides it marks ('T' marks).
// The run gives the group its number.
#pragma once

#include <vector>

#include "server/host/typelib/records_statement.h"
#include "server/statements/pending_marks.h"

struct GrupoConciliacao {
    std::vector<tagREGEXT_BANPS> extratos;
    std::vector<RegistroMarca> tesouraria;
};

// The mark of one side of a treasury entry, without its number.
RegistroMarca MarcaTesouraria(uint16_t iMesAno, int32_t lPosicaoReg, char cLado, int32_t lOrigem,
                              uint16_t iDataDisponibilidade);
