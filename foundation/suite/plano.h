// Chart of accounts TQCN_Plano: accounts, their groups and the chart's parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// Initialisation record, passed by value (32 bytes); also initialises the bank-account balance
// server.
struct REG_INICIALIZA_PLANO {
    char cEmpresa[24];  // company name, zero-terminated
    uint16_t iUsuario;
    int32_t lNumeroSessao;
    char cModo;  // 'C'
    char cZero;  // 0
};

// One account (160 bytes). Texts are Windows-1252, zero-terminated.
struct REG_CONTA_PLANO {
    uint16_t iConta;           // the account number (pointer)
    uint16_t iCaracteristica;  // 2 = bank account
    uint8_t cReservado[10];
    char cClassificacao[32];  // e.g. "1.1.1.02.001"
    char cCodigoReduzido[12];
    char cNome[52];
    char cTipo;      // 'T' title, 'G' group, 'S' synthetic, 'A' analytic
    char cNatureza;  // 'D' debit, 'C' credit
    uint8_t cReservado2[20];
    char cCodigo[28];  // the code people type, e.g. "1.1.01"
};

// Chart parameters (770 bytes).
struct REG_PARAMETROS_PLANO {
    uint8_t cReservado[280];
    char cNatureza[10];  // [d] = 'C' when accounts whose classification begins with digit d are
                         // credit accounts
    uint8_t cResto[480];
};

// One entry of an account list (18 bytes).
struct REG_ITEM_LISTA_CONTAS {
    uint32_t lConta;   // account number in the low 16 bits; high byte 1 when entries may be
                       // posted to the account (type 'A' or 'S'), else 0
    char cCodigo[14];  // classification digits without separators, zero-padded
};
#pragma pack(pop)
static_assert(sizeof(REG_INICIALIZA_PLANO) == 32);
static_assert(offsetof(REG_INICIALIZA_PLANO, iUsuario) == 24);
static_assert(offsetof(REG_INICIALIZA_PLANO, lNumeroSessao) == 26);
static_assert(offsetof(REG_INICIALIZA_PLANO, cModo) == 30);
static_assert(sizeof(REG_CONTA_PLANO) == 160);
static_assert(offsetof(REG_CONTA_PLANO, cClassificacao) == 14);
static_assert(offsetof(REG_CONTA_PLANO, cCodigoReduzido) == 46);
static_assert(offsetof(REG_CONTA_PLANO, cNome) == 58);
static_assert(offsetof(REG_CONTA_PLANO, cTipo) == 110);
static_assert(offsetof(REG_CONTA_PLANO, cCodigo) == 132);
static_assert(sizeof(REG_PARAMETROS_PLANO) == 770);
static_assert(offsetof(REG_PARAMETROS_PLANO, cNatureza) == 280);
static_assert(sizeof(REG_ITEM_LISTA_CONTAS) == 18);
static_assert(offsetof(REG_ITEM_LISTA_CONTAS, cCodigo) == 4);

class ITQCN_Plano : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Plano";

    // 1st method.
    virtual HRESULT Inicializa(REG_INICIALIZA_PLANO reg) = 0;
    // 2nd method: one account; SUITE_E_NAOENCONTRADO (record zeroed) when there is none.
    virtual HRESULT LeEspecial(uint32_t lConta, REG_CONTA_PLANO& reg) = 0;
    // 5th method.
    virtual HRESULT ReadParameters(REG_PARAMETROS_PLANO& reg) = 0;
    // 11th method: the highest account number N (accounts are numbered up to N).
    virtual HRESULT CountAccounts(int32_t* n) = 0;
    // 12th method: "G" with a group account selects the accounts below that group, "X" (with 0)
    // every account, in classification order; gives their number. Other letters: E_INVALIDARG.
    virtual HRESULT QueryAccounts(const std::string& bsLetra, uint32_t lGrupo, int32_t* n) = 0;
    // 13th method: copies the first `n` accounts of the last query.
    virtual HRESULT FetchAccounts(int32_t n, REG_ITEM_LISTA_CONTAS* itens) = 0;
};
