// The suite's data services of a desktop reached over TLS (escritorio_rede_teste.h): the
// company's parameters, histories, history permissions, treasury entries and their items come from
// the server machine's suite, answered as the services over a suite database of the same company
// answer them.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "client/cli/escritorio_rede_teste.h"
#include "client/cli/saida_relatorio_teste.h"
#include "foundation/dates.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/historico.h"
#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/permissao_historico.h"
#include "foundation/suite/tesouraria.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/host/rpc/suite_proxies_cadastro.h"
#include "server/host/rpc/wire.h"
#include "suite/servicos_sqlite.h"

namespace {

// A company name for which Inicializa must fail.
constexpr const char* kOutraEmpresa = "Empresa que não existe";

// Values a call must leave alone, or overwrite.
constexpr unsigned char kMarca = 0xAB;

template <class R>
std::string Bytes(const R* registros, size_t n) {
    // Gives the raw object bytes, padding included. Two runs therefore compare equal only when
    // every byte a call left is the same.
    return std::string(reinterpret_cast<const char*>(registros), n * sizeof(R));
}

template <class R>
std::string Bytes(const R& registro) {
    return Bytes(&registro, 1);
}

template <class R>
std::vector<R> Marcados(size_t n) {
    std::vector<R> v(n);
    // The vector is value-initialised and then filled with kMarca. Any byte a call does not write
    // therefore shows as kMarca in Bytes.
    std::memset(static_cast<void*>(v.data()), kMarca, n * sizeof(R));
    return v;
}

std::string Hr(HRESULT hr) {
    return std::to_string(hr) + ";";
}

// Returns null when the current factory gives no object for I. Callers then return "sem serviço",
// which fails the comparison if only one side has the class.
template <class I>
std::unique_ptr<I> Novo() {
    std::unique_ptr<I> servico;
    CriaServico(servico);
    return servico;
}

// The calls are made first before Inicializa, with sentinel 5s and a marked record, to show both
// the refusal and whether the outputs were touched. They are repeated after Inicializa, and
// PeriodStart is read again after Refresh.
std::string Parametros(const std::string& empresa, uint16_t usuario) {
    auto p = Novo<ICompanyParameters>();
    if (!p) {
        return "sem serviço";
    }
    uint16_t inicio = 5;
    uint16_t fim = 5;
    int32_t quatro = 5;
    int32_t permissao = 5;
    REG_EMPRESA reg = Marcados<REG_EMPRESA>(1)[0];
    std::ostringstream s;
    s << Hr(p->PeriodStart(&inicio)) << inicio << ";" << Hr(p->ReadCompany(reg)) << Bytes(reg)
      << Hr(p->FourDigitYear(&quatro)) << quatro << ";";
    s << Hr(p->Inicializa(empresa, usuario, 1));
    s << Hr(p->PeriodStart(&inicio)) << Hr(p->PeriodEnd(&fim)) << std::to_string(inicio) << "-"
      << std::to_string(fim) << ";";
    s << Hr(p->ReadCompany(reg)) << Bytes(reg);
    s << Hr(p->FourDigitYear(&quatro)) << Hr(p->Permission(&permissao)) << std::to_string(quatro)
      << std::to_string(permissao) << ";";
    s << Hr(p->Refresh()) << Hr(p->PeriodStart(&inicio)) << std::to_string(inicio);
    return s.str();
}

std::string Historicos(const std::string& empresa) {
    auto h = Novo<ITQCN_Historico>();
    if (!h) {
        return "sem serviço";
    }
    // reg is not reset between the reads below. A read that does not write leaves the previous
    // record's bytes in the text.
    REG_HISTORICO reg = Marcados<REG_HISTORICO>(1)[0];
    int32_t n = 7;
    std::string nome;
    std::ostringstream s;
    s << Hr(h->Le(1, reg)) << Bytes(reg) << Hr(h->GetQuantidadeHistoricos(&n)) << n << ";";
    s << Hr(h->Inicializa(empresa, 1, 1));
    s << Hr(h->GetQuantidadeHistoricos(&n)) << std::to_string(n) << ";";
    for (uint16_t i : {1, 2, 3, 40, 999}) {
        s << Hr(h->Le(i, reg)) << Bytes(reg);
    }
    s << Hr(h->SelectHistory(2)) << Hr(h->GetNome(&nome)) << nome << ";";
    s << Hr(h->LeEspecial(1)) << Hr(h->AbreEspecial());
    // Runs from 0 to one past the count n, so the reads just outside that range are compared as
    // well.
    for (int32_t i = 0; i <= n + 1; ++i) {
        s << Hr(h->LeEspecial(i)) << Hr(h->GetNome(&nome)) << nome << ";";
    }
    // Reads again after FechaEspecial.
    s << Hr(h->FechaEspecial()) << Hr(h->LeEspecial(1));
    return s.str();
}

std::string Permissoes(const std::string& empresa) {
    auto p = Novo<IHistoryPermissions>();
    if (!p) {
        return "sem serviço";
    }
    std::ostringstream s;
    s << Hr(p->Inicializa(empresa));
    for (uint16_t usuario : {1, 2, 9}) {
        // The span limits how many codes the call may write. The whole 100-element buffer is
        // dumped, so any write past `quantos` shows up. Size 0 covers the empty case.
        for (size_t quantos : {size_t{100}, size_t{3}, size_t{0}}) {
            auto codigos = Marcados<int16_t>(100);
            s << Hr(p->RestrictedHistories(usuario, std::span(codigos.data(), quantos)))
              << Bytes(codigos.data(), codigos.size());
        }
    }
    return s.str();
}

// The entries of the whole treasury, by the pointers its query gives.
std::vector<REG_PONTEIRO_TESOURARIA> Lancamentos(ITreasury& t) {
    // An empty filter and an empty bank list select every entry. If the count fails the vector
    // stays empty, and the pointer call's result is not checked.
    int32_t n = 0;
    std::vector<REG_PONTEIRO_TESOURARIA> ponteiros;
    if (SUCCEEDED(t.BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA{}, "", 0, &n))) {
        ponteiros.resize(static_cast<size_t>(n));
        t.BuscaApenasPonteirosLancamentos(n, ponteiros.data());
    }
    return ponteiros;
}

