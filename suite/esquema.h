// The tables of suite.db. Every row belongs to a company; each record the services hand over is
// kept whole as the bytes of its layout, beside the columns the queries select by.
#pragma once

#include <cstdint>

#include "foundation/suite/tesouraria.h"
#include "suite/banco_suite.h"

// The kinds of rows of the table "documentos".
inline constexpr int kDocumentoFormaPagamento = 1;
inline constexpr int kDocumentoTipo = 2;

// What a date column (tesouraria.data_lancamento and data_disponibilidade, saldos_iniciais.data,
// lancamentos.data) holds for a date number: its calendar order (OrdemData), so that SQL compares
// and sorts dates as the calendar does. Up to 31/12/2026 the order is the date number itself.
int64_t ColunaData(uint16_t data);
// The date number whose calendar order a date column holds (0 for 0).
uint16_t DataDaColuna(int64_t valor);

// The column tesouraria.data_disponibilidade holds DataDisponivel of the entry (tesouraria.h).

// The availability date a reconciliation mark replaced, by entry and side ('E' or 'S'), kept until
// the side is opened again; created when first needed, so that a suite.db of an older
// installation gains it too.
inline constexpr const char* kEsquemaDisponibilidadeAnterior = R"sql(
CREATE TABLE IF NOT EXISTS disponibilidade_anterior (
    empresa INTEGER NOT NULL REFERENCES empresas(id),
    mesano INTEGER NOT NULL,
    posicao INTEGER NOT NULL,
    lado TEXT NOT NULL,
    data INTEGER NOT NULL,
    PRIMARY KEY (empresa, mesano, posicao, lado));
)sql";

// Creates the tables that do not exist yet; S_OK or SUITE_E_BANCO.
HRESULT CriaEsquema(BancoSuite& banco);
