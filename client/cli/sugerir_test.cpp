// The reconciliation suggestions as people use them: a real conciliacao and a real rivedu on a
// small company whose June 2010 holds one pairing of each kind the automatic reconciliation
// leaves open (a cheque cleared three days later with its number only in the bank's history, a
// deposit of three cheques, a PIX with the payer's name, a card settlement net of its fee, a
// transfer booked on the wrong day, a payment the bank made in two debits), a bank fee with no
// partner and a PIX of an amount the treasury has only a month away, from another payer.
#include <algorithm>
#include <sstream>

#include "client/cli/linha_de_comando_teste.h"
#include "client/sessao/sessao_cliente.h"
#include "client/sugestoes/descricoes_tesouraria.h"
#include "client/sugestoes/sugestoes_conciliacao.h"
#include "foundation/dates.h"
#include "foundation/suite/fabrica_servicos.h"
#include "suite/registra_servicos.h"

namespace {

constexpr const char* kEmpresa = "Empresa Sugestoes";

class Sugerir : public LinhaDeComando {
  protected:
    Sugerir()
        : LinhaDeComando(kEmpresa, std::string(CLI_TESTDATA_DIR) + "/empresa-sugestoes.json") {}

    void SetUp() override {
        LinhaDeComando::SetUp();
        RegistraServicosSuite();
        const SaidaPrograma importar = ImportaCopia(
            "Texto separado por ; (CSV)", std::string(CLI_TESTDATA_DIR) + "/extrato-sugestoes.csv",
            "01/06/2010", "30/06/2010", {"--filial", "1", "--conta", "3"});
        ASSERT_EQ(importar.codigo, 0) << importar.texto;
    }

    SaidaPrograma Sugere(std::vector<std::string> extras) {
        std::vector<std::string> args{"sugerir",  "--filial",   "1",     "--conta",   "3",
                                      "--inicio", "01/06/2010", "--fim", "30/06/2010"};
        args.insert(args.end(), extras.begin(), extras.end());
        return Conciliacao(args);
    }

    static std::vector<std::string> Linhas(const std::string& texto) {
        std::vector<std::string> linhas;
        std::istringstream in(texto);
        for (std::string linha; std::getline(in, linha);) {
            linhas.push_back(linha);
        }
        return linhas;
    }

