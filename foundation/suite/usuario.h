// User server TQCN_Usuario: who the users of a company are and which branches each may see.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// Initialisation record, passed by value (38 bytes).
struct REG_INICIALIZA_USUARIO {
    char cEmpresa[32];  // company name, zero-terminated
    uint16_t iUsuario;
    int32_t lReservado;  // 0
};
#pragma pack(pop)
static_assert(sizeof(REG_INICIALIZA_USUARIO) == 38);
static_assert(offsetof(REG_INICIALIZA_USUARIO, iUsuario) == 32);
static_assert(offsetof(REG_INICIALIZA_USUARIO, lReservado) == 34);

// The user's branch table (1002 bytes): bytes 0-1 hold the number of visible branches
// (little-endian); byte 2 + i is 1 when the user may see branch i (0-999), else 0.
using TABELA_FILIAIS = std::array<uint8_t, 1002>;
inline constexpr std::size_t kInicioTabelaFiliais = 2;

// What the company-selection and start-up code needs to know about a user.
struct REG_USUARIO {
    std::string sNome;              // UTF-8
    bool bSupervisor = false;       // the user is a supervisor
    std::vector<uint16_t> acessos;  // access control codes the user holds in this module
};

class ITQCN_Usuario : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Usuario";

    // 1st method: the company of the session.
    virtual HRESULT Inicializa(REG_INICIALIZA_USUARIO reg) = 0;
    // The branches the user may see; SUITE_E_NAOENCONTRADO for an unknown user.
    virtual HRESULT ActiveBranches(uint16_t iUsuario, TABELA_FILIAIS& tabela) = 0;
    // The user's name and rights; SUITE_E_NAOENCONTRADO for an unknown user.
    virtual HRESULT ReadUser(uint16_t iUsuario, REG_USUARIO& usuario) = 0;
};

// The user's branch table from the suite's user server, started for the company (a UTF-8 name):
// the HRESULT of the failing creation or call, or S_OK.
HRESULT LeFiliaisDoUsuario(const std::string& empresa, uint16_t iUsuario, TABELA_FILIAIS& tabela);
