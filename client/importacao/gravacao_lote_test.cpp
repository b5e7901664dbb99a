// An import stores the same statement files and writes the same errors file whether its entries
// go to the server in lists or one by one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/importacao/gravacao_lancamentos.h"
#include "client/importacao/importacao_fixture.h"
#include "foundation/test_support.h"

namespace {

constexpr HRESULT kDiscoCheio = static_cast<HRESULT>(0x80043EB8u);

// Whether the server refuses to store the entry (a full disk, say), when refusals are on.
bool Recusada(const tagREGEXT_BANPS& r, bool recusa) {
    return recusa && r.Documento % 7 == 0;
}

// The statement object with its list call, refusing some entries when asked to.
class ExtratoComLote : public TQCL_Extrato {
  public:
    explicit ExtratoComLote(bool recusa) : recusa_(recusa) {}
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* r, int32_t lNumeroSessao, HRESULT* resultados,
                      int32_t* posicoes) override {
        std::vector<tagREGEXT_BANPS> aceitas;
        for (int32_t i = 0; i < lQuantidade; ++i) {
            if (!Recusada(r[i], recusa_)) {
                aceitas.push_back(r[i]);
            }
        }
        std::vector<HRESULT> hr(aceitas.size());
        std::vector<int32_t> pos(aceitas.size());
        const HRESULT geral =
            TQCL_Extrato::GravaLote(iFilial, iConta, static_cast<int32_t>(aceitas.size()),
                                    aceitas.data(), lNumeroSessao, hr.data(), pos.data());
        for (int32_t i = 0, k = 0; i < lQuantidade; ++i) {
            const bool recusada = Recusada(r[i], recusa_);
            resultados[i] = recusada ? kDiscoCheio : hr[static_cast<size_t>(k)];
            posicoes[i] = recusada ? 0 : pos[static_cast<size_t>(k++)];
        }
        return geral;
    }

  private:
    bool recusa_;
};

// The statement object of a server without the list call: the import falls back to Grava.
class ExtratoSemLote : public TQCL_Extrato {
  public:
    explicit ExtratoSemLote(bool recusa) : recusa_(recusa) {}
    HRESULT GravaLote(uint16_t, uint16_t, int32_t, const tagREGEXT_BANPS*, int32_t, HRESULT*,
                      int32_t*) override {
        ++listasRecusadas;
        return E_NOTIMPL;
    }
    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& r, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override {
        ++gravacoes;
        if (Recusada(r, recusa_)) {
            return kDiscoCheio;
        }
        return TQCL_Extrato::Grava(lPosicaoIn, r, lNumeroSessao, lPosicaoOut);
    }
    int listasRecusadas = 0;
    int gravacoes = 0;

  private:
    bool recusa_;
};

// Lines of June 2010 over several lists, with repeats of lines of the same list and of earlier
// lists, dates that do not exist, dates out of the period and a repeat of a stored entry.
std::string Csv() {
    std::string texto;
    char linha[96];
    for (int i = 1; i <= 2600; ++i) {
        int n = i;
        if (i % 97 == 0) {
            n = i - 3;
        } else if (i == 1500) {
            n = 10;
        }
        const char* data = i % 250 == 0 ? "31/06/2010" : i % 333 == 0 ? "15/07/2010" : nullptr;
        char dia[16];
        std::snprintf(dia, sizeof dia, "%02d/06/2010", n % 30 + 1);
        std::snprintf(linha, sizeof linha, "%s;%d;%c;%d,%02d;LANCAMENTO %d\n", data ? data : dia, n,
                      n % 3 ? 'C' : 'D', n % 700 + 1, n % 100, n);
        texto += linha;
    }
    return texto;
}