std::string Tesouraria(const std::string& empresa) {
    auto t = Novo<ITreasury>();
    if (!t) {
        return "sem serviço";
    }
    // The sentinels and marked record show what the calls made before Inicializa leave.
    int32_t n = 7;
    tagREG_TESOURARIA_CONCILIACAO antes = Marcados<tagREG_TESOURARIA_CONCILIACAO>(1)[0];
    std::string velho = "velho";
    std::ostringstream s;
    s << Hr(t->BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA{}, "", 0, &n)) << n << ";"
      << Hr(t->BuscaComplementoLancamento(1, 1, &antes, &velho)) << Bytes(antes) << velho << ";";
    s << Hr(t->Inicializa(empresa, 1, 1));
    s << Hr(t->BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA{}, "", 0, &n))
      << "n=" << std::to_string(n) << ";";
    // Two more than found: those two stay as they were.
    auto ponteiros = Marcados<REG_PONTEIRO_TESOURARIA>(static_cast<size_t>(n) + 2);
    // Only n pointers are asked to be written into n + 2 marked slots, so the last two slots are
    // compared as they came back.
    s << Hr(t->BuscaApenasPonteirosLancamentos(n + 2, ponteiros.data()))
      << Bytes(ponteiros.data(), ponteiros.size());
    ponteiros.resize(static_cast<size_t>(n));
    auto registros = Marcados<tagREG_TESOURARIA_CONCILIACAO>(ponteiros.size());
    s << Hr(t->BuscaRegistrosLancamentos(n, ponteiros.data(), registros.data()))
      << Bytes(registros.data(), registros.size());
    // The complement starts as "velho", so a call that does not write it leaves that text in the
    // result.
    for (const REG_PONTEIRO_TESOURARIA& p : ponteiros) {
        tagREG_TESOURARIA_CONCILIACAO reg;
        std::string complemento = "velho";
        s << Hr(t->BuscaComplementoLancamento(p.lPosicaoReg, p.iMesAno, &reg, &complemento))
          << Bytes(reg) << complemento << ";";
    }
    REG_FILTRO_TESOURARIA filtro{};
    // Uses the open-only and date selectors, starting from the date of the middle record. For
    // example, 12 records give index 6. An empty list of records gives a start of 0.
    filtro.cSomenteAbertos = 'A';
    filtro.cSeletorData = 'D';
    filtro.lDataInicial = registros.empty() ? 0 : registros[registros.size() / 2].iDataLancamento;
    // The bank lists are codes ending in a newline, empty, two codes, a non-numeric code, and a
    // code with no final newline. Each count starts at -1 so a call that does not write it is
    // visible.
    for (const char* bancos : {"3\n", "", "4\n15\n", "x", "3"}) {
        int32_t achados = -1;
        s << Hr(t->BuscaQuantidadeLancamentos(filtro, bancos, 0, &achados))
          << std::to_string(achados) << ";";
    }
    // The buffer is sized for the full count n and zero-filled. Slots past what this pointer call
    // writes stay zero.
    std::vector<REG_PONTEIRO_TESOURARIA> abertos(static_cast<size_t>(n));
    s << Hr(t->BuscaApenasPonteirosLancamentos(n, abertos.data()))
      << Bytes(abertos.data(), abertos.size());
    // Argument edge cases: negative counts, and null buffers with counts of 1 and 0.
    s << Hr(t->BuscaApenasPonteirosLancamentos(-1, abertos.data()))
      << Hr(t->BuscaApenasPonteirosLancamentos(1, nullptr))
      << Hr(t->BuscaApenasPonteirosLancamentos(0, nullptr))
      << Hr(t->BuscaRegistrosLancamentos(1, nullptr, registros.data()))
      << Hr(t->BuscaRegistrosLancamentos(-1, ponteiros.data(), registros.data()));
    // The missing-entry read and the reconciliation writes below use ponteiros[0] and
    // ponteiros[1].
    if (ponteiros.size() < 2) {
        return s.str();
    }
    // Stops at the entry that does not exist: the one before is read, the one after untouched.
    const std::vector<REG_PONTEIRO_TESOURARIA> comFalta{ponteiros[0], {1, 999999}, ponteiros[1]};
    auto lidos = Marcados<tagREG_TESOURARIA_CONCILIACAO>(comFalta.size());
    s << Hr(t->BuscaRegistrosLancamentos(3, comFalta.data(), lidos.data()))
      << Bytes(lidos.data(), lidos.size());
    const REG_PONTEIRO_TESOURARIA p = ponteiros[0];
    // The requested side is 'E' when the first record has an entry account, otherwise 'S'.
    const char lado = registros[0].iPonteiroContaEnt != 0 ? 'E' : 'S';
    tagREG_TESOURARIA_CONCILIACAO reg;
    std::string complemento;
    // Each GravaConciliacao is followed by a read of the same entry, so the record as left after
    // every write is compared. The cases vary marca, numero, origem, the side ('X' among them) and
    // the date.
    for (auto [marca, numero, origem, ladoPedido, data] :
         {std::tuple<int32_t, int32_t, int32_t, char, uint16_t>{1, 77, 12, lado, 11111},
          {0, 0, 0, lado, 0},
          {1, 78, 11, lado, 0},
          {1, 79, 11, 'X', 0},
          {2, 79, 11, lado, 0},
          {1, 0, 11, lado, 0}}) {
        s << Hr(t->GravaConciliacao(p.iMesAno, p.lPosicaoReg, marca, numero, origem, ladoPedido,
                                    data))
          << Hr(t->BuscaComplementoLancamento(p.lPosicaoReg, p.iMesAno, &reg, &complemento))
          << Bytes(reg);
    }
    // A write at a position with no entry.
    s << Hr(t->GravaConciliacao(p.iMesAno, 999999, 1, 80, 12, lado, 0));
    return s.str();
}

