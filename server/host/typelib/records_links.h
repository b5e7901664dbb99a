// Keys, links between reconciliations and accounting entries, and files sent to the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 2)

struct tagREG_TABELAPS {
    uint32_t lPosicao;
    uint16_t iConta;
    uint16_t iFilial;
    uint16_t iChave;
};

struct tagREG_CONCCNPS {
    uint32_t lPosicaoRegistro;
    uint16_t iMesAnoLancamento;
    uint32_t lPosicaoLancamento;
    uint32_t lNumeroConciliacao;
};

#pragma pack(pop)

static_assert(sizeof(tagREG_TABELAPS) == 10);
static_assert(sizeof(tagREG_CONCCNPS) == 14);
static_assert(offsetof(tagREG_CONCCNPS, lPosicaoLancamento) == 6);

// A file to place in the reports folder: its plain name and its contents.
struct REG_ARQUIVO {
    std::string bsNomeArquivo;
    std::string bsDadosArquivo;
};