// Transactions with the bank's ids: an id repeated, and equal transactions with other ids.
std::string Ofx() {
    std::string texto = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<BANKTRANLIST>\n";
    char transacao[256];
    for (int i = 1; i <= 2300; ++i) {
        const int id = i % 89 == 0 ? i - 1 : i;
        const int n = i % 101 == 0 ? i - 2 : i;
        std::snprintf(transacao, sizeof transacao,
                      "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>201006%02d120000\n<TRNAMT>%d.%02d\n"
                      "<FITID>ID%d\n<CHECKNUM>%d\n<MEMO>LANCAMENTO %d\n</STMTTRN>\n",
                      n % 30 + 1, n % 700 + 1, n % 100, id, n, n);
        texto += transacao;
    }
    return texto + "</BANKTRANLIST>\n</OFX>\n";
}

struct Caso {
    const char* nome;
    bool ofx;
    bool recusa;  // the server refuses to store some entries
};

class GravacaoEmLotes : public Importacao, public ::testing::WithParamInterface<Caso> {};

TEST_P(GravacaoEmLotes, MesmosArquivosQueUmAUm) {
    if (GetParam().ofx) {
        pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("OFX", kLeiauteOfx));
        pedido.tipoLeiaute = kLeiauteOfx;
    }
    GravaArquivo(pedido.arquivo, GetParam().ofx ? Ofx() : Csv());
    ExtratoComLote emLote(GetParam().recusa);
    ExtratoSemLote umAUm(GetParam().recusa);
    ASSERT_EQ(emLote.Inicializa("EMP1", 1, 1), S_OK);
    ASSERT_EQ(umAUm.Inicializa("EMP1", 1, 1), S_OK);
    // One entry already stored in both statements, repeated by the file.
    tagREGEXT_BANPS gravado{};
    std::snprintf(gravado.Data, sizeof gravado.Data, "06/06/10");
    gravado.Valor = CURRENCY{60500};
    gravado.Natureza = '+';
    gravado.Documento = 5;
    std::snprintf(gravado.cHistBco, sizeof gravado.cHistBco, "LANCAMENTO 5");
    int32_t posicao = 0;
    ASSERT_EQ(empresa.Extrato().GravaEx(1, 12, 0, gravado, 1, &posicao), S_OK);
    ASSERT_EQ(empresa.Extrato().GravaEx(1, 13, 0, gravado, 1, &posicao), S_OK);

    pedido.conta = 12;
    const ResultadoImportacao emLotes =
        ImportaExtratos(pedido, emLote, leiautes, contas, interacao);
    const std::string errosEmLotes = Erros();
    pedido.conta = 13;
    const ResultadoImportacao umAUmResultado =
        ImportaExtratos(pedido, umAUm, leiautes, contas, interacao);

    EXPECT_GT(emLotes.importados, kEntradasPorLote);
    EXPECT_NE(errosEmLotes.find(" j\xE1 gravado"), std::string::npos);
    EXPECT_GT(emLotes.duplicados, 20u);
    EXPECT_EQ(emLotes.importados, umAUmResultado.importados);
    EXPECT_EQ(emLotes.recusados, umAUmResultado.recusados);
    EXPECT_EQ(emLotes.recusasPorMotivo, umAUmResultado.recusasPorMotivo);
    EXPECT_EQ(errosEmLotes, Erros());
    EXPECT_EQ(umAUm.listasRecusadas, 1);
    const uint64_t naoGravados =
        umAUmResultado.recusasPorMotivo[static_cast<size_t>(MotivoRecusa::NaoGravado)];
    EXPECT_EQ(naoGravados > 0, GetParam().recusa);
    EXPECT_EQ(static_cast<uint64_t>(umAUm.gravacoes), umAUmResultado.importados + naoGravados);
    const auto& pasta = empresa.Pasta();
    EXPECT_EQ(LeArquivo(pasta.Em("CLE00012.001")), LeArquivo(pasta.Em("CLE00013.001")));
    EXPECT_EQ(LeArquivo(pasta.Em("CLC00012.001")), LeArquivo(pasta.Em("CLC00013.001")));
}

INSTANTIATE_TEST_SUITE_P(Importacao, GravacaoEmLotes,
                         ::testing::Values(Caso{"Csv", false, false}, Caso{"Ofx", true, false},
                                           Caso{"CsvComRecusas", false, true},
                                           Caso{"OfxComRecusas", true, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