std::string Itens(const std::string& empresa) {
    auto itens = Novo<ITreasuryItems>();
    auto t = Novo<ITreasury>();
    if (!itens || !t) {
        return "sem serviço";
    }
    // n = 9, together with the marked item and "velho", shows what CountItems and ReadItem leave
    // before Inicializa.
    uint16_t n = 9;
    REG_ITEM_TESOURARIA antes = Marcados<REG_ITEM_TESOURARIA>(1)[0];
    std::string velho = "velho";
    std::ostringstream s;
    s << Hr(itens->CountItems(1, 1, &n)) << n << ";" << Hr(itens->ReadItem(1, 1, &antes, &velho))
      << Bytes(antes) << velho << ";";
    s << Hr(itens->Inicializa(empresa, 1, 1));
    // This treasury object is used only to list the entries, and its Inicializa result is not
    // checked.
    t->Inicializa(empresa, 1, 1);
    for (const REG_PONTEIRO_TESOURARIA& p : Lancamentos(*t)) {
        s << Hr(itens->CountItems(p.iMesAno, p.lPosicaoReg, &n)) << std::to_string(n) << ";";
        // ReadItems is called right after CountItems for that entry, with one marked slot more
        // than counted, so the spare slot is compared too.
        auto lidos = Marcados<REG_ITEM_TESOURARIA>(n + 1U);
        s << Hr(itens->ReadItems(static_cast<uint16_t>(n + 1), lidos.data()))
          << Bytes(lidos.data(), lidos.size());
        for (size_t i = 0; i < n; ++i) {
            REG_ITEM_TESOURARIA item;
            std::string complemento = "velho";
            // Each item read is fetched again by its key and by the month of its date.
            s << Hr(itens->ReadItem(lidos[i].lChave, MesAnoDaData(lidos[i].iData), &item,
                                    &complemento))
              << Bytes(item) << complemento << ";";
        }
    }
    REG_ITEM_TESOURARIA item;
    std::string complemento;
    // A key with no item, then ReadItems with null buffers for counts 0 and 1.
    s << Hr(itens->ReadItem(999999, 1, &item, &complemento)) << Bytes(item)
      << Hr(itens->ReadItems(0, nullptr)) << Hr(itens->ReadItems(1, nullptr));
    return s.str();
}

