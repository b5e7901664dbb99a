/*
 * Checks document parsing against fixed cases. Also checks that the indexed pairing gives exactly
 * the same pairs, in the same order, as a plain nested walk over both lists. Values come from
 * small ranges so many keys collide and several treasury entries compete for one statement entry.
 */
#include "server/statements/treasury_matching.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "foundation/dates.h"

namespace {

// The documented walk, entry by entry over the whole treasury list.
std::vector<ParConciliacao> CaminhadaSimples(const std::vector<tagREGEXT_BANPS>& extratos,
                                             std::vector<tagREG_TESOURARIA_CONCILIACAO> tes,
                                             const RegrasPareamento& r) {
    std::vector<ParConciliacao> pares;
    for (size_t e = 0; e < extratos.size(); ++e) {
        const auto& x = extratos[e];
        // Together with the lNumeroConciliacao test inside each branch, this skips the same
        // statement entries the indexed version skips.
        if (x.cTipoConciliacao != 0) {
            continue;
        }
        for (size_t t = 0; t < tes.size(); ++t) {
            auto& y = tes[t];
            bool ok = false;
            if (x.Natureza == '+') {
                ok = y.lNumeroConciliacaoEnt == 0 && x.lNumeroConciliacao == 0 &&
                     TextoParaData(x.Data) == y.iDataLancamento &&
                     x.Valor.int64 == y.vValor.int64 && y.iPonteiroContaEnt != 0 &&
                     y.iPonteiroContaEnt == r.iPonteiroBanco &&
                     (r.iFilial == 0 || r.iFilial == y.iPonteiroFilial) &&
                     (!r.verificarDocumento || x.Documento == DocumentoTesouraria(y));
            } else if (x.Natureza == '-') {
                const uint16_t saida =
                    y.iPonteiroFilialSaida > 0 ? y.iPonteiroFilialSaida : y.iPonteiroFilial;
                ok = y.lNumeroConciliacaoSai == 0 && x.lNumeroConciliacao == 0 &&
                     x.Documento == DocumentoTesouraria(y) && x.Valor.int64 == y.vValor.int64 &&
                     y.iPonteiroContaSai != 0 && y.iPonteiroContaSai == r.iPonteiroBanco &&
                     (r.iFilial == 0 || r.iFilial == saida);
            }
            // tes is a copy, so marking a used side with 1 touches only this walk, and the
            // caller's list stays unmarked for the next rule combination. Each side has its own
            // flag, so one treasury entry can pair once as money-in and once as money-out, as with
            // the two indexes.
            if (ok) {
                pares.push_back({e, t});
                (x.Natureza == '+' ? y.lNumeroConciliacaoEnt : y.lNumeroConciliacaoSai) = 1;
                break;
            }
        }
    }
    return pares;
}

TEST(Pareamento, DocumentoDaTesouraria) {
    tagREG_TESOURARIA_CONCILIACAO t{};
    for (const auto& [texto, numero] : std::vector<std::pair<const char*, int32_t>>{
             {"123", 123}, {"  45x", 45}, {"", -1}, {"abc", -1}, {"0", -1}, {"-7", -7}}) {
        // Clearing the field first keeps a shorter text terminated after a longer one.
        std::memset(t.cNumeroDocumento, 0, sizeof t.cNumeroDocumento);
        std::memcpy(t.cNumeroDocumento, texto, std::strlen(texto));
        EXPECT_EQ(DocumentoTesouraria(t), numero) << texto;
    }
}

TEST(Pareamento, IndiceDaOsMesmosParesQueACaminhadaSimples) {
    // A fixed seed makes every run draw the same data, so a failure repeats.
    std::mt19937 gerador(20100618);
    auto sorteia = [&](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
    for (int rodada = 0; rodada < 60; ++rodada) {
        std::vector<tagREGEXT_BANPS> extratos(static_cast<size_t>(100 + sorteia(300)));
        std::vector<tagREG_TESOURARIA_CONCILIACAO> tes(static_cast<size_t>(100 + sorteia(300)));
        const uint16_t base = CodificaData(1, 6, 2010);
        for (auto& x : extratos) {
            x = tagREGEXT_BANPS{};
            x.Valor.int64 = 10000 * (1 + sorteia(8));
            // About one statement entry in ten gets '*', which is neither credit nor debit and
            // must stay unpaired.
            x.Natureza = sorteia(10) == 0 ? '*' : (sorteia(2) ? '+' : '-');
            x.Documento = sorteia(6);
            DataParaTexto(SomaDias(base, sorteia(5)), x.Data);
            x.cTipoConciliacao = sorteia(8) == 0 ? 'M' : 0;
            x.lNumeroConciliacao = sorteia(10) == 0 ? 9u : 0u;
        }
        for (auto& y : tes) {
            y = tagREG_TESOURARIA_CONCILIACAO{};
            y.vValor.int64 = 10000 * (1 + sorteia(8));
            // Document 0 is drawn too; it reads as -1 on the treasury side, so it never equals a
            // statement document where documents are compared.
            std::snprintf(y.cNumeroDocumento, sizeof y.cNumeroDocumento, "%d", sorteia(6));
            y.iDataLancamento = SomaDias(base, sorteia(5));
            // Account pointers 0 to 2 against bank 1 cover the zero pointer, another bank and a
            // match.
            y.iPonteiroContaEnt = static_cast<uint16_t>(sorteia(3));
            y.iPonteiroContaSai = static_cast<uint16_t>(sorteia(3));
            y.iPonteiroFilial = static_cast<uint16_t>(1 + sorteia(3));
            // 0 here makes the money-out branch fall back to iPonteiroFilial.
            y.iPonteiroFilialSaida = static_cast<uint16_t>(sorteia(3));
            y.lNumeroConciliacaoEnt = sorteia(6) == 0 ? 4 : 0;
            y.lNumeroConciliacaoSai = sorteia(6) == 0 ? 4 : 0;
        }
        // Branch 0 (any) and two specific branches, each with and without the document check.
        for (uint16_t filial : {0, 1, 2}) {
            for (bool documento : {false, true}) {
                const RegrasPareamento regras{1, filial, documento};
                const auto indexado = EmparelhaAutomatico(extratos, tes, regras);
                const auto simples = CaminhadaSimples(extratos, tes, regras);
                ASSERT_EQ(indexado.size(), simples.size());
                for (size_t i = 0; i < simples.size(); ++i) {
                    ASSERT_EQ(indexado[i].extrato, simples[i].extrato);
                    ASSERT_EQ(indexado[i].tesouraria, simples[i].tesouraria);
                }
            }
        }
    }
}

}  // namespace
