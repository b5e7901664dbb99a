// Loading a company: the journal files it writes, and files it refuses without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "foundation/currency.h"
#include "foundation/dates.h"
#include "foundation/suite/filial.h"
#include "foundation/text.h"
#include "suite/instalacao_teste.h"

namespace {

using nlohmann::json;

// Fixture over the example installation. Contabil builds paths in the company's accounting folder,
// where the journal files land.
class Carga : public InstalacaoExemplo {
  protected:
    std::string Contabil(const std::string& nome) const { return Em("dados/cn/" + nome); }

    // Opens the branch service for kEmpresaExemplo and counts branches. After the trimmed load
    // this gives 1; after refused loads it must still give 2. EXPECT rather than ASSERT lets a
    // failing call still return n, starting at 0.
    uint16_t QuantidadeFiliais() {
        std::unique_ptr<ITQCN_Filial> filiais;
        uint16_t n = 0;
        EXPECT_EQ(CriaServico(filiais), S_OK);
        EXPECT_EQ(filiais->Inicializa(kEmpresaExemplo, 1, 1), S_OK);
        EXPECT_EQ(filiais->CountBranches(&n), S_OK);
        return n;
    }
};

// Reads June's journal back byte by byte. The CNLC file is 36-byte records: record 0 is all zeros,
// then the six entries in order. Each complement is read from CNLH at the record's offset up to
// the first NUL. Expected texts end with a carriage return, while an inner line break stays as \n.
TEST_F(Carga, DiarioContabilLidoRegistroARegistro) {
    const std::string cnlc = LeArquivo(Contabil("CNLC0610.DAT"));
    const std::string cnlh = LeArquivo(Contabil("CNLH0610.DAT"));
    // One zeroed leading record plus six entries gives 36 × 7 = 252 bytes.
    ASSERT_EQ(cnlc.size(), 36u * 7);
    EXPECT_EQ(cnlc.substr(0, 36), std::string(36, '\0'));
    struct Esperado {
        int32_t documento;
        int64_t valor;
        uint16_t debito, credito;
        int16_t historico, filial;
        uint8_t dia, excluido;
        const char* complemento;  // nullptr: none
    } esperados[] = {
        {1001, 1500'0000, 3, 6, 2, 1, 1, 0, "NF 1001\r"},
        {123, 350'0000, 9, 3, 1, 1, 2, 0, "NF 123\n4455\r"},
        {0, 1000'0000, 4, 3, 12, 1, 10, 0, nullptr},
        {55, 80'0000, 13, 4, 40, 2, 15, 0, nullptr},
        {0, 45'9000, 12, 3, 3, 1, 25, 0, nullptr},
        {0, 500'0000, 3, 11, 0, 2, 28, 1, nullptr},
    };
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        const Esperado& e = esperados[i];
        // Entry i sits in record i + 1 because record 0 is the zeroed slot. Fields are at fixed
        // offsets: document 0, complement offset 4, value 16, debit and credit accounts 24 and 26,
        // history 30, branch 32, day 34, deleted flag 35.
        const std::string reg = cnlc.substr(36 * (i + 1), 36);
        EXPECT_EQ(Campo<int32_t>(reg[0], 0), e.documento) << i;
        EXPECT_EQ(Campo<int64_t>(reg[0], 16), e.valor) << i;
        EXPECT_EQ(Campo<uint16_t>(reg[0], 24), e.debito) << i;
        EXPECT_EQ(Campo<uint16_t>(reg[0], 26), e.credito) << i;
        EXPECT_EQ(Campo<int16_t>(reg[0], 30), e.historico) << i;
        EXPECT_EQ(Campo<int16_t>(reg[0], 32), e.filial) << i;
        EXPECT_EQ(Campo<uint8_t>(reg[0], 34), e.dia) << i;
        EXPECT_EQ(Campo<uint8_t>(reg[0], 35), e.excluido) << i;
        // An offset of 0 means no complement. Otherwise it indexes the month's CNLH bytes, and the
        // ASSERT keeps c_str() + offset inside the file.
        const auto deslocamento = Campo<uint32_t>(reg[0], 4);
        if (e.complemento == nullptr) {
            EXPECT_EQ(deslocamento, 0u) << i;
        } else {
            ASSERT_LT(deslocamento, cnlh.size()) << i;
            EXPECT_EQ(std::string(cnlh.c_str() + deslocamento), e.complemento) << i;
        }
    }
    // May holds one entry: 72 bytes is the zero record plus one, dated day 31. Its complement is
    // stored in Windows-1252, so the accented UTF-8 text is converted before comparing.
    const std::string maio = LeArquivo(Contabil("CNLC0510.DAT"));
    ASSERT_EQ(maio.size(), 72u);
    EXPECT_EQ(Campo<uint8_t>(maio[36], 34), 31);
    const auto deslocamento = Campo<uint32_t>(maio[36], 4);
    EXPECT_EQ(std::string(LeArquivo(Contabil("CNLH0510.DAT")).c_str() + deslocamento),
              Utf8ParaCp1252("VENDA À VISTA") + "\r");
}

// A second load replaces rather than merges. One branch remains, and June shrinks to the zero
// record plus one entry (72 bytes). May's files, absent from the new load, are deleted by
// GravacaoDiario::Conclui.
TEST_F(Carga, NovaCargaSubstituiOsDadosEOsMesesDoDiario) {
    const std::string arquivo = Variante([](json& j) {
        j["filiais"].erase(1);
        j["usuarios"].erase(2);
        // Branch lists are set to {1} so they name only the branch that remains.
        j["usuarios"][0]["filiais"] = {1};
        j["contas_bancarias"][1]["filiais"] = {1};
        j["tesouraria"] = json::array();
        j["saldos_contabeis"].erase(3);
        // Keeps only entry 1, so June ends with one record and May with none.
        j["lancamentos_contabeis"] = {j["lancamentos_contabeis"][1]};
    });
    std::string erro;
    ASSERT_EQ(CarregaEmpresa(kEmpresaExemplo, arquivo, erro), S_OK) << erro;
    EXPECT_EQ(QuantidadeFiliais(), 1);
    EXPECT_EQ(LeArquivo(Contabil("CNLC0610.DAT")).size(), 72u);
    EXPECT_FALSE(std::filesystem::exists(Contabil("CNLC0510.DAT")));
    EXPECT_FALSE(std::filesystem::exists(Contabil("CNLH0510.DAT")));
}

TEST_F(Carga, ArquivoRecusadoNaoGravaNada) {
    const std::string cnlcAntes = LeArquivo(Contabil("CNLC0610.DAT"));
    struct Caso {
        std::function<void(json&)> muda;
        const char* mensagem;
    } casos[] = {
        {[](json& j) { j["filiais"][1]["codigo"] = "20"; },
         "filiais[1].codigo: esperado um número inteiro"},
        {[](json& j) { j["filiais"][0].erase("nome"); },
         "filiais[0]: falta o campo obrigatório \"nome\""},
        {[](json& j) { j["filiais"][1]["numero"] = 1; }, "filiais[1].numero: número 1 repetido"},
        {[](json& j) { j["filiais"][1]["numero"] = 1000; },
         "filiais[1].numero: número fora do intervalo 1 a 999"},
        {[](json& j) { j["tesouraria"][0]["data_lancamento"] = "31/02/2010"; },
         "tesouraria[0].data_lancamento: \"31/02/2010\" não é uma data"},
        {[](json& j) { j["tesouraria"][0]["data_lancamento"] = "2010-06-01"; },
         "tesouraria[0].data_lancamento: \"2010-06-01\" não é uma data"},
        {[](json& j) { j["lancamentos_contabeis"][2]["valor"] = "1.23,4"; },
         "lancamentos_contabeis[2].valor: \"1.23,4\" não é um valor"},
        {[](json& j) { j["tesouraria"][1]["valor"] = 350; },
         "tesouraria[1].valor: esperado um valor em texto"},
        {[](json& j) { j["lancamentos_contabeis"][0]["valor"] = "0,00"; },
         "lancamentos_contabeis[0].valor: o valor deve ser maior que zero"},
        {[](json& j) { j["usuarios"][0]["filiais"][1] = 7; },
         "usuarios[0].filiais[1]: 7 não está em filiais"},
        {[](json& j) { j["tesouraria"][1]["itens"][0]["conta"] = 99; },
         "tesouraria[1].itens[0].conta: 99 não está em plano_contas"},
        {[](json& j) { j["contas_bancarias"][0]["gerente"] = "X"; },
         "contas_bancarias[0].gerente: campo desconhecido"},
        {[](json& j) { j["historicos"][0]["descricao"] = "PAGTO \u20ac \u2603"; },
         "historicos[0].descricao: texto com caractere que o Windows-1252 não representa"},
        {[](json& j) { j["empresa"]["periodo_final"] = "31/12/2009"; },
         "empresa.periodo_final: o período termina antes de começar"},
        {[](json& j) {
             // The same order rule holds within one year: a period ending one day before it starts
             // is refused.
             j["empresa"]["periodo_inicial"] = "05/06/2027";
             j["empresa"]["periodo_final"] = "04/06/2027";
         },
         "empresa.periodo_final: o período termina antes de começar"},
        {[](json& j) { j["saldos_contabeis"][0]["data"] = "01/01/2100"; },
         "saldos_contabeis[0].data: \"01/01/2100\" não é uma data DD/MM/AAAA entre 01/01/1927 e "
         "31/12/2099"},
        {[](json& j) { j["lancamentos_contabeis"][1]["complemento"] = std::string(255, 'A'); },
         "lancamentos_contabeis[1].complemento: texto com mais de 254 caracteres"},
    };
    std::string erro;
    for (const Caso& c : casos) {
        const std::string arquivo = Variante(c.muda);
        EXPECT_EQ(CarregaEmpresa(kEmpresaExemplo, arquivo, erro), E_INVALIDARG) << c.mensagem;
        // rfind with position 0 only matches at the start, so this checks the message begins with
        // the file name.
        EXPECT_EQ(erro.rfind(arquivo + ": ", 0), 0u) << erro;
        EXPECT_NE(erro.find(c.mensagem), std::string::npos) << erro;
    }

    // The duplicate key is built on the raw text, since a parsed nlohmann::json object cannot hold
    // a repeated key. Inserting the razao_social line before itself repeats it in the same object.
    std::string texto = LeArquivo(kArquivoExemplo);
    const std::string repetida = "\"razao_social\": \"Empresa Demonstração Ltda.\",";
    texto.insert(texto.find(repetida), repetida);
    GravaArquivo(Em("repetida.json"), texto);
    EXPECT_EQ(CarregaEmpresa(kEmpresaExemplo, Em("repetida.json"), erro), E_INVALIDARG);
    EXPECT_NE(erro.find("empresa.razao_social: chave repetida no mesmo objeto"), std::string::npos)
        << erro;
    GravaArquivo(Em("cortada.json"), "{\n\"empresa\": {\n");
    EXPECT_EQ(CarregaEmpresa(kEmpresaExemplo, Em("cortada.json"), erro), E_INVALIDARG);
    EXPECT_NE(erro.find("JSON malformado na linha 3"), std::string::npos) << erro;

    EXPECT_EQ(QuantidadeFiliais(), 2);
    EXPECT_EQ(LeArquivo(Contabil("CNLC0610.DAT")), cnlcAntes);
    // GravacaoDiario names temporaries "<final>.tmp<pid>", and none may remain after a refused
    // load.
    for (const auto& entrada : std::filesystem::directory_iterator(Em("dados/cn"))) {
        EXPECT_EQ(entrada.path().filename().string().find(".tmp"), std::string::npos);
    }
}

// An unregistered company gives SUITE_E_EMPRESA. RegistraEmpresa refuses an over-long name and one
// containing a backslash. With empty temporary hives in scope, the load fails with SUITE_E_BANCO
// and an error naming the install command.
TEST_F(Carga, EmpresaNaoCadastradaEInstalacaoAusente) {
    std::string erro;
    EXPECT_EQ(CarregaEmpresa("Outra Empresa", kArquivoExemplo, erro), SUITE_E_EMPRESA);
    EXPECT_NE(erro.find("empresa \"Outra Empresa\" não cadastrada"), std::string::npos) << erro;
    EXPECT_EQ(RegistraEmpresa("Nome Comprido Demais Para A Suite", Em("x"), "", "", erro),
              E_INVALIDARG);
    EXPECT_EQ(RegistraEmpresa("A\\B", Em("x"), "", "", erro), E_INVALIDARG);
    HivesTemporarios vazios;
    EXPECT_EQ(CarregaEmpresa(kEmpresaExemplo, kArquivoExemplo, erro), SUITE_E_BANCO);
    EXPECT_NE(erro.find("vozsuite instalar"), std::string::npos) << erro;
}

}  // namespace