// A company that does not exist: Inicializa fails, and the reads after it are refused.
std::string OutraEmpresa() {
    std::ostringstream s;
    // n is shared by the history and treasury blocks, so a count that one call does not write
    // carries over into the next block's text.
    int32_t n = -1;
    if (auto h = Novo<ITQCN_Historico>()) {
        REG_HISTORICO reg;
        s << Hr(h->Inicializa(kOutraEmpresa, 1, 1)) << Hr(h->Le(1, reg)) << Bytes(reg)
          << Hr(h->GetQuantidadeHistoricos(&n)) << n << ";";
    }
    if (auto t = Novo<ITreasury>()) {
        tagREG_TESOURARIA_CONCILIACAO reg;
        std::string complemento = "velho";
        s << Hr(t->Inicializa(kOutraEmpresa, 1, 1))
          << Hr(t->BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA{}, "", 0, &n)) << n << ";"
          << Hr(t->BuscaComplementoLancamento(1, 1, &reg, &complemento)) << Bytes(reg)
          << complemento << ";";
    }
    if (auto itens = Novo<ITreasuryItems>()) {
        uint16_t quantos = 9;
        REG_ITEM_TESOURARIA item;
        std::string complemento = "velho";
        s << Hr(itens->Inicializa(kOutraEmpresa, 1, 1)) << Hr(itens->CountItems(1, 1, &quantos))
          << quantos << ";" << Hr(itens->ReadItem(1, 1, &item, &complemento)) << Bytes(item)
          << complemento << ";";
    }
    return s.str();
}

std::string Filial(const std::string& empresa) {
    auto f = Novo<ITQCN_Filial>();
    if (!f) {
        return "sem serviço";
    }
    // Both records start zeroed, so the bytes compared are those the calls wrote or zeros.
    REG_FILIAL reg{};
    REG_PARAMETROS_FILIAL parametros{};
    std::ostringstream s;
    s << Hr(f->Inicializa(empresa, 1, 1)) << Hr(f->Le(1, reg)) << Bytes(reg)
      << Hr(f->ReadParameters(parametros)) << Bytes(parametros);
    return s.str();
}

// One row of the comparison: the name shown when it differs, and the call that produces its text.
struct Chamadas {
    const char* nome;
    std::function<std::string()> faz;
};

const std::vector<Chamadas>& Tabela() {
    // The static table keeps the same order for both passes, so index i pairs the local text with
    // the remote one.
    static const std::vector<Chamadas> tabela{
        {"parâmetros da empresa", [] { return Parametros(kEmpresa, 1); }},
        {"parâmetros sem usuário", [] { return Parametros(kEmpresa, 0); }},
        {"parâmetros de outra empresa", [] { return Parametros(kOutraEmpresa, 1); }},
        {"históricos", [] { return Historicos(kEmpresa); }},
        {"permissões de históricos", [] { return Permissoes(kEmpresa); }},
        {"permissões de outra empresa", [] { return Permissoes(kOutraEmpresa); }},
        {"tesouraria", [] { return Tesouraria(kEmpresa); }},
        {"itens da tesouraria", [] { return Itens(kEmpresa); }},
        {"históricos, tesouraria e itens de outra empresa", OutraEmpresa},
        {"filial de outra empresa", [] { return Filial(kOutraEmpresa); }},
    };
    return tabela;
}

