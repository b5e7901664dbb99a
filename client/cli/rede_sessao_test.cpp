// The suite's user sessions, user server and company list of a desktop come from its office
// server (escritorio_rede_teste.h): the proxies answer as the services of the same company.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/cli/escritorio_rede_teste.h"
#include "foundation/dates.h"
#include "foundation/paths.h"
#include "foundation/registry.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/complementos_lancamentos.h"
#include "foundation/suite/empresas_modulo.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/usuario.h"
#include "foundation/text.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/host/rpc/suite_proxies_sessao.h"
#include "server/reconciliation/le_lancamento.h"
#include "server/reports/servicos_locais.h"
#include "suite/inicializacao.h"
#include "suite/servicos_sqlite.h"

namespace {

// Appends ";" and the values, each after a ":".
template <class... Valores>
void Acrescenta(std::string& lido, const Valores&... valores) {
    // The fold appends the values in argument order. For example, Acrescenta(s, "a", "b") adds
    // ";:a:b".
    lido += ";";
    ((lido += ":" + std::string(valores)), ...);
}

// The HRESULT is printed as a signed decimal, so failure codes appear as negative numbers in the
// compared strings.
std::string Texto(HRESULT hr) {
    return std::to_string(hr);
}

// The branches a user's table makes visible.
std::string Visiveis(const TABELA_FILIAIS& tabela) {
    // Writes the first two bytes read low byte first, then "=", then the index of each nonzero
    // entry counted from kInicioTabelaFiliais. For example, bytes 2 and 0 with entries 1 and 2 set
    // give "2=1,2,".
    std::string filiais = std::to_string(tabela[0] | tabela[1] << 8) + "=";
    for (std::size_t i = kInicioTabelaFiliais; i < tabela.size(); ++i) {
        if (tabela[i] != 0) {
            filiais += std::to_string(i - kInicioTabelaFiliais) + ",";
        }
    }
    return filiais;
}

// What a desktop reads and writes of the suite when it opens and closes a company: the company
// list, each user's name, rights and branches, a session and its usage log, through the services
// of the current factory.
std::string SessaoLida() {
    std::vector<std::string> empresas;
    // Each section of the result is separated by "|": the company list, then the user service,
    // then the session service.
    std::string lido = Texto(EmpresasDoModulo("CL", empresas));
    for (const std::string& empresa : empresas) {
        Acrescenta(lido, empresa);
    }
    REG_INICIALIZA_USUARIO inicio{};
    CopiaCampo(inicio.cEmpresa, Utf8ParaCp1252(kEmpresa));
    inicio.iUsuario = 2;
    std::unique_ptr<ITQCN_Usuario> usuarios;
    lido += "|" + Texto(CriaEInicializa(usuarios,
                                        [&](ITQCN_Usuario& u) { return u.Inicializa(inicio); }));
    // When a service cannot be created, the text read so far is returned, so a mismatch still
    // shows how far the run got.
    if (!usuarios) {
        return lido;
    }
    // User 99 is included as well, and its failing read and the record it left are compared too.
    // Local and remote services must therefore fail alike, not just succeed alike.
    for (uint16_t numero : {1, 2, 3, 99}) {
        REG_USUARIO usuario;
        const HRESULT lidoUsuario = usuarios->ReadUser(numero, usuario);
        std::string acessos;
        for (uint16_t acesso : usuario.acessos) {
            acessos += std::to_string(acesso) + ",";
        }
        TABELA_FILIAIS tabela{};
        const HRESULT lidaTabela = usuarios->ActiveBranches(numero, tabela);
        Acrescenta(lido, Texto(lidoUsuario), usuario.sNome, std::to_string(usuario.bSupervisor),
                   acessos, Texto(lidaTabela), Visiveis(tabela));
    }
    std::unique_ptr<IUserSessions> sessoes;
    lido += "|" + Texto(CriaEInicializa(sessoes,
                                        [](IUserSessions& s) { return s.Inicializa(kEmpresa); }));
    if (!sessoes) {
        return lido;
    }
    int32_t sessao = 0;
    const HRESULT aberta = sessoes->StartSession(2, &sessao);
    Acrescenta(lido, Texto(aberta), std::to_string(sessao));
    REG_USO_SESSAO uso{};
    uso.iUsuario = 2;
    uso.cSistema = 6;
    int32_t posicao = 0;
    // The write with position 0 reports a position. That position is then written again after
    // iInclusoes is raised, and 999 is a position never written.
    const HRESULT novo = sessoes->WriteUsageLog(uso, 0, &posicao);
    Acrescenta(lido, Texto(novo), std::to_string(posicao));
    ++uso.iInclusoes;
    int32_t mesma = 0;
    const HRESULT atualizado = sessoes->WriteUsageLog(uso, posicao, &mesma);
    Acrescenta(lido, Texto(atualizado), std::to_string(mesma));
    int32_t inexistente = 0;
    Acrescenta(lido, Texto(sessoes->WriteUsageLog(uso, 999, &inexistente)));
    const HRESULT encerrada = sessoes->EndSession(sessao);
    Acrescenta(lido, Texto(encerrada));
    // A second EndSession on the same session, whose result is compared too.
    Acrescenta(lido, Texto(sessoes->EndSession(sessao)));
    return lido;
}

TEST_F(EscritorioEmRede, SessaoUsuarioEEmpresasDoServidorRespondemComoOsLocais) {
    // The desktop's installation holds the same company: its own services answer what the
    // server's must.
    FabricaServicos& fabrica = FabricaServicosPadrao();
    // The SQLite services are registered first, so the desktop's own database produces the
    // reference text.
    fabrica.Registra(IUserSessions::kClasse, NovaSessaoUsuarioSqlite);
    fabrica.Registra(ITQCN_Usuario::kClasse, NovoUsuarioSqlite);
    fabrica.Registra(IModuleCompanies::kClasse, NovasEmpresasDoRegistro);
    const std::string local = SessaoLida();
    // Only the part before the first ";:-" is pinned exactly. That is the text up to the first
    // negative HRESULT, which is user 99's.
    ASSERT_EQ(local.substr(0, local.find(";:-")),
              std::string("0;:") + kEmpresa +
                  "|0;:0:Ana Supervisora:1:2,3,:0:2=1,2,;:0:Bruno:0:3,:0:1=1,;:0:Carla:0:2,:0:1=2,")
        << local;
    // This is the session section: start, new log record, rewrite at the same position, write at
    // 999, end, end again.
    ASSERT_NE(local.find("|0;:0:1;:0:1;:0:1;:-2147180541;:0;:1"), std::string::npos) << local;

    // The desktop keeps neither the suite's database nor the company's registration.
    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    std::filesystem::remove(desktop_->Pasta().Em("instalacao/Cadastros/suite.db"));
    CRegistro chave;
    ASSERT_EQ(chave.AbreVozerovire(HKEY_LOCAL_MACHINE, std::string("Empresas\\") + kEmpresa, true),
              0);
    ASSERT_EQ(chave.ExcluiValor("CL"), 0);
    EXPECT_EQ(SessaoLida(), local);
    // The remote services did not recreate the local database.
    EXPECT_FALSE(std::filesystem::exists(desktop_->Pasta().Em("instalacao/Cadastros/suite.db")));
}

// The complements at the offsets of the company's June 2010 journal entries, through the service of
// the current factory.
std::string ComplementosLidos(const std::vector<REG_LANCAMENTO_CNLC>& lancamentos) {
    // Every complement is read under June 2010, at the lComplemento offset of each entry.
    const uint16_t junho = CodificaMesAno(6, 2010);
    std::unique_ptr<IEntryComplements> complementos;
    std::string lido = Texto(
        CriaEInicializa(complementos, [](IEntryComplements& c) { return c.Inicializa(kEmpresa); }));
    if (!complementos) {
        return lido;
    }
    for (const REG_LANCAMENTO_CNLC& lancamento : lancamentos) {
        std::string texto;
        const HRESULT hr = complementos->ReadComplement(junho, lancamento.lComplemento, texto);
        Acrescenta(lido, Texto(hr), texto);
    }
    return lido;
}

TEST_F(EscritorioEmRede, ComplementosDoServidorRespondemComoOsLocais) {
    RegistraServicosLocaisDoModulo();
    std::string pasta;
    // The entries are read once from the local company folder and reused after that folder is
    // removed, so both runs ask for the same offsets.
    ASSERT_TRUE(CaminhoEmpresa("CN", kEmpresa, pasta));
    const std::vector<REG_LANCAMENTO_CNLC> lancamentos =
        LeArquivoLancamentos(pasta, CodificaMesAno(6, 2010));
    const std::string local = ComplementosLidos(lancamentos);
    // Checks that the local run really read a complement, so the later comparison is not between
    // two empty failures.
    ASSERT_NE(local.find(";:0:NF 7788 - LATIC"), std::string::npos) << local;

    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    CRegistro chave;
    ASSERT_EQ(chave.AbreVozerovire(HKEY_LOCAL_MACHINE, std::string("Empresas\\") + kEmpresa, true),
              0);
    // With the CN value and the folder gone, only the server can answer the complements.
    ASSERT_EQ(chave.ExcluiValor("CN"), 0);
    std::filesystem::remove_all(pasta);
    EXPECT_EQ(ComplementosLidos(lancamentos), local);

    rivedu::ProxySuiteComplementos antes;
    std::string texto;
    // An object not yet initialised refuses reads with E_UNEXPECTED. A failed Inicializa, as the
    // next lines show, leaves it in that state.
    EXPECT_EQ(antes.ReadComplement(CodificaMesAno(6, 2010), 1, texto), E_UNEXPECTED);
    EXPECT_EQ(antes.Inicializa("Empresa \xff"), E_INVALIDARG);
    EXPECT_EQ(antes.Inicializa("Empresa que não existe"), SUITE_E_EMPRESA);
    EXPECT_EQ(antes.ReadComplement(CodificaMesAno(6, 2010), 1, texto), E_UNEXPECTED);
}

TEST_F(EscritorioEmRede, ObjetosDaSessaoRecusamOQueNaoVale) {
    rivedu::ProxySuiteSessoes sessoes;
    int32_t sessao = 0;
    // Calls on uninitialised proxies and on failed Inicializa calls. The failing company name only
    // needs to fail, so FAILED is tested rather than a particular code.
    EXPECT_EQ(sessoes.StartSession(1, &sessao), E_UNEXPECTED);
    EXPECT_EQ(sessoes.Inicializa("Empresa \xff"), E_INVALIDARG);
    EXPECT_EQ(sessoes.StartSession(1, &sessao), E_UNEXPECTED);
    EXPECT_TRUE(FAILED(sessoes.Inicializa("Empresa que não existe")));
    EXPECT_EQ(sessoes.EndSession(1), E_UNEXPECTED);

    rivedu::ProxySuiteUsuario usuarios;
    REG_USUARIO usuario;
    EXPECT_EQ(usuarios.ReadUser(1, usuario), E_UNEXPECTED);
    REG_INICIALIZA_USUARIO inicio{};
    CopiaCampo(inicio.cEmpresa, "Empresa que não existe");
    EXPECT_TRUE(FAILED(usuarios.Inicializa(inicio)));
    TABELA_FILIAIS tabela{};
    EXPECT_EQ(usuarios.ActiveBranches(1, tabela), E_UNEXPECTED);
    // A record refused by an object not initialised keeps the object's code.
    rivedu::ProxySuiteFilial filial;
    EXPECT_TRUE(FAILED(filial.Inicializa("Empresa que não existe", 1, 1)));
    REG_FILIAL registro{};
    EXPECT_EQ(filial.Le(1, registro), E_UNEXPECTED);

    // Only the server's own companies are listed, for the module asked.
    rivedu::ProxyEmpresasModulo lista;
    std::vector<std::string> empresas;
    ASSERT_EQ(lista.ListCompanies("CL", empresas), S_OK);
    EXPECT_EQ(empresas, std::vector<std::string>{kEmpresa});
    // An unknown module gives S_OK with an emptied list. A module name that is not valid UTF-8 is
    // refused.
    EXPECT_EQ(lista.ListCompanies("XX", empresas), S_OK);
    EXPECT_TRUE(empresas.empty());
    EXPECT_EQ(lista.ListCompanies("C\xff", empresas), E_INVALIDARG);
}

}  // namespace
