/*
 * Gathers what a module needs when it opens a company, creating and initialising a service for
 * each piece: the branch server, which is kept, the company parameters for the corporate name, the
 * sessions service when no session number is given, and the users service for rights. BuscaDados
 * runs these steps in that order and returns at the first failure, so the later fields keep the
 * values reset at the start or those of an earlier call.
 */
#include "suite/inicializacao.h"

#include <algorithm>
#include <cstring>

#include "foundation/registry.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/empresas_modulo.h"
#include "foundation/suite/erros_suite.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/usuario.h"
#include "foundation/text.h"

namespace {

// The user's name, rights and supervisor mark; an unknown user holds nothing.
HRESULT LeUsuario(const std::string& empresa, uint16_t iUsuario, REG_USUARIO& usuario) {
    std::unique_ptr<ITQCN_Usuario> usuarios;
    REG_INICIALIZA_USUARIO inicio{};
    // The company name is converted from UTF-8 to CP1252 to fit the fixed field of the users
    // service.
    CopiaCampo(inicio.cEmpresa, Utf8ParaCp1252(empresa));
    inicio.iUsuario = iUsuario;
    HRESULT hr = CriaEInicializa(usuarios, [&](ITQCN_Usuario& u) { return u.Inicializa(inicio); });
    if (SUCCEEDED(hr)) {
        hr = usuarios->ReadUser(iUsuario, usuario);
    }
    // SUITE_E_NAOENCONTRADO from either step counts as success, so an unknown user does not stop
    // BuscaDados.
    return hr == SUITE_E_NAOENCONTRADO ? S_OK : hr;
}

HRESULT AbreSessao(const std::string& empresa, uint16_t iUsuario, int32_t* sessao) {
    std::unique_ptr<IUserSessions> sessoes;
    HRESULT hr = CriaEInicializa(sessoes, [&](IUserSessions& s) { return s.Inicializa(empresa); });
    if (SUCCEEDED(hr)) {
        hr = sessoes->StartSession(iUsuario, sessao);
    }
    return hr;
}

HRESULT LeRazaoSocial(const std::string& empresa, uint16_t iUsuario, int32_t sessao,
                      std::string* razao) {
    std::unique_ptr<ICompanyParameters> parametros;
    REG_EMPRESA reg{};
    HRESULT hr = CriaEInicializa(
        parametros, [&](ICompanyParameters& p) { return p.Inicializa(empresa, iUsuario, sessao); });
    if (SUCCEEDED(hr)) {
        hr = parametros->ReadCompany(reg);
    }
    if (SUCCEEDED(hr)) {
        *razao = Cp1252ParaUtf8(TextoCampo(reg.cRazaoSocial));
    }
    return hr;
}

bool PreferenciaEnterAvanca() {
    CRegistro chave;
    uint32_t valor = 0;
    // A missing key, a missing value or a value of 0 all read as false.
    return chave.AbreVozerovire(HKEY_CURRENT_USER, kChavePreferencias) == 0 &&
           chave.LeNumero(kValorEnterAvanca, valor) == 0 && valor != 0;
}

}  // namespace

HRESULT CTQDadosInicializacao::BuscaDados(const CTQParametroInicializacao& parametros,
                                          int lerFilial, int lerUsuario, int /*reservado*/) {
    const std::string& empresa = parametros.Empresa();
    const uint16_t usuario = parametros.Usuario();
    sessao_ = parametros.Sessao();
    acessos_.clear();
    supervisor_ = false;

    // The branch server is created only when asked for and not already held, whether through
    // SetFilial or an earlier call. Once created, it stays for later calls and for GetFilial.
    if (lerFilial != 0 && !filial_) {
        const HRESULT hr = CriaEInicializa(
            filial_, [&](ITQCN_Filial& f) { return f.Inicializa(empresa, usuario, sessao_); });
        if (FAILED(hr)) {
            return hr;
        }
    }
    // The corporate name is read before any session opens, so an unknown company fails without
    // opening a session.
    HRESULT hr = LeRazaoSocial(empresa, usuario, sessao_, &razaoSocial_);
    if (FAILED(hr)) {
        return hr;
    }
    // Session 0 asks for a new session, and its number is kept in sessao_ for GetNumeroSecao.
    if (sessao_ == 0) {
        hr = AbreSessao(empresa, usuario, &sessao_);
        if (FAILED(hr)) {
            return hr;
        }
    }
    if (lerUsuario != 0) {
        REG_USUARIO reg;
        hr = LeUsuario(empresa, usuario, reg);
        if (FAILED(hr)) {
            return hr;
        }
        // acessos_ keeps the codes that were asked for and that the user also holds, in the order
        // asked: asking for 5, 9 and 12 when the user holds 9 and 5 gives 5, 9.
        for (uint16_t controle : parametros.ControlesAcesso()) {
            if (std::find(reg.acessos.begin(), reg.acessos.end(), controle) != reg.acessos.end()) {
                acessos_.push_back(controle);
            }
        }
        supervisor_ = reg.bSupervisor;
    }
    testarEnter_ = PreferenciaEnterAvanca();
    // tipos_ is rebuilt on each call with only cUsaContabil set, so cPeriodoDaFilial is always 0.
    tipos_ = TIPOS_SISTEMAS{};
    tipos_.cUsaContabil = 1;
    return S_OK;
}

bool CTQDadosInicializacao::GetTemAcesso(uint16_t controle) const {
    return std::find(acessos_.begin(), acessos_.end(), controle) != acessos_.end();
}

HRESULT EmpresasDoModulo(const std::string& modulo, std::vector<std::string>& empresas) {
    // Cleared first, so a failed service creation returns an empty list.
    empresas.clear();
    std::unique_ptr<IModuleCompanies> lista;
    const HRESULT hr = CriaServico(lista);
    return FAILED(hr) ? hr : lista->ListCompanies(modulo, empresas);
}
