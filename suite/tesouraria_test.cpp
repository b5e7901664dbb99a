// The treasury server over the example company: the filter fields, and reconciliation marks that
// later queries see.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/dates.h"
#include "foundation/suite/tesouraria.h"
#include "suite/instalacao_teste.h"

namespace {

// Date code for a day and month, in 2010 unless another year is given; the example entries the
// tests read are in June 2010.
uint16_t D(unsigned dia, unsigned mes, unsigned ano = 2010) {
    return CodificaData(dia, mes, ano);
}
// Month code for June 2010, passed as the month of every single-entry read and reconciliation mark
// below.
const uint16_t kJunho = CodificaMesAno(6, 2010);

// One query's filter: de and ate bound the dates, with 0 and 0 covering every date. Seletor 'E'
// filters by entry date and 'D' by availability date; abertos 'A' keeps only open entries;
// semPrevisao 'S' drops forecasts. Bancos lists account numbers, each ending in a newline, and
// empty means every account.
struct Consulta {
    uint16_t de, ate;
    char seletor, abertos, semPrevisao;
    const char* bancos;
};

class Tesouraria : public InstalacaoExemplo {
  protected:
    void SetUp() override {
        InstalacaoExemplo::SetUp();
        ASSERT_EQ(CriaServico(tesouraria_), S_OK);
        ASSERT_EQ(tesouraria_->Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    }

    // The entries the query finds, in the server's order, each with its month.
    std::vector<std::pair<uint16_t, tagREG_TESOURARIA_CONCILIACAO>> Busca(const Consulta& c) {
        REG_FILTRO_TESOURARIA filtro{};
        filtro.lDataInicial = c.de;
        filtro.lDataFinal = c.ate;
        filtro.cSeletorData = c.seletor;
        filtro.cSomenteAbertos = c.abertos;
        filtro.cSemPrevisao = c.semPrevisao;
        int32_t n = -1;
        // Only this call gets the filter and the bank list. The pointer and record calls take just
        // n, so they read the set this count left in the service and must follow it in this order.
        EXPECT_EQ(tesouraria_->BuscaQuantidadeLancamentos(filtro, c.bancos, 0, &n), S_OK);
        std::vector<REG_PONTEIRO_TESOURARIA> ponteiros(n);
        std::vector<tagREG_TESOURARIA_CONCILIACAO> registros(n);
        EXPECT_EQ(tesouraria_->BuscaApenasPonteirosLancamentos(n, ponteiros.data()), S_OK);
        EXPECT_EQ(tesouraria_->BuscaRegistrosLancamentos(n, ponteiros.data(), registros.data()),
                  S_OK);
        std::vector<std::pair<uint16_t, tagREG_TESOURARIA_CONCILIACAO>> achados;
        for (int32_t i = 0; i < n; ++i) {
            // The int32 at byte 32 of each record must equal its pointer's position, showing that
            // record i belongs to pointer i.
            EXPECT_EQ(Campo<int32_t>(registros[i], 32), ponteiros[i].lPosicaoReg);
            // The month is taken from the pointer, not from the record.
            achados.emplace_back(ponteiros[i].iMesAno, registros[i]);
        }
        return achados;
    }

    // The positions (in June 2010) of the entries the query finds, in the server's order.
    std::vector<int32_t> Posicoes(const Consulta& c) {
        std::vector<int32_t> posicoes;
        // Every entry the example finds must sit in June 2010; only positions are kept, so cases
        // compare as plain lists.
        for (const auto& [mes, r] : Busca(c)) {
            EXPECT_EQ(mes, kJunho);
            posicoes.push_back(r.lPosicaoReg);
        }
        return posicoes;
    }

    tagREG_TESOURARIA_CONCILIACAO Le(int32_t posicao) {
        tagREG_TESOURARIA_CONCILIACAO r{};
        std::string complemento;
        // Reads one June 2010 entry by position; the complement text is fetched too but thrown
        // away.
        EXPECT_EQ(tesouraria_->BuscaComplementoLancamento(posicao, kJunho, &r, &complemento), S_OK);
        return r;
    }

    std::unique_ptr<ITreasury> tesouraria_;
};

TEST_F(Tesouraria, ConsultasHonramOsCamposDoFiltro) {
    // June: 1 money in to 3; 2 money out of 3 (cheque); 3 transfer 3 -> 4; 4 money out of 4,
    // available 05/07; 5 forecast money in to 4; 6 money out of 3 already reconciled; 7 deleted.
    struct Caso {
        Consulta consulta;
        std::vector<int32_t> posicoes;
    } casos[] = {
        {{D(1, 6), D(30, 6), 'E', 0, 0, ""}, {1, 2, 3, 4, 5, 6}},
        {{0, 0, 'E', 0, 0, ""}, {1, 2, 3, 4, 5, 6}},
        {{D(10, 6), D(15, 6), 'E', 0, 0, ""}, {3, 4}},
        {{D(1, 6), D(30, 6), 'E', 'A', 'S', "3\n"}, {1, 2, 3}},
        {{D(1, 6), D(30, 6), 'E', 0, 'S', "4\n"}, {3, 4}},
        {{D(1, 6), D(30, 6), 'E', 0, 0, "4\n"}, {3, 4, 5}},
        {{D(1, 6), D(30, 6), 'D', 0, 0, "4\n"}, {3, 5}},
        {{D(1, 6), D(30, 6), 'E', 'A', 'S', "3\n4\n"}, {1, 2, 3, 4}},
    };
    // Worked cases: 10–15 June by entry date gives {3, 4}. Switching to 'D' on account 4 drops
    // entry 4, whose availability 05/07 is past June, and keeps transfer 3 and forecast 5. 'A'
    // with 'S' on account 3 drops the reconciled 6, leaving {1, 2, 3}.
    for (const Caso& c : casos) {
        EXPECT_EQ(Posicoes(c.consulta), c.posicoes)
            << c.consulta.seletor << " " << int(c.consulta.abertos) << " " << c.consulta.bancos;
    }
    int32_t n = 0;
    // Each number in the bank list must end in a newline and be numeric, so a bare "3" and "x"
    // plus a newline are both refused.
    EXPECT_EQ(tesouraria_->BuscaQuantidadeLancamentos({}, "3", 0, &n), E_INVALIDARG);
    EXPECT_EQ(tesouraria_->BuscaQuantidadeLancamentos({}, "x\n", 0, &n), E_INVALIDARG);
}

TEST_F(Tesouraria, ConsultasAtravessamAViradaDoNumeroDaDataEmOrdemDeCalendario) {
    // 05/06/2027 is date number 1, the day after 04/06/2027 (65535).
    const std::string arquivo = Variante([](nlohmann::json& j) {
        // The period is widened so every date below, up to 2030, falls inside it.
        j["empresa"]["periodo_inicial"] = "01/12/2026";
        j["empresa"]["periodo_final"] = "31/12/2030";
        const auto entrada = [](const char* lancamento) {
            return nlohmann::json{{"data_lancamento", lancamento},
                                  {"valor", "10,00"},
                                  {"conta_entrada", 3},
                                  {"filial", 1}};
        };
        j["tesouraria"] = {entrada("15/03/2030"), entrada("05/06/2027"), entrada("30/12/2026"),
                           entrada("04/06/2027"), entrada("02/01/2027"), entrada("20/12/2026")};
        // Index 5 is the 20/12/2026 entry, so under 'D' it shows up at 05/06/2027 while its entry
        // date stays in 2026.
        j["tesouraria"][5]["data_disponibilidade"] = "05/06/2027";
    });
    std::string erro;
    ASSERT_EQ(CarregaEmpresa(kEmpresaExemplo, arquivo, erro), S_OK) << erro;
    struct Caso {
        Consulta consulta;
        std::vector<uint16_t> lancamentos;
    } casos[] = {
        {{D(25, 12, 2026), D(5, 6, 2027), 'E', 0, 0, ""},
         {D(30, 12, 2026), D(2, 1, 2027), D(4, 6, 2027), D(5, 6, 2027)}},
        {{0, 0, 'E', 0, 0, ""},
         {D(20, 12, 2026), D(30, 12, 2026), D(2, 1, 2027), D(4, 6, 2027), D(5, 6, 2027),
          D(15, 3, 2030)}},
        {{D(5, 6, 2027), 0, 'D', 0, 0, ""}, {D(20, 12, 2026), D(5, 6, 2027), D(15, 3, 2030)}},
    };
    // In the first case the start's number is above the end's (1), yet the four dates between them
    // come back in calendar order, without 20/12/2026 and 15/03/2030.
    for (const Caso& c : casos) {
        std::vector<uint16_t> lancamentos;
        for (const auto& [mes, r] : Busca(c.consulta)) {
            // Each pointer's month must be the month of its own entry date, on either side of the
            // wrap.
            EXPECT_EQ(mes, MesAnoDaData(r.iDataLancamento));
            lancamentos.push_back(r.iDataLancamento);
        }
        EXPECT_EQ(lancamentos, c.lancamentos) << c.consulta.de << " " << c.consulta.seletor;
    }
}

TEST_F(Tesouraria, LancamentoTrazOsCamposNosDeslocamentosDocumentados) {
    // Entry 2 is the cheque paid out of account 3; offset 92 holds the availability date that
    // later tests change.
    const tagREG_TESOURARIA_CONCILIACAO r = Le(2);
    EXPECT_EQ(TextoNo(r, 0), "123");
    EXPECT_EQ(Campo<int64_t>(r, 16), 350'0000);
    EXPECT_EQ(Campo<int32_t>(r, 48), 5001);
    EXPECT_EQ(Campo<uint16_t>(r, 86), 3);
    EXPECT_EQ(Campo<uint16_t>(r, 88), D(2, 6));
    EXPECT_EQ(Campo<uint16_t>(r, 92), D(2, 6));
    EXPECT_EQ(Campo<uint16_t>(r, 100), 1);
    EXPECT_EQ(Campo<uint16_t>(r, 108), 1);
    EXPECT_EQ(Campo<uint8_t>(r, 124), 3);
    EXPECT_EQ(Campo<uint8_t>(r, 126), 1);
    const tagREG_TESOURARIA_CONCILIACAO reconciliado = Le(6);
    // Entry 6 was loaded already reconciled. Offsets 68 and 138 carry the money-out side's number
    // and origin, the same spots marking side 'S' writes below.
    EXPECT_EQ(Campo<int32_t>(reconciliado, 68), 7);
    EXPECT_EQ(Campo<uint8_t>(reconciliado, 138), 'A');
    std::string complemento;
    tagREG_TESOURARIA_CONCILIACAO r2;
    ASSERT_EQ(tesouraria_->BuscaComplementoLancamento(2, kJunho, &r2, &complemento), S_OK);
    // The complement keeps its line break. Position 9 holds no entry and is reported as not found.
    EXPECT_EQ(complemento, "NF 123\n03/10");
    EXPECT_EQ(tesouraria_->BuscaComplementoLancamento(9, kJunho, &r2, &complemento),
              SUITE_E_NAOENCONTRADO);
}

TEST_F(Tesouraria, GravaConciliacaoMarcaOLadoEAsConsultasSeguintesVeem) {
    const Consulta abertosDo3{D(1, 6), D(30, 6), 'E', 'A', 'S', "3\n"};
    // After the month and position come the mark (1 marks, 0 opens), the reconciliation number,
    // the origin, the side ('E' money in, 'S' money out) and the availability date the mark sets.
    ASSERT_EQ(tesouraria_->GravaConciliacao(kJunho, 1, 1, 50, kOrigemConciliacaoAutomatica, 'E', 0),
              S_OK);
    ASSERT_EQ(
        tesouraria_->GravaConciliacao(kJunho, 2, 1, 51, kOrigemConciliacaoManual, 'S', D(5, 6)),
        S_OK);

    // A new connection sees the marks too.
    std::unique_ptr<ITreasury> outra;
    ASSERT_EQ(CriaServico(outra), S_OK);
    ASSERT_EQ(outra->Inicializa(kEmpresaExemplo, 2, 2), S_OK);
    // The first service is dropped, so every read from here on shows what the marks stored, not
    // state held by the service that wrote them.
    tesouraria_ = std::move(outra);
    // Entries 1 and 2 are marked now, leaving only the transfer open on account 3.
    EXPECT_EQ(Posicoes(abertosDo3), (std::vector<int32_t>{3}));
    const tagREG_TESOURARIA_CONCILIACAO entrada = Le(1);
    // Side 'E' stores the number at 64 and the origin at 137; side 'S' uses 68 and 138.
    EXPECT_EQ(Campo<int32_t>(entrada, 64), 50);
    EXPECT_EQ(Campo<uint8_t>(entrada, 137), 'A');
    EXPECT_EQ(Campo<uint16_t>(entrada, 92), 0);
    const tagREG_TESOURARIA_CONCILIACAO saida = Le(2);
    EXPECT_EQ(Campo<int32_t>(saida, 68), 51);
    EXPECT_EQ(Campo<uint8_t>(saida, 138), 'M');
    EXPECT_EQ(Campo<uint16_t>(saida, 92), D(5, 6));
    EXPECT_EQ(Posicoes({D(5, 6), D(5, 6), 'D', 0, 0, ""}), (std::vector<int32_t>{2}));

    // The transfer stays open on its money-in side after its money-out side is marked.
    ASSERT_EQ(tesouraria_->GravaConciliacao(kJunho, 3, 1, 52, kOrigemConciliacaoAutomatica, 'S', 0),
              S_OK);
    // The transfer's money-out side is on account 3 and its money-in side on account 4. Account 3
    // now has nothing open, while account 4 still lists entry 3.
    EXPECT_EQ(Posicoes(abertosDo3), (std::vector<int32_t>{}));
    EXPECT_EQ(Posicoes({D(1, 6), D(30, 6), 'E', 'A', 'S', "4\n"}), (std::vector<int32_t>{3, 4}));

    // Mark 0 opens side 'E' again: entry 1 returns to the open list and its origin byte goes back
    // to 0.
    ASSERT_EQ(tesouraria_->GravaConciliacao(kJunho, 1, 0, 0, 0, 'E', 0), S_OK);
    EXPECT_EQ(Posicoes(abertosDo3), (std::vector<int32_t>{1}));
    EXPECT_EQ(Campo<uint8_t>(Le(1), 137), 0);

    // Each tuple breaks one rule: side 'X', number 0 on a mark, origin 13, or mark 2. All are
    // refused as invalid arguments.
    for (const auto& [marca, numero, origem, lado] :
         {std::tuple{1, 5, 11, 'X'}, std::tuple{1, 0, 11, 'E'}, std::tuple{1, 5, 13, 'E'},
          std::tuple{2, 5, 11, 'E'}}) {
        EXPECT_EQ(tesouraria_->GravaConciliacao(kJunho, 1, marca, numero, origem, lado, 0),
                  E_INVALIDARG);
    }
    // Arguments that pass the checks but name position 99, where no entry exists, give not found
    // instead.
    EXPECT_EQ(tesouraria_->GravaConciliacao(kJunho, 99, 1, 5, 11, 'E', 0), SUITE_E_NAOENCONTRADO);
}

// Opening a side again puts back the availability date its mark moved, also when the mark was
// made twice (a cut run's marks are made again) and through another connection.
TEST_F(Tesouraria, ReabrirDevolveADataDeDisponibilidadeQueAMarcaMudou) {
    const uint16_t antes = Campo<uint16_t>(Le(4), 92);
    ASSERT_EQ(antes, D(5, 7));
    ASSERT_EQ(
        tesouraria_->GravaConciliacao(kJunho, 4, 1, 60, kOrigemConciliacaoManual, 'S', D(8, 6)),
        S_OK);
    // The identical second mark must not record 8 June as the date to restore, or reopening would
    // leave 8 June in place.
    ASSERT_EQ(
        tesouraria_->GravaConciliacao(kJunho, 4, 1, 60, kOrigemConciliacaoManual, 'S', D(8, 6)),
        S_OK);
    EXPECT_EQ(Campo<uint16_t>(Le(4), 92), D(8, 6));
    EXPECT_EQ(Posicoes({D(8, 6), D(8, 6), 'D', 0, 0, ""}), (std::vector<int32_t>{4}));

    std::unique_ptr<ITreasury> outra;
    ASSERT_EQ(CriaServico(outra), S_OK);
    ASSERT_EQ(outra->Inicializa(kEmpresaExemplo, 2, 2), S_OK);
    tesouraria_ = std::move(outra);
    // Reopening through a new connection shows the date to restore was stored with the mark.
    ASSERT_EQ(tesouraria_->GravaConciliacao(kJunho, 4, 0, 0, 0, 'S', 0), S_OK);
    EXPECT_EQ(Campo<uint16_t>(Le(4), 92), antes);
    EXPECT_EQ(Posicoes({D(8, 6), D(8, 6), 'D', 0, 0, ""}), (std::vector<int32_t>{}));

    // An entry without an availability date gets none back.
    const uint16_t semData = Campo<uint16_t>(Le(2), 92);
    ASSERT_EQ(
        tesouraria_->GravaConciliacao(kJunho, 2, 1, 61, kOrigemConciliacaoManual, 'S', D(9, 6)),
        S_OK);
    ASSERT_EQ(tesouraria_->GravaConciliacao(kJunho, 2, 0, 0, 0, 'S', 0), S_OK);
    EXPECT_EQ(Campo<uint16_t>(Le(2), 92), semData);
}

}  // namespace
