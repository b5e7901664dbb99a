// The field rows of the layout editor: positions, the checks of "Adicionar" and "Alterar", and
// the writing of the rows over the stored field records.
#include "client/razuda/leiautes/campos_leiaute.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Kind and size of one row a test builds.
struct Campo {
    int tipo;
    int tamanho;
};

// Each row is appended with order 0, so NumeroCampo is 0 and positions are recalculated after
// every insert.
CamposLeiaute Com(const std::vector<Campo>& campos) {
    CamposLeiaute c;
    for (const Campo& campo : campos) {
        c.Insere(-1, MontaCampo(0, campo.tamanho, campo.tipo));
    }
    return c;
}

// "Data 1-6" for each row, in order.
std::vector<std::string> Descreve(const CamposLeiaute& c) {
    std::vector<std::string> d;
    for (const LinhaCampoLeiaute& l : c.Linhas()) {
        d.push_back(std::to_string(l.ordem) + " " + NomeTipoCampo(TipoDoCampo(l.campo)) + " " +
                    std::to_string(l.inicio) + "-" + std::to_string(l.fim));
    }
    return d;
}

// Sizes 6 + 10 + 15: ends at 6, 16 and 31.
const std::vector<Campo> kTres = {{kTipoData, 6}, {kTipoDocumento, 10}, {kTipoValor, 15}};

}  // namespace

TEST(CamposLeiaute, PosicoesSeguemOsTamanhosNaOrdemDaLista) {
    EXPECT_EQ(Descreve(Com(kTres)),
              (std::vector<std::string>{"1 Data 1-6", "2 Documento 7-16", "3 Valor 17-31"}));
}

// Order 2 gives index 1 and needs confirmation; the size-1 Sinal takes 7-7 and pushes Documento to
// 8-17.
TEST(CamposLeiaute, InserirNumaOrdemExistenteEmpurraAsSeguintes) {
    CamposLeiaute c = Com(kTres);
    const AvaliacaoCampo a = c.AvaliaInclusao(2, 1, kTipoSinal);
    ASSERT_TRUE(a.Aceita());
    ASSERT_TRUE(a.confirmar);
    EXPECT_EQ(c.Insere(a.indice, a.campo), 1);
    EXPECT_EQ(Descreve(c), (std::vector<std::string>{"1 Data 1-6", "2 Sinal 7-7",
                                                     "3 Documento 8-17", "4 Valor 18-32"}));
}

TEST(CamposLeiaute, RemoverUmaOrdemSobeAsSeguintes) {
    CamposLeiaute c =
        Com({{kTipoData, 6}, {kTipoSinal, 1}, {kTipoDocumento, 10}, {kTipoValor, 15}});
    // Index 1 is the size-1 Sinal; the rows after it move back by one.
    c.Remove(1);
    EXPECT_EQ(Descreve(c),
              (std::vector<std::string>{"1 Data 1-6", "2 Documento 7-16", "3 Valor 17-31"}));
}

struct CasoInclusao {
    int ordem, tamanho, tipo;
    uint32_t mensagem;
    EntradaCampo foco;
    int indice;
    bool confirmar;
};

TEST(CamposLeiaute, AdicionarConfereTamanhoTipoEOrdem) {
    const CamposLeiaute c =
        Com({{kTipoData, 6}, {kTipoCodigoMovimento, 3}, {kTipoDesconsiderar, 2}, {kTipoValor, 15}});
    // Rows hold Data, Código Movimento, Desconsiderar and Valor. The first refusals cover size (0,
    // 256 and -3) and kind. Repeating Data or Código Movimento is refused, while repeating
    // Desconsiderar is accepted. Orders 5, 9 and 0 append (index -1, no confirmation); orders 1
    // and 4 insert and ask for confirmation.
    const CasoInclusao casos[] = {
        {5, 0, kTipoSinal, 5811, EntradaCampo::Tamanho, -1, false},
        {5, 256, kTipoSinal, 5812, EntradaCampo::Tamanho, -1, false},
        {5, -3, kTipoSinal, 5811, EntradaCampo::Tamanho, -1, false},
        {5, 4, kSemTipo, 5810, EntradaCampo::Tipo, -1, false},
        {5, 0, kSemTipo, 5811, EntradaCampo::Tamanho, -1, false},
        {5, 4, kTipoData, 5829, EntradaCampo::Tipo, -1, false},
        {5, 4, kTipoCodigoMovimento, 5829, EntradaCampo::Tipo, -1, false},
        {5, 4, kTipoDesconsiderar, 0, EntradaCampo::Ordem, -1, false},
        {9, 255, kTipoSinal, 0, EntradaCampo::Ordem, -1, false},
        {0, 1, kTipoSinal, 0, EntradaCampo::Ordem, -1, false},
        {1, 1, kTipoSinal, 0, EntradaCampo::Ordem, 0, true},
        {4, 1, kTipoHistoricoMovimento, 0, EntradaCampo::Ordem, 3, true},
    };
    for (const CasoInclusao& k : casos) {
        SCOPED_TRACE(std::to_string(k.ordem) + " " + std::to_string(k.tamanho) + " " +
                     std::to_string(k.tipo));
        const AvaliacaoCampo a = c.AvaliaInclusao(k.ordem, k.tamanho, k.tipo);
        EXPECT_EQ(a.mensagem, k.mensagem);
        // Refusals are checked only for focus; acceptances are checked for index, confirmation and
        // the built field.
        if (a.Aceita()) {
            EXPECT_EQ(a.indice, k.indice);
            EXPECT_EQ(a.confirmar, k.confirmar);
            EXPECT_EQ(a.campo.Tamanho, k.tamanho);
            EXPECT_EQ(TipoDoCampo(a.campo), k.tipo);
        } else {
            EXPECT_EQ(a.foco, k.foco);
        }
    }
}

