// For the benchmarks: a year (2010) of one bank account's movement, as many statement entries as
// journal entries, half credits and half debits, amounts repeating so that many entries share one
// amount and nine in ten pair. Written straight into the files of a data folder: the journal
// (CNLC, with a two-line complement "NF n" / "MM/10" per entry in CNLH) and the statement of the
// account in branch 1.
#pragma once

#include <string>

#include "bench/diario_em_memoria.h"
#include "foundation/dates.h"
#include "foundation/paths.h"
#include "foundation/suite/diario_contabil.h"
#include "foundation/test_support.h"
#include "server/reconciliation/diario_teste.h"
#include "server/statements/statement_records.h"

inline void GravaAnoDeLancamentos(const std::string& pasta, uint16_t banco, int n,
                                  int16_t historico = 0) {
    DiarioEmMemoria diario;
    std::string cle(sizeof(RegistroExtrato), '\0');
    for (int i = 0; i < n; ++i) {
        const bool credito = i % 2 == 0;
        const uint16_t mes = CodificaMesAno(1 + static_cast<unsigned>(i % 12), 2010);
        const auto dia = static_cast<uint8_t>(1 + i % 28);
        const int64_t valor = 100 * (1 + i % 997);
        diario.Lanca(mes,
                     Lancamento(dia, i % 10 == 9 ? valor + 1 : valor, credito ? banco : 9,
                                credito ? 6 : banco, historico, 1, i),
                     "NF " + std::to_string(i) + "\n" + std::to_string(1 + i % 12) + "/10");
        RegistroExtrato e{};
        e.Valor.int64 = valor;
        e.Documento = i;
        e.iData = DataDoMesAno(dia, mes);
        e.cFlags = credito ? kFlagCredito : 0;
        e.cVersao = kVersaoRegistro;
        cle.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    diario.Grava(pasta);
    GravaArquivo(JuntaCaminho(pasta, NomeArquivoExtrato("CLE", banco, 1)), cle);
    GravaArquivo(JuntaCaminho(pasta, NomeArquivoExtrato("CLC", banco, 1)),
                 std::string(sizeof(RegistroComplemento), '\0'));
}