    tagARRAY_CONCILIACAO Periodo() {
        std::unique_ptr<ITQCL_Extrato> extrato;
        EXPECT_EQ(AbreExtrato({kEmpresa, 1, 1}, &extrato), S_OK);
        tagARRAY_CONCILIACAO lista;
        EXPECT_EQ(
            extrato->BuscaConciliacao("T", "T", CodificaData(1, 6, 2010), CodificaData(30, 6, 2010),
                                      CodificaData(1, 6, 2010), 3, 1, &lista),
            S_OK);
        extrato->Finaliza();
        return lista;
    }
};

TEST_F(Sugerir, CadaTipoDeParEmCsvEAceitaOsDeOitentaOuMais) {
    const SaidaPrograma csv = Sugere({"--csv"});
    ASSERT_EQ(csv.codigo, 0) << csv.texto;
    const std::vector<std::string> linhas = Linhas(csv.texto);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0],
              "extrato_data;extrato_documento;extrato_valor;extrato_historico;tesouraria_data;"
              "tesouraria_documento;tesouraria_valor;tesouraria_historico;pontuacao;motivos");
    // Each row up to the score, and the reasons it must give.
    const struct {
        const char* inicio;
        std::vector<const char*> motivos;
    } esperadas[] = {
        {"15/06/2010;;1.250,00;CHEQUE COMPENSADO N 000854;12/06/2010;854;1.250,00;"
         "Pagto Laticínios Serra Azul - cheque 854;",
         {"mesmo valor", "3 dias depois", "documento 854 no histórico"}},
        {"10/06/2010;;800,00;PIX RECEBIDO MARIA APARECIDA SOUZA;09/06/2010;1234;800,00;"
         "Recebimento Maria Aparecida Souza NF 1234;",
         {"mesmo valor", "1 dia depois", "nome do pagador"}},
        {"10/06/2010 + 11/06/2010; + ;1.500,00 + 900,00;PIX ENVIADO DISTRIBUIDORA ALVORADA + PIX "
         "ENVIADO DISTRIBUIDORA ALVORADA;10/06/2010;5566;2.400,00;Pagto Distribuidora Alvorada "
         "NF 5566;",
         {"soma de 2 lançamentos", "nome do favorecido"}},
        {"11/06/2010;;2.350,00;DEPOSITO CHEQUE;10/06/2010 + 10/06/2010 + 10/06/2010; +  + ;"
         "1.000,00 + 850,00 + 500,00;Recebimento cheque Ana Lima + Recebimento cheque José Rocha + "
         "Recebimento cheque Rita Nunes;",
         {"soma de 3 lançamentos", "1 dia depois"}},
        {"11/06/2010;;1.953,00;CIELO VENDAS CREDITO;10/06/2010;;2.000,00;Vendas cartão Cielo "
         "10/06;",
         {"diferença de 47,00 (tarifa?)", "1 dia depois"}},
        {"20/06/2010;;3.000,00;TED RECEBIDA CARLOS ALMEIDA;02/06/2010;;3.000,00;Transferência de "
         "Carlos Almeida;",
         {"mesmo valor", "18 dias depois", "nome do pagador"}},
    };
    for (const auto& e : esperadas) {
        const auto linha = std::find_if(linhas.begin(), linhas.end(), [&](const std::string& l) {
            return l.rfind(e.inicio, 0) == 0;
        });
        ASSERT_NE(linha, linhas.end()) << e.inicio << "\n" << csv.texto;
        for (const char* motivo : e.motivos) {
            EXPECT_NE(linha->find(motivo), std::string::npos) << motivo << " em " << *linha;
        }
    }
    EXPECT_EQ(linhas.size(), 1 + std::size(esperadas)) << csv.texto;
    EXPECT_EQ(csv.texto.find("TARIFA"), std::string::npos) << csv.texto;
    EXPECT_EQ(csv.texto.find("ANA LIMA"), std::string::npos) << csv.texto;

    const SaidaPrograma texto = Sugere({"--minimo", "80"});
    ASSERT_EQ(texto.codigo, 0) << texto.texto;
    EXPECT_NE(texto.texto.find("3 sugestão(ões)."), std::string::npos) << texto.texto;

    // Nothing was recorded so far; then every suggestion of 80 or more is, on both sides.
    for (const tagREGEXT_BANPS& e : Periodo().pListaExtratos) {
        EXPECT_EQ(e.cTipoConciliacao, 0);
    }
    const SaidaPrograma aceitar = Sugere({"--aceitar", "80"});
    ASSERT_EQ(aceitar.codigo, 0) << aceitar.texto;
    EXPECT_NE(aceitar.texto.find("Aceitas: 3 sugestão(ões) com 80 pontos ou mais"),
              std::string::npos)
        << aceitar.texto;
    const tagARRAY_CONCILIACAO depois = Periodo();
    std::vector<uint32_t> numeros;
    for (const tagREGEXT_BANPS& e : depois.pListaExtratos) {
        const std::string historico(e.cHistBco);
        const bool aceito = historico.find("CHEQUE COMPENSADO") != std::string::npos ||
                            historico.find("MARIA") != std::string::npos ||
                            historico.find("ALVORADA") != std::string::npos;
        EXPECT_EQ(e.cTipoConciliacao, aceito ? 'M' : 0) << historico;
        if (aceito) {
            numeros.push_back(e.lNumeroConciliacao);
        }
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : depois.pListaTesouraria) {
        const uint32_t numero = static_cast<uint32_t>(
            t.iPonteiroContaEnt == 3 ? t.lNumeroConciliacaoEnt : t.lNumeroConciliacaoSai);
        const std::string documento(t.cNumeroDocumento);
        const bool aceito = documento == "854" || documento == "1234" || documento == "5566";
        EXPECT_EQ(numero != 0, aceito) << documento;
        if (aceito) {
            EXPECT_NE(std::find(numeros.begin(), numeros.end(), numero), numeros.end())
                << documento;
        }
    }
    // What was recorded is suggested no more.
    const SaidaPrograma denovo = Sugere({"--minimo", "80"});
    EXPECT_NE(denovo.texto.find("0 sugestão(ões)."), std::string::npos) << denovo.texto;
}