// The office with the company of a data file of the parameter.
class SuiteEmRede : public EscritorioEmRede, public ::testing::WithParamInterface<const char*> {
  protected:
    // The company file comes from the test parameter.
    std::string Dados() const override { return GetParam(); }
};

TEST_P(SuiteEmRede, ProxyRespondeComoOServicoLocal) {
    // The SQLite services for every class the table uses are registered, so the first pass
    // produces the reference text from the desktop's own database.
    FabricaServicos& fabrica = FabricaServicosPadrao();
    fabrica.Registra(ICompanyParameters::kClasse, NovosParametrosEmpresaSqlite);
    fabrica.Registra(ITQCN_Historico::kClasse, NovoHistoricoSqlite);
    fabrica.Registra(IHistoryPermissions::kClasse, NovaPermissaoHistoricoSqlite);
    fabrica.Registra(ITreasury::kClasse, NovaTesourariaSqlite);
    fabrica.Registra(ITreasuryItems::kClasse, NovosItensTesourariaSqlite);
    fabrica.Registra(ITQCN_Filial::kClasse, NovaFilialSqlite);
    std::vector<std::string> local;
    for (const Chamadas& c : Tabela()) {
        local.push_back(c.faz());
    }
    // Looks a row up by name. An unknown name gives "", and find on "" returns npos, so the
    // asserts below would fail.
    const auto linha = [&](std::string_view nome) {
        for (size_t i = 0; i < Tabela().size(); ++i) {
            if (Tabela()[i].nome == nome) {
                return local[i];
            }
        }
        return std::string();
    };
    // Checks that the local pass read real data, not matching failures.
    ASSERT_NE(linha("parâmetros da empresa").find("Ltda."), std::string::npos);
    ASSERT_NE(linha("tesouraria").find("NF "), std::string::npos);

    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    // With suite.db gone and the proxies registered, each row can only be answered by the server.
    std::filesystem::remove(desktop_->Pasta().Em("instalacao/Cadastros/suite.db"));
    for (size_t i = 0; i < Tabela().size(); ++i) {
        EXPECT_EQ(Tabela()[i].faz(), local[i]) << Tabela()[i].nome;
    }
    EXPECT_FALSE(std::filesystem::exists(desktop_->Pasta().Em("instalacao/Cadastros/suite.db")));
}

INSTANTIATE_TEST_SUITE_P(Empresas, SuiteEmRede,
                         ::testing::Values(VOZ_SHARE_DIR "/exemplos/empresa-demo.json",
                                           CLI_TESTDATA_DIR "/empresa-tesouraria.json"),
                         [](const ::testing::TestParamInfo<const char*>& dados) {
                             // gtest names allow only letters, digits and underscores.
                             // "empresa-demo.json" therefore becomes "empresa_demo".
                             std::string nome = std::filesystem::path(dados.param).stem().string();
                             std::replace(nome.begin(), nome.end(), '-', '_');
                             return nome;
                         });

// What a request to one of the server's suite objects gets.
struct Pedido {
    const char* nome;
    // Sends raw wire requests to a Suite object, bypassing the proxies, so the server's own checks
    // answer.
    std::function<HRESULT(rivedu::wire::Suite::Client&, kj::WaitScope&)> envia;
    HRESULT esperado;
};

// Inicializa of `objeto` with the company `empresa`.
template <class Cliente>
HRESULT InicializaObjeto(Cliente& objeto, const char* empresa, kj::WaitScope& espera) {
    // Only the company and user 1 are set. Other fields stay at their wire defaults.
    auto pedido = objeto.inicializaRequest();
    pedido.setBsEmpresa(empresa);
    pedido.setIUsuario(1);
    return pedido.send().wait(espera).getHr();
}

// A Data argument of `n` zero bytes.
kj::ArrayPtr<const kj::byte> Zeros(size_t n) {
    // A single static block of 1000 zero bytes, so n must not exceed 1000. The sizes used are
    // record sizes plus or minus one.
    static const std::vector<kj::byte> zeros(1000);
    return kj::arrayPtr(zeros.data(), n);
}

