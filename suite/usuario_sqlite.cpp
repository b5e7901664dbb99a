// Users, their branch tables, their restricted histories and their sessions.
#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/suite/campos_texto.h"
#include "foundation/suite/permissao_historico.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/usuario.h"
#include "suite/empresa_suite.h"
#include "suite/servicos_sqlite.h"
#include "suite/texto_registro.h"

namespace {

class UsuarioSqlite : public ITQCN_Usuario {
  public:
    HRESULT Inicializa(REG_INICIALIZA_USUARIO reg) override {
        // The company name arrives as a fixed record field, so it goes through TextoDoRegistro and
        // a Windows-1252 name is looked up in UTF-8.
        return empresa_.Abre(TextoDoRegistro(TextoCampo(reg.cEmpresa)));
    }

    HRESULT ActiveBranches(uint16_t iUsuario, TABELA_FILIAIS& tabela) override {
        // LeRegistro binds the company id and the user number and fills tabela from the row's
        // filiais column.
        return empresa_.LeRegistro(
            "SELECT filiais FROM usuarios WHERE empresa = ?1 AND numero = ?2", tabela, iUsuario);
    }

    HRESULT ReadUser(uint16_t iUsuario, REG_USUARIO& usuario) override {
        // The record is cleared first, so on any failure the caller sees an empty user.
        usuario = REG_USUARIO{};
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT nome, supervisor, acessos FROM usuarios WHERE empresa = ?1 AND numero = ?2");
        cmd.Liga(1, empresa_.Id()).Liga(2, iUsuario);
        if (!cmd.Proximo()) {
            // No row with no step error means the user doesn't exist; a failed step is reported as
            // a database error.
            return cmd.Falhou() ? SUITE_E_BANCO : SUITE_E_NAOENCONTRADO;
        }
        usuario.sNome = cmd.Texto(0);
        usuario.bSupervisor = cmd.Inteiro(1) != 0;
        const std::string acessos = cmd.Bytes(2);
        // The access blob is read as two-byte items: 10 bytes give 5 items, and 11 bytes also give
        // 5, dropping the odd byte.
        usuario.acessos.resize(acessos.size() / 2);
        std::memcpy(usuario.acessos.data(), acessos.data(), usuario.acessos.size() * 2);
        return S_OK;
    }

  private:
    EmpresaSuite empresa_;
};

class PermissaoHistoricoSqlite : public IHistoryPermissions {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override { return empresa_.Abre(bsEmpresa); }

    HRESULT RestrictedHistories(uint16_t iUsuario, std::span<int16_t> codigos) override {
        // Up to 100 restricted codes are read into a zeroed buffer before anything reaches the
        // caller's span.
        std::array<int16_t, 100> restritos{};
        const HRESULT hr = empresa_.LeRegistro(
            "SELECT historicos FROM usuarios WHERE empresa = ?1 AND numero = ?2", restritos,
            iUsuario);
        // The span is zeroed whole, then gets min(size, 100) codes. A span of 150 ends in 50
        // zeros, and a span of 40 gets the first 40. The read's result is returned either way.
        std::fill(codigos.begin(), codigos.end(), int16_t{0});
        std::copy_n(restritos.begin(), std::min(codigos.size(), restritos.size()), codigos.begin());
        return hr;
    }

  private:
    EmpresaSuite empresa_;
};

class SessaoUsuarioSqlite : public IUserSessions {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override { return empresa_.Abre(bsEmpresa); }

    // The number is zeroed first, so a failed or unopened call leaves 0. On success it is the id
    // the database gave the new sessoes row.
    HRESULT StartSession(uint16_t iUsuario, int32_t* lNumeroSessao) override {
        *lNumeroSessao = 0;
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "INSERT INTO sessoes (empresa, usuario, aberta) VALUES (?1, ?2, 1)");
        const HRESULT hr = cmd.Liga(1, empresa_.Id()).Liga(2, iUsuario).Executa();
        if (SUCCEEDED(hr)) {
            *lNumeroSessao = static_cast<int32_t>(empresa_.Banco().UltimoId());
        }
        return hr;
    }

    HRESULT EndSession(int32_t lNumeroSessao) override {
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "UPDATE sessoes SET aberta = 0 WHERE empresa = ?1 AND numero = ?2 AND aberta = 1");
        const HRESULT hr = cmd.Liga(1, empresa_.Id()).Liga(2, lNumeroSessao).Executa();
        if (FAILED(hr)) {
            return hr;
        }
        // Exactly one open row of this company must change. An unknown number or a session already
        // closed gives S_FALSE, so closing twice is not an error.
        return empresa_.Banco().Alteradas() == 1 ? S_OK : S_FALSE;
    }

    HRESULT WriteUsageLog(REG_USO_SESSAO reg, int32_t lPosicao, int32_t* lPosicaoNova) override {
        *lPosicaoNova = lPosicao;
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        // Position 0 inserts a new usage row and returns its id in lPosicaoNova; the caller passes
        // that id back to overwrite the same row later.
        if (lPosicao == 0) {
            Comando cmd = empresa_.Banco().Prepara(
                "INSERT INTO uso_sessoes (empresa, registro) VALUES (?1, ?2)");
            const HRESULT hr = cmd.Liga(1, empresa_.Id()).LigaRegistro(2, reg).Executa();
            if (SUCCEEDED(hr)) {
                *lPosicaoNova = static_cast<int32_t>(empresa_.Banco().UltimoId());
            }
            return hr;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "UPDATE uso_sessoes SET registro = ?3 WHERE empresa = ?1 AND posicao = ?2");
        const HRESULT hr =
            cmd.Liga(1, empresa_.Id()).Liga(2, lPosicao).LigaRegistro(3, reg).Executa();
        if (FAILED(hr)) {
            return hr;
        }
        // An update that touches no row of this company means the position is unknown.
        return empresa_.Banco().Alteradas() == 1 ? S_OK : SUITE_E_NAOENCONTRADO;
    }

  private:
    EmpresaSuite empresa_;
};

}  // namespace

// Each factory returns an unopened service. ReadUser and the session methods return E_UNEXPECTED
// until Inicializa opens a company.
std::unique_ptr<ServicoSuite> NovoUsuarioSqlite() {
    return std::make_unique<UsuarioSqlite>();
}
std::unique_ptr<ServicoSuite> NovaPermissaoHistoricoSqlite() {
    return std::make_unique<PermissaoHistoricoSqlite>();
}
std::unique_ptr<ServicoSuite> NovaSessaoUsuarioSqlite() {
    return std::make_unique<SessaoUsuarioSqlite>();
}
