// How good the suggestions are on made-up months with a known answer. Each month first goes
// through today's automatic reconciliation (the statement store's own pairing rules); the
// suggestions are then asked for what it leaves open, and measured against the answer:
//  - of the suggestions scored 80 or more, the share that is the true partner;
//  - of the open statement entries with a true partner, the share that gets it first;
//  - of the open statement entries without one, the share with no suggestion scored 80 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "client/sugestoes/meses_gerados.h"
#include "client/sugestoes/sugestor.h"
#include "foundation/dates.h"
#include "server/statements/treasury_matching.h"

namespace {

// One account code serves as the bank on both sides, so every treasury entry belongs to the
// reconciled account.
constexpr uint16_t kBanco = 3;

struct Contagem {
    int extratos = 0;
    int abertos = 0;
    int altas = 0;
    int altasCertas = 0;
    int comParceiro = 0;
    int primeiraCerta = 0;
    int semParceiro = 0;
    int semAlta = 0;
    void Soma(const Contagem& c) {
        extratos += c.extratos;
        abertos += c.abertos;
        altas += c.altas;
        altasCertas += c.altasCertas;
        comParceiro += c.comParceiro;
        primeiraCerta += c.primeiraCerta;
        semParceiro += c.semParceiro;
        semAlta += c.semAlta;
    }
};

// An empty denominator counts as 1.0, so a measure with nothing to count passes.
double Parte(int a, int b) {
    return b == 0 ? 1.0 : static_cast<double>(a) / b;
}

Contagem Mede(const MesGerado& mes) {
    std::vector<tagREGEXT_BANPS> extratos;
    for (const LancamentoGerado& l : mes.extrato) {
        tagREGEXT_BANPS e{};
        e.Valor.int64 = l.valor;
        e.Natureza = l.entrada ? '+' : '-';
        e.Documento = l.documento;
        // The statement record keeps its date as text, while the treasury record keeps the coded
        // date.
        DataParaTextoExato(l.data, e.Data);
        extratos.push_back(e);
    }
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    for (const LancamentoGerado& l : mes.tesouraria) {
        tagREG_TESOURARIA_CONCILIACAO t{};
        // Document 0 leaves cNumeroDocumento empty, as for a treasury entry without a number.
        if (l.documento != 0) {
            std::snprintf(t.cNumeroDocumento, sizeof t.cNumeroDocumento, "%d", l.documento);
        }
        t.vValor.int64 = l.valor;
        t.iDataLancamento = l.data;
        (l.entrada ? t.iPonteiroContaEnt : t.iPonteiroContaSai) = kBanco;
        t.iPonteiroFilial = 1;
        tesouraria.push_back(t);
    }
    std::vector<bool> extratoPareado(extratos.size(), false);
    std::vector<bool> tesourariaPareada(tesouraria.size(), false);
    // Pairs made by the automatic reconciliation are marked so they stay out of what the
    // suggestions see.
    for (const ParConciliacao& p : EmparelhaAutomatico(extratos, tesouraria, {kBanco, 1, false})) {
        extratoPareado[p.extrato] = true;
        tesourariaPareada[p.tesouraria] = true;
    }
    // The open entries, and which of them make up each group with every member still open.
    std::vector<LancamentoComparavel> ladoExtrato;
    std::vector<int> grupoExtrato;
    std::vector<LancamentoComparavel> ladoTesouraria;
    std::vector<int> grupoTesouraria;
    std::map<int, std::pair<std::set<uint32_t>, std::set<uint32_t>>> grupos;
    std::set<int> quebrados;
    const auto Lado = [&](const std::vector<LancamentoGerado>& lista,
                          const std::vector<bool>& pareado, std::vector<LancamentoComparavel>& lado,
                          std::vector<int>& grupo, bool doExtrato) {
        for (size_t i = 0; i < lista.size(); ++i) {
            const LancamentoGerado& l = lista[i];
            // A group with any member paired automatically is broken, so no suggestion can count
            // as its true partner.
            if (pareado[i]) {
                quebrados.insert(l.grupo);
                continue;
            }
            if (l.grupo >= 0) {
                auto& membros = grupos[l.grupo];
                (doExtrato ? membros.first : membros.second)
                    .insert(static_cast<uint32_t>(lado.size()));
            }
            grupo.push_back(l.grupo);
            lado.push_back({l.valor, l.data, l.entrada, l.documento, l.historico});
        }
    };
    Lado(mes.extrato, extratoPareado, ladoExtrato, grupoExtrato, true);
    Lado(mes.tesouraria, tesourariaPareada, ladoTesouraria, grupoTesouraria, false);
    // A group has a true partner only if it is unbroken and has open entries on both sides.
    const auto TemParceiro = [&](int g) {
        return g >= 0 && !quebrados.count(g) && !grupos[g].first.empty() &&
               !grupos[g].second.empty();
    };

    const std::vector<Sugestao> todas = CandidatasConciliacao(ladoExtrato, ladoTesouraria);
    // A suggestion is right only when its statement and treasury sets equal the group's exactly;
    // the group is read from its first statement entry.
    const auto Certa = [&](const Sugestao& s) {
        const int g = grupoExtrato[s.extratos[0]];
        return TemParceiro(g) &&
               std::set<uint32_t>(s.extratos.begin(), s.extratos.end()) == grupos[g].first &&
               std::set<uint32_t>(s.tesouraria.begin(), s.tesouraria.end()) == grupos[g].second;
    };
    Contagem c;
    c.extratos = static_cast<int>(mes.extrato.size());
    c.abertos = static_cast<int>(ladoExtrato.size());
    std::vector<const Sugestao*> primeira(ladoExtrato.size(), nullptr);
    for (size_t id : EscolheSugestoes(todas, ladoExtrato.size(), ladoTesouraria.size(),
                                      [](size_t) { return true; })) {
        const Sugestao& s = todas[id];
        if (s.pontuacao >= 80) {
            ++c.altas;
            c.altasCertas += Certa(s) ? 1 : 0;
        }
        // Records, for each open statement entry, the chosen suggestion covering it.
        for (uint32_t i : s.extratos) {
            primeira[i] = &s;
        }
    }
    for (size_t i = 0; i < ladoExtrato.size(); ++i) {
        if (TemParceiro(grupoExtrato[i])) {
            ++c.comParceiro;
            c.primeiraCerta += primeira[i] != nullptr && Certa(*primeira[i]) ? 1 : 0;
        } else {
            ++c.semParceiro;
            // An entry with no partner counts as handled when it got no suggestion, or only one
            // scored below 80.
            c.semAlta += primeira[i] == nullptr || primeira[i]->pontuacao < 80 ? 1 : 0;
        }
    }
    return c;
}

TEST(QualidadeSugestoes, MesesGeradosComRespostaConhecida) {
    Contagem total;
    for (uint64_t semente = 1; semente <= 8; ++semente) {
        // Eight seeds, each a month of 30 days with about 250 statement entries.
        const Contagem c = Mede(GeraMes(semente, CodificaData(1, 6, 2010), 30, 250));
        std::printf(
            "mês %llu: %d extratos, %d em aberto após a automática; pontuação >= 80: %d (%d "
            "certas); com parceiro: %d (%d com o certo primeiro); sem parceiro: %d\n",
            static_cast<unsigned long long>(semente), c.extratos, c.abertos, c.altas, c.altasCertas,
            c.comParceiro, c.primeiraCerta, c.semParceiro);
        // At least a third must stay open so there is enough to measure; 250 entries need 84 open,
        // since 3 x 84 = 252.
        EXPECT_GE(3 * c.abertos, c.extratos) << "a automática deixou menos de um terço em aberto";
        total.Soma(c);
    }
    std::printf(
        "total: %.1f%% das sugestões >= 80 certas; %.1f%% com o parceiro certo primeiro; %.1f%% "
        "dos sem parceiro sem sugestão >= 80\n",
        100 * Parte(total.altasCertas, total.altas),
        100 * Parte(total.primeiraCerta, total.comParceiro),
        100 * Parte(total.semAlta, total.semParceiro));
    // The thresholds apply to the totals over all eight months, not to each month.
    EXPECT_GE(Parte(total.altasCertas, total.altas), 0.97);
    EXPECT_GE(Parte(total.primeiraCerta, total.comParceiro), 0.90);
    EXPECT_GE(Parte(total.semAlta, total.semParceiro), 0.90);
}

}  // namespace