// A suggestion accepted after one of its entries changed is refused and records nothing; a
// suggestion rejected gives way to the entry's next best one.
TEST_F(Sugerir, RecusadaSeUmLancamentoMudouEOutraDepoisDeRejeitada) {
    std::unique_ptr<ITQCL_Extrato> extrato;
    ASSERT_EQ(AbreExtrato({kEmpresa, 1, 1}, &extrato), S_OK);
    DescricoesTesouraria descricoes(kEmpresa, 1, 1);
    SugestoesConciliacao sugestoes;
    const PeriodoSugestoes periodo{1, 3, CodificaData(1, 6, 2010), CodificaData(30, 6, 2010)};
    ASSERT_EQ(sugestoes.Carrega(
                  *extrato, periodo,
                  [&](const tagREG_TESOURARIA_CONCILIACAO& t) { return descricoes.Descricao(t); }),
              S_OK);
    const auto Do = [&](const char* historico) -> const SugestaoConciliacao* {
        for (const SugestaoConciliacao& s : sugestoes.Sugestoes()) {
            if (std::string(s.extratos[0].cHistBco).find(historico) != std::string::npos) {
                return &s;
            }
        }
        return nullptr;
    };
    const SugestaoConciliacao* cheque = Do("CHEQUE COMPENSADO");
    ASSERT_NE(cheque, nullptr);
    const SugestaoConciliacao copia = *cheque;

    // Someone else corrects the entry's history meanwhile.
    tagREGEXT_BANPS mudado = copia.extratos[0];
    std::snprintf(mudado.cHistBco, sizeof mudado.cHistBco, "CHEQUE COMPENSADO 854");
    int32_t posicao = 0;
    ASSERT_EQ(extrato->GravaEx(1, 3, static_cast<int32_t>(mudado.Posicao), mudado, 1, &posicao),
              S_OK);
    HRESULT hr = E_FAIL;
    const std::vector<ResultadoAceite> resultado = sugestoes.Aceita(*extrato, {copia}, &hr);
    EXPECT_EQ(hr, S_OK);
    ASSERT_EQ(resultado.size(), 1U);
    EXPECT_EQ(resultado[0], ResultadoAceite::Alterada);
    for (const tagREGEXT_BANPS& e : Periodo().pListaExtratos) {
        EXPECT_EQ(e.cTipoConciliacao, 0);
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : Periodo().pListaTesouraria) {
        EXPECT_EQ(t.lNumeroConciliacaoEnt | t.lNumeroConciliacaoSai, 0);
    }

    // The card settlement cannot be accepted as it stands: its fee is not booked.
    const SugestaoConciliacao* cartao = Do("CIELO");
    ASSERT_NE(cartao, nullptr);
    EXPECT_EQ(sugestoes.Aceita(*extrato, {*cartao}, &hr)[0], ResultadoAceite::Desequilibrada);

    const SugestaoConciliacao* pix = Do("MARIA");
    ASSERT_NE(pix, nullptr);
    const tagREGEXT_BANPS entrada = pix->extratos[0];
    EXPECT_EQ(std::string(pix->descricoes[0]), "Recebimento Maria Aparecida Souza NF 1234");
    sugestoes.Rejeita(*pix);
    const SugestaoConciliacao* outra = sugestoes.Melhor(entrada);
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(outra->descricoes[0], "Recebimento João Pereira NF 1240");
    EXPECT_LT(outra->pontuacao, 80);
    extrato->Finaliza();
}

}  // namespace