TEST(CamposLeiaute, AcrescentarNumaOrdemAlemDoFimFicaComAProximaOrdem) {
    CamposLeiaute c = Com(kTres);
    // Order 9 with 3 rows appends as row 4 (32-32); NumeroCampo keeps 9, and ProximaOrdem counts
    // rows, giving 5.
    const AvaliacaoCampo a = c.AvaliaInclusao(9, 1, kTipoSinal);
    c.Insere(a.indice, a.campo);
    EXPECT_EQ(Descreve(c).back(), "4 Sinal 32-32");
    EXPECT_EQ(c.Linhas().back().campo.NumeroCampo, 9);
    EXPECT_EQ(c.ProximaOrdem(), 5);
}

struct CasoAlteracao {
    int ordem, tipo, atual;
    uint32_t mensagem;
    EntradaCampo foco;
    bool confirmar;
};

TEST(CamposLeiaute, AlterarExigeUmaOrdemExistenteETipoSemRepeticao) {
    const CamposLeiaute c = Com(kTres);
    // Size is 8 in every case. Orders 4 and 0 name no row. Changing row 1 to Documento clashes
    // with row 2. Row 1 may keep its own kind, Data, without confirmation because it is the
    // current row. Order 2 while row 0 is current, and any order with no current row, ask for
    // confirmation.
    const CasoAlteracao casos[] = {
        {4, kTipoSinal, 0, 5830, EntradaCampo::Ordem, false},
        {0, kTipoSinal, 0, 5830, EntradaCampo::Ordem, false},
        {1, kTipoDocumento, 0, 5829, EntradaCampo::Tipo, false},
        {1, kTipoData, 0, 0, EntradaCampo::Ordem, false},
        {1, kTipoSinal, 0, 0, EntradaCampo::Ordem, false},
        {2, kTipoDocumento, 0, 0, EntradaCampo::Ordem, true},
        {3, kTipoSinal, -1, 0, EntradaCampo::Ordem, true},
    };
    for (const CasoAlteracao& k : casos) {
        SCOPED_TRACE(std::to_string(k.ordem) + " " + std::to_string(k.tipo));
        const AvaliacaoCampo a = c.AvaliaAlteracao(k.ordem, 8, k.tipo, k.atual);
        EXPECT_EQ(a.mensagem, k.mensagem);
        if (a.Aceita()) {
            EXPECT_EQ(a.indice, k.ordem - 1);
            EXPECT_EQ(a.confirmar, k.confirmar);
        } else {
            EXPECT_EQ(a.foco, k.foco);
        }
    }
}

TEST(CamposLeiaute, TipoDoCampoSegueAOrdemDosIndicadores) {
    _REGEXTLAYFIXOPS campo{};
    EXPECT_EQ(TipoDoCampo(campo), kSemTipo);
    EXPECT_EQ(NomeTipoCampo(kSemTipo), "");
    // Each flag set next comes earlier in the checking order, so it takes over: 6, then 4, then 2.
    campo.EhHistoricoMovimento = 1;
    EXPECT_EQ(TipoDoCampo(campo), kTipoHistoricoMovimento);
    campo.EhValor = 1;
    EXPECT_EQ(TipoDoCampo(campo), kTipoValor);
    campo.EhNulo = 1;
    EXPECT_EQ(TipoDoCampo(campo), kTipoDesconsiderar);
    EXPECT_EQ(NomeTipoCampo(kTipoCodigoMovimento), "Código Movimento");
}

