// User-session object: the sessions users open in a company and the session usage log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// One session's usage, passed by value (22 bytes).
struct REG_USO_SESSAO {
    uint16_t iUsuario;
    uint16_t iHoraInicio;  // minutes after midnight
    uint16_t iHoraFim;
    uint16_t iData;  // date number of the start
    uint16_t iInclusoes;
    uint16_t iAlteracoes;
    uint16_t iExclusoes;
    uint8_t cReservado[6];
    uint8_t cSistema;  // 6
    uint8_t cVersao;   // 1
};
#pragma pack(pop)
static_assert(sizeof(REG_USO_SESSAO) == 22);
static_assert(offsetof(REG_USO_SESSAO, iData) == 6);
static_assert(offsetof(REG_USO_SESSAO, cSistema) == 20);

class IUserSessions : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_SessaoUsuario";

    // 1st method.
    virtual HRESULT Inicializa(const std::string& bsEmpresa) = 0;
    // Opens a session for the user and gives its number (from 1).
    virtual HRESULT StartSession(uint16_t iUsuario, int32_t* lNumeroSessao) = 0;
    // 4th method: ends the session; S_FALSE when no such session is open.
    virtual HRESULT EndSession(int32_t lNumeroSessao) = 0;
    // 13th method: writes the usage record at `lPosicao` (0 appends) and gives the position
    // written, to be passed back for later updates of the same record.
    virtual HRESULT WriteUsageLog(REG_USO_SESSAO reg, int32_t lPosicao, int32_t* lPosicaoNova) = 0;
};
