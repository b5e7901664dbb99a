// The records of the statement object's small stores: reconciliation counters (CLNrCons.DAT), pair
// keys (CLTABELA.DAT) and links to accounting entries (CLCONCCN.DAT). Balances (CLSALDO.DAT) are
// the interface record REG_SALDOS itself.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct RegistroNumeroConciliacao {
    uint32_t lNrConciliacao;
    uint16_t iPonteiroBanco;
    char cReservado[10];
};

struct RegistroTabela {
    uint32_t lPosicao;
    uint16_t iConta;
    uint16_t iFilial;
    uint16_t iChave;
    char cReservado[22];
};

struct RegistroConcCN {
    uint32_t lZero;
    uint16_t iMesAnoLancamento;
    uint32_t lPosicaoLancamento;
    uint32_t lNumeroConciliacao;
    uint8_t cExcluido;
    char cReservado[17];
};

#pragma pack(pop)

static_assert(sizeof(RegistroNumeroConciliacao) == 16);
static_assert(sizeof(RegistroTabela) == 32);
static_assert(offsetof(RegistroTabela, iChave) == 8);
static_assert(sizeof(RegistroConcCN) == 32);
static_assert(offsetof(RegistroConcCN, lPosicaoLancamento) == 6);
static_assert(offsetof(RegistroConcCN, cExcluido) == 14);

inline constexpr const char* kArquivoSaldos = "CLSALDO.DAT";
inline constexpr const char* kArquivoNumeros = "CLNrCons.DAT";
inline constexpr const char* kArquivoTabela = "CLTABELA.DAT";
inline constexpr const char* kArquivoConcCN = "CLCONCCN.DAT";