TEST(CamposLeiaute, MontaCampoGuardaAOrdemNumByte) {
    // 255 fits in the byte; 256 does not and is kept as 0.
    EXPECT_EQ(MontaCampo(255, 3, kTipoValor).NumeroCampo, 255);
    EXPECT_EQ(MontaCampo(256, 3, kTipoValor).NumeroCampo, 0);
    const _REGEXTLAYFIXOPS c = MontaCampo(2, 3, kTipoSinal);
    // Exactly one kind flag is set.
    EXPECT_EQ(c.EhSinal + c.EhData + c.EhDocumento + c.EhValor + c.EhNulo + c.EhCodigoMovimento +
                  c.EhHistoricoMovimento,
              1);
}

TEST(CamposLeiaute, CarregarDescartaAsPosicoesDoArmazenamento) {
    _REGEXTLAYFIXOPS armazenado = MontaCampo(1, 8, kTipoData);
    // These stored positions must not survive Carrega.
    armazenado.Posicao = 7;
    armazenado.PosicaoProx = 9;
    CamposLeiaute c;
    c.Carrega({armazenado, MontaCampo(2, 4, kTipoValor)});
    EXPECT_EQ(c.Linhas()[0].campo.Posicao, 0u);
    EXPECT_EQ(c.Linhas()[0].campo.PosicaoProx, 0u);
    EXPECT_EQ(Descreve(c), (std::vector<std::string>{"1 Data 1-8", "2 Valor 9-12"}));
}

// `linhas` is only a count: the plan reads just the number of rows and the positions.
struct CasoPlano {
    int linhas;
    std::vector<int32_t> posicoes;
    std::string esperado;  // R<posição>><próxima>, A, E<posição>
};

TEST(CamposLeiaute, PlanoReescreveAcrescentaEExclui) {
    const CasoPlano casos[] = {
        {2, {11, 12, 13, 14}, "R11>12 R12>0 E13 E14"},
        {6, {11, 12, 13, 14}, "R11>12 R12>13 R13>14 R14>0 A A"},
        {3, {}, "A A A"},
        {0, {5, 6}, "E5 E6"},
        {2, {21, 8}, "R21>8 R8>0"},
    };
    for (const CasoPlano& k : casos) {
        // Every row is the same, since only the rows' count shapes the plan.
        std::vector<Campo> campos(k.linhas, Campo{kTipoDesconsiderar, 2});
        std::string plano;
        for (const GravacaoCampo& g : PlanoGravacao(Com(campos).Linhas(), k.posicoes)) {
            plano += plano.empty() ? "" : " ";
            if (g.acao == GravacaoCampo::Regrava) {
                EXPECT_EQ(g.campo.Posicao, static_cast<uint32_t>(g.posicao));
                plano +=
                    "R" + std::to_string(g.posicao) + ">" + std::to_string(g.campo.PosicaoProx);
            } else if (g.acao == GravacaoCampo::Acrescenta) {
                EXPECT_EQ(g.posicao, 0);
                plano += "A";
            } else {
                plano += "E" + std::to_string(g.posicao);
            }
        }
        EXPECT_EQ(plano, k.esperado);
    }
}