TEST_F(EscritorioEmRede, ObjetosDaSuiteDoServidorRecusamPedidosImproprios) {
    using namespace rivedu::wire;
    const std::vector<Pedido> pedidos{
        {"parâmetros antes do inicializa",
         [](Suite::Client& s, kj::WaitScope& e) {
             // A fresh object from the Suite, read before any Inicializa.
             auto o = s.criaParametrosRequest().send().wait(e).getObjeto();
             return o.readCompanyRequest().send().wait(e).getHr();
         },
         E_UNEXPECTED},
        {"parâmetros de empresa que não é UTF-8",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaParametrosRequest().send().wait(e).getObjeto();
             // The name ends in a lone byte that starts a two-byte UTF-8 sequence, so it is not
             // valid UTF-8.
             return InicializaObjeto(o, "Empresa \xC3", e);
         },
         E_INVALIDARG},
        {"históricos de empresa que não é UTF-8",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaHistoricoRequest().send().wait(e).getObjeto();
             return InicializaObjeto(o, "Empresa \xC3", e);
         },
         E_INVALIDARG},
        {"históricos antes do inicializa",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaHistoricoRequest().send().wait(e).getObjeto();
             return o.getNomeRequest().send().wait(e).getHr();
         },
         E_UNEXPECTED},
        {"permissões de empresa que não é UTF-8",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaPermissaoHistoricoRequest().send().wait(e).getObjeto();
             auto pedido = o.inicializaRequest();
             pedido.setBsEmpresa("Empresa \xC3");
             return pedido.send().wait(e).getHr();
         },
         E_INVALIDARG},
        {"permissões além do que uma chamada leva",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaPermissaoHistoricoRequest().send().wait(e).getObjeto();
             auto inicio = o.inicializaRequest();
             inicio.setBsEmpresa(kEmpresa);
             // Inicializa must succeed, so the refusal below comes from the size alone.
             EXPECT_EQ(inicio.send().wait(e).getHr(), S_OK);
             auto pedido = o.restrictedHistoriesRequest();
             pedido.setIUsuario(2);
             // One more than the largest list a call takes.
             pedido.setQuantidade(rivedu::kMaiorLista + 1);
             return pedido.send().wait(e).getHr();
         },
         E_INVALIDARG},
        {"tesouraria de empresa que não é UTF-8",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaTesourariaRequest().send().wait(e).getObjeto();
             return InicializaObjeto(o, "Empresa \xC3", e);
         },
         E_INVALIDARG},
        {"tesouraria antes do inicializa",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaTesourariaRequest().send().wait(e).getObjeto();
             auto pedido = o.buscaQuantidadeLancamentosRequest();
             pedido.setFiltro(Zeros(sizeof(REG_FILTRO_TESOURARIA)));
             return pedido.send().wait(e).getHr();
         },
         E_UNEXPECTED},
        {"filtro da tesouraria de tamanho errado",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaTesourariaRequest().send().wait(e).getObjeto();
             EXPECT_EQ(InicializaObjeto(o, kEmpresa, e), S_OK);
             auto pedido = o.buscaQuantidadeLancamentosRequest();
             // The filter is one byte short of the record.
             pedido.setFiltro(Zeros(sizeof(REG_FILTRO_TESOURARIA) - 1));
             return pedido.send().wait(e).getHr();
         },
         E_INVALIDARG},
        {"ponteiros da tesouraria de tamanho errado",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaTesourariaRequest().send().wait(e).getObjeto();
             EXPECT_EQ(InicializaObjeto(o, kEmpresa, e), S_OK);
             auto pedido = o.buscaApenasPonteirosLancamentosRequest();
             pedido.setLQuantidade(2);
             // A count of 2 with room for only one pointer.
             pedido.setPonteiros(Zeros(sizeof(REG_PONTEIRO_TESOURARIA)));
             return pedido.send().wait(e).getHr();
         },
         E_INVALIDARG},
        {"lançamentos da tesouraria de tamanho errado",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaTesourariaRequest().send().wait(e).getObjeto();
             EXPECT_EQ(InicializaObjeto(o, kEmpresa, e), S_OK);
             auto pedido = o.buscaRegistrosLancamentosRequest();
             pedido.setLQuantidade(1);
             pedido.setPonteiros(Zeros(sizeof(REG_PONTEIRO_TESOURARIA)));
             // Records buffer one byte longer than one record for a count of 1.
             pedido.setRegistros(Zeros(sizeof(tagREG_TESOURARIA_CONCILIACAO) + 1));
             return pedido.send().wait(e).getHr();
         },
         E_INVALIDARG},
        {"itens de empresa que não é UTF-8",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaItensTesourariaRequest().send().wait(e).getObjeto();
             return InicializaObjeto(o, "Empresa \xC3", e);
         },
         E_INVALIDARG},
        {"itens de tamanho errado",
         [](Suite::Client& s, kj::WaitScope& e) {
             auto o = s.criaItensTesourariaRequest().send().wait(e).getObjeto();
             EXPECT_EQ(InicializaObjeto(o, kEmpresa, e), S_OK);
             auto pedido = o.readItemsRequest();
             pedido.setN(2);
             // Two items asked for with room for one.
             pedido.setItens(Zeros(sizeof(REG_ITEM_TESOURARIA)));
             return pedido.send().wait(e).getHr();
         },
         E_INVALIDARG},
    };
    const std::shared_ptr<rivedu::ConexaoCliente> conexao = rivedu::ConexaoDoServidor();
    ASSERT_TRUE(conexao);
    for (const Pedido& p : pedidos) {
        EXPECT_EQ(conexao->Chama([&](kj::WaitScope& espera) {
            // Each request gets its own Suite from the connection's factory, so no object is
            // shared between cases.
            auto suite = conexao->Fabrica().suiteRequest().send().wait(espera).getSuite();
            return p.envia(suite, espera);
        }),
                  p.esperado)
            << p.nome;
    }
    // The server goes on serving.
    rivedu::ProxySuiteParametros parametros;
    // Checks that after every refusal the server still initialises a normal proxy.
    EXPECT_EQ(parametros.Inicializa(kEmpresa, 1, 1), S_OK);
}

