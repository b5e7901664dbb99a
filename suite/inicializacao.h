// The suite's initialisation library: what a module needs to know when it opens a company for a
// user (corporate name, the user's rights and preferences, the session number, which of the
// suite's systems the company uses) and the list of companies registered for a module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/suite/filial.h"

#pragma pack(push, 2)
// Which of the suite's systems the company uses (16 bytes).
struct TIPOS_SISTEMAS {
    uint8_t cUsaContabil;      // not 0: the company keeps its books in the accounting system,
                               // whose object gives the working period and the permission
    uint8_t cPeriodoDaFilial;  // not 0: the branch server gives the working period
    uint8_t cReservado[14];
};
#pragma pack(pop)
static_assert(sizeof(TIPOS_SISTEMAS) == 16);

// What a module asks for when it opens a company.
class CTQParametroInicializacao {
  public:
    CTQParametroInicializacao(std::string empresa, uint16_t usuario, int32_t sessao,
                              uint16_t sistema)
        : empresa_(std::move(empresa)), usuario_(usuario), sessao_(sessao), sistema_(sistema) {}
    // The access control codes the module wants answered.
    void SetControlesAcesso(int quantidade, const uint16_t* codigos) {
        controles_.assign(codigos, codigos + quantidade);
    }

    const std::string& Empresa() const { return empresa_; }
    uint16_t Usuario() const { return usuario_; }
    int32_t Sessao() const { return sessao_; }
    uint16_t Sistema() const { return sistema_; }
    const std::vector<uint16_t>& ControlesAcesso() const { return controles_; }

  private:
    std::string empresa_;  // UTF-8
    uint16_t usuario_;
    int32_t sessao_;
    uint16_t sistema_;
    std::vector<uint16_t> controles_;
};

// The answers for one company and user. Values read before a successful BuscaDados are empty,
// zero or false.
class CTQDadosInicializacao {
  public:
    // The branch server the caller already holds; BuscaDados creates one when none is given.
    void SetFilial(std::unique_ptr<ITQCN_Filial> filial) { filial_ = std::move(filial); }
    std::unique_ptr<ITQCN_Filial> GetFilial() { return std::move(filial_); }

    // Reads the company and the user. With session number 0 a new session is opened for the
    // user. The HRESULT of the first service that failed: an unknown company fails, an unknown
    // user does not (it holds no rights).
    HRESULT BuscaDados(const CTQParametroInicializacao& parametros, int lerFilial, int lerUsuario,
                       int reservado);

    int32_t GetNumeroSecao() const { return sessao_; }
    // The user's preference that Enter moves to the next field.
    bool GetTestarEnter() const { return testarEnter_; }
    const std::string& GetRazaoSocial() const { return razaoSocial_; }  // UTF-8
    const TIPOS_SISTEMAS& GetTipoSistemas() const { return tipos_; }
    bool GetTemAcesso(uint16_t controle) const;
    bool GetSupervisor() const { return supervisor_; }

  private:
    std::unique_ptr<ITQCN_Filial> filial_;
    int32_t sessao_ = 0;
    bool testarEnter_ = false;
    bool supervisor_ = false;
    std::string razaoSocial_;
    TIPOS_SISTEMAS tipos_{};
    std::vector<uint16_t> acessos_;
};

// The companies registered for the module (IModuleCompanies through the service factory: this
// machine's hive, or on a desktop its office server's). The HRESULT of the failing creation or
// call, with no company, or S_OK.
HRESULT EmpresasDoModulo(const std::string& modulo, std::vector<std::string>& empresas);

// Where a user's preferences live in the user hive (under the suite's key) and the value that
// turns Enter-advances on.
inline constexpr const char* kChavePreferencias = "Preferencias";
inline constexpr const char* kValorEnterAvanca = "Enter Avanca Campo";