namespace {

// A layout store that keeps the live fields of one layout in chain order and can fail the n-th
// field write.
class LeiautesEmMemoria : public ITQCL_ImportacaoCBN {
  public:
    HRESULT Inicializa() override { return S_OK; }
    HRESULT Finaliza() override { return S_OK; }
    // Only Exclui and Grava are reached by GravaCamposLeiaute; the other calls return E_NOTIMPL.
    HRESULT BuscaApenasPonteirosLayFixo(int32_t, int32_t, int32_t*) override { return E_NOTIMPL; }
    HRESULT BuscaQuantidadeCamposLayFixo(int32_t, uint16_t*) override { return E_NOTIMPL; }
    HRESULT BuscaRegistrosLayFixo(int32_t, int32_t, int32_t*, _REGEXTLAYFIXOPS*) override {
        return E_NOTIMPL;
    }
    // A failed call leaves the chain untouched, as a store would after a failure.
    HRESULT Exclui(int32_t lPosicao) override {
        if (Falha()) {
            return E_FAIL;
        }
        std::erase(cadeia, lPosicao);
        return S_OK;
    }
    HRESULT Grava(int32_t, int32_t lPosicaoIn, const _REGEXTLAYFIXOPS& campo,
                  int32_t* lPosicaoOut) override {
        if (Falha()) {
            return E_FAIL;
        }
        // Position 0 means a new record: positions are handed out from 101 up and added to the end
        // of the chain.
        if (lPosicaoIn == 0) {
            lPosicaoIn = ++ultima;
            cadeia.push_back(lPosicaoIn);
        }
        tamanhos[lPosicaoIn] = campo.Tamanho;
        *lPosicaoOut = lPosicaoIn;
        return S_OK;
    }
    HRESULT Le(int32_t, _REGEXTLAYFIXOPS*) override { return E_NOTIMPL; }
    HRESULT GravaNomeLeiaute(int32_t, const _REGEXTNOMEPS&, int32_t*) override { return E_NOTIMPL; }
    HRESULT BuscaQuantidadeLeiautes(uint16_t*) override { return E_NOTIMPL; }
    HRESULT BuscaApenasPonteirosLeiaute(int32_t, int32_t*) override { return E_NOTIMPL; }
    HRESULT BuscaRegistrosLeiaute(int32_t, int32_t*, _REGEXTNOMEPS*) override { return E_NOTIMPL; }
    HRESULT LeLeiaute(int32_t, _REGEXTNOMEPS*) override { return E_NOTIMPL; }
    HRESULT ExcluiLeiaute(int32_t) override { return E_NOTIMPL; }
    HRESULT ExisteLayout(const std::string&, int32_t*, _REGEXTNOMEPS*) override {
        return E_NOTIMPL;
    }

    // The sizes of the live fields in chain order.
    std::vector<int> Tamanhos() const {
        std::vector<int> t;
        for (int32_t p : cadeia) {
            t.push_back(tamanhos.at(p));
        }
        return t;
    }

    // `cadeia`: live positions in chain order. `tamanhos`: size by position, which is also kept
    // for deleted records. `ultima`: the last position handed out.
    std::vector<int32_t> cadeia;
    std::map<int32_t, int> tamanhos;
    int32_t ultima = 100;
    int falharNaChamada = 0;  // 0: never

  private:
    // Counts calls down: with 3, the third Exclui or Grava call fails; the count is then 0, so
    // later calls succeed.
    bool Falha() { return falharNaChamada != 0 && --falharNaChamada == 0; }
};

// Rows of Desconsiderar with the given sizes.
std::vector<Campo> Tamanhos(const std::vector<int>& tamanhos) {
    std::vector<Campo> campos;
    for (int t : tamanhos) {
        campos.push_back({kTipoDesconsiderar, t});
    }
    return campos;
}

}  // namespace

TEST(CamposLeiaute, GravacaoInterrompidaPodeSerRepetidaSemDuplicarCampos) {
    struct Caso {
        std::vector<int> antes, depois;
        int falha;
        uint32_t codigo;
    };
    // First case: saving {1,2} gives 101 and 102; the 4th call fails after R101, R102 and an
    // append of 103; the retry rewrites three records and appends one. Second case: R101 and E102
    // succeed and E103 fails. Third case: the first append fails, so nothing is written.
    const Caso casos[] = {
        {{1, 2}, {3, 4, 5, 6}, 4, kErroGravaCampo},
        {{1, 2, 3, 4}, {5}, 3, kErroExcluiCampo},
        {{}, {7, 8}, 1, kErroGravaCampo},
    };
    for (const Caso& k : casos) {
        LeiautesEmMemoria leiautes;
        std::vector<int32_t> posicoes;
        ASSERT_EQ(
            GravaCamposLeiaute(leiautes, 1, Com(Tamanhos(k.antes)).Linhas(), posicoes, nullptr),
            S_OK);
        // A first save from empty positions appends every row, and the positions match the chain.
        EXPECT_EQ(posicoes, leiautes.cadeia);

        const CamposLeiaute depois = Com(Tamanhos(k.depois));
        leiautes.falharNaChamada = k.falha;
        uint32_t codigo = 0;
        EXPECT_EQ(GravaCamposLeiaute(leiautes, 1, depois.Linhas(), posicoes, &codigo), E_FAIL);
        EXPECT_EQ(codigo, k.codigo);
        // After the failure, the positions still match what the store holds.
        EXPECT_EQ(posicoes, leiautes.cadeia);

        EXPECT_EQ(GravaCamposLeiaute(leiautes, 1, depois.Linhas(), posicoes, nullptr), S_OK);
        EXPECT_EQ(posicoes, leiautes.cadeia);
        // The retry leaves exactly the new sizes, in order, with no duplicate records.
        EXPECT_EQ(leiautes.Tamanhos(), k.depois);
    }
}