TEST_F(EscritorioEmRede, DesktopSemCadastroDaSuiteSugereERelataComOsDadosDoServidor) {
    // suite.db is removed before any command, so every suite read in the commands below has to
    // reach the server.
    std::filesystem::remove(desktop_->Pasta().Em("instalacao/Cadastros/suite.db"));
    const std::string arquivo = desktop_->Pasta().Em("extrato-exemplo.ofx");
    std::filesystem::copy_file(std::string(VOZ_SHARE_DIR) + "/exemplos/extrato-exemplo.ofx",
                               arquivo);
    const std::vector<std::string> junho{"--filial", "1",          "--conta", "3",
                                         "--inicio", "01/06/2010", "--fim",   "30/06/2010"};
    std::vector<std::string> importar{"importar", "--leiaute", "OFX/OFC", "--arquivo", arquivo};
    importar.insert(importar.end(), junho.begin(), junho.end());
    const SaidaPrograma importado = Conciliacao(importar);
    ASSERT_EQ(importado.codigo, 0) << importado.texto;

    // The treasury entries' descriptions: their complements, or their standard histories.
    std::vector<std::string> sugerir{"sugerir"};
    sugerir.insert(sugerir.end(), junho.begin(), junho.end());
    const SaidaPrograma sugestoes = Conciliacao(sugerir);
    ASSERT_EQ(sugestoes.codigo, 0) << sugestoes.texto;
    // This description is expected in the suggestions, and it can only come from the server's
    // treasury complements or histories.
    EXPECT_NE(sugestoes.texto.find("NF 2301 - MERCADO SÃO JORGE LTDA"), std::string::npos)
        << sugestoes.texto;

    // The report heads with the server's corporate name.
    std::vector<std::string> relatorio{"relatorio", "conciliacao", "--empresa",
                                       kEmpresa,    "--saida",     desktop_->Pasta().Caminho()};
    relatorio.insert(relatorio.end(), junho.begin(), junho.end());
    const SaidaPrograma relatado = ExecutaPrograma(CONCILIACAO_PATH, relatorio);
    ASSERT_EQ(relatado.codigo, 0) << relatado.texto;
    // Finds the printed path ending in ".pdf" and extracts the PDF's text to look for the
    // corporate name.
    const std::string pdf = TextoDoPdf(CaminhoImpresso(relatado.texto, ".pdf"));
    EXPECT_NE(pdf.find("Empresa Demonstração Ltda."), std::string::npos) << pdf;
    // Checks that running import, suggestion and report did not recreate the local database.
    EXPECT_FALSE(std::filesystem::exists(desktop_->Pasta().Em("instalacao/Cadastros/suite.db")));
}

}  // namespace
