// Settings records: history picks, import layouts and fields, the master record and the automatic
// posting rules.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// Codigo starts at 6 after iIndHis and iNroComplemento. Descricao runs from 12 to 81, Excluido
// sits at 82 and Posicao at 86, for 90 bytes.
struct _REGEXTHISPS {
    int32_t iIndHis;
    uint16_t iNroComplemento;
    char Codigo[6];
    char Descricao[70];
    int32_t Excluido;
    uint32_t Posicao;
};

// The eight int32_t flags start at 2, so Excluido lands at 30, Posicao at 34 and PosicaoProx, the
// next field record of the chain, at 38. Tamanho is one byte, so a field is at most 255 wide.
struct _REGEXTLAYFIXOPS {
    uint8_t NumeroCampo;
    uint8_t Tamanho;
    int32_t EhData;
    int32_t EhDocumento;
    int32_t EhValor;
    int32_t EhSinal;
    int32_t EhNulo;
    int32_t EhCodigoMovimento;
    int32_t EhHistoricoMovimento;
    int32_t Excluido;
    uint32_t Posicao;
    uint32_t PosicaoProx;
};

// After the 32-byte description and four uint16_t values, Excluido lands at 40. cSeparador sits at
// 52 and is followed by one pad byte, giving 54 bytes.
struct _REGEXTNOMEPS {
    char cDescricao[32];
    uint16_t iPosRegLayFixo;
    uint16_t iPosRegLayTexto;
    uint16_t iLinhasIniDesc;
    uint16_t iLinhasFinDesc;
    int32_t Excluido;
    int32_t Fixo;
    uint32_t Posicao;
    uint8_t cSeparador;  // layout kind: 0 fixed width, 1-5 separated, 6 OFX/OFC, 7 Febraban 240
};

// The layout is 512 bytes: cFormatoData at 21 and iTabHisCli at 22 (100 bytes), with the first
// position table ending at 322 and cNaoAtualizaDataDisp there. After the 9-byte filler, the second
// tables run from 332 to 512, so each history table holds 50 + 30 = 80 entries.
struct _REG_MESTRE {
    int32_t lQtdeLancamentos;
    uint16_t iVersaoSistema;
    uint16_t iSessaoUso;
    uint16_t iCodigoCliente;
    uint16_t iCodigoClienteEscritorio;
    uint16_t iPeriodoInicial;
    uint16_t iPeriodoFinal;
    uint16_t iQtdeTerminais;
    char cProcessamentosDistribuidos;
    char cTipoSistema;
    char cCopiaEscritorio;
    char cFormatoData;
    uint16_t iTabHisCli[50];
    uint8_t iPosHisCli[50];
    uint16_t iTabHisFor[50];
    uint8_t iPosHisFor[50];
    char cNaoAtualizaDataDisp;
    char cFiller[9];
    uint16_t iTabHisCli2[30];
    uint8_t iPosHisCli2[30];
    uint16_t iTabHisFor2[30];
    uint8_t iPosHisFor2[30];
};

// Sizes add up as 160 + 80 + 160 + 80 = 480 bytes, the 80-entry form of the master record's split
// tables.
struct _REG_CONC_CLI_FOR_PS {
    uint16_t iTabHisCli[80];
    uint8_t iPosHisCli[80];
    uint16_t iTabHisFor[80];
    uint8_t iPosHisFor[80];
};

// Three single chars sit at 31..33, so the ten 2-byte fields start at 34 and
// iPosGradeContabilEntrada sits at 52. The filler and one pad byte bring the size to 58;
// lHistorico is one of those 2-byte fields.
struct _REG_PROP_CONC_TESBAN_PS {
    char cCodigoMovimento[5];
    char cDescricaoMovimento[26];
    char cTipoLancamento;
    char cValorLancamento;
    char cReservado;
    uint16_t iPosTransacao;
    uint16_t iPosFormaPagamento;
    uint16_t iComplHistorico;
    uint16_t iPosGradeContabil;
    uint16_t lHistorico;
    uint16_t iPosFormaPagamentoSaida;
    uint16_t iPosClassificacao;
    uint16_t iContaTransitoria;
    uint16_t iPonteiroBanco;
    uint16_t iPosGradeContabilEntrada;
    char cFiller[3];
};

#pragma pack(pop)

// These asserts fix the record sizes and offsets, so a change to a field's type or order shows up
// at compile time.
static_assert(sizeof(_REGEXTHISPS) == 90);
static_assert(offsetof(_REGEXTHISPS, Excluido) == 82);
static_assert(sizeof(_REGEXTLAYFIXOPS) == 42);
static_assert(offsetof(_REGEXTLAYFIXOPS, Posicao) == 34);
static_assert(sizeof(_REGEXTNOMEPS) == 54);
static_assert(offsetof(_REGEXTNOMEPS, Excluido) == 40);
static_assert(offsetof(_REGEXTNOMEPS, cSeparador) == 52);
static_assert(sizeof(_REG_MESTRE) == 512);
static_assert(offsetof(_REG_MESTRE, cFormatoData) == 21);
static_assert(offsetof(_REG_MESTRE, iTabHisCli) == 22);
static_assert(offsetof(_REG_MESTRE, iPosHisCli) == 122);
static_assert(offsetof(_REG_MESTRE, iTabHisFor) == 172);
static_assert(offsetof(_REG_MESTRE, cNaoAtualizaDataDisp) == 322);
static_assert(offsetof(_REG_MESTRE, iTabHisCli2) == 332);
static_assert(offsetof(_REG_MESTRE, iPosHisFor2) == 482);
static_assert(sizeof(_REG_CONC_CLI_FOR_PS) == 480);
static_assert(sizeof(_REG_PROP_CONC_TESBAN_PS) == 58);
static_assert(offsetof(_REG_PROP_CONC_TESBAN_PS, iPosTransacao) == 34);
static_assert(offsetof(_REG_PROP_CONC_TESBAN_PS, iPosGradeContabilEntrada) == 52);
