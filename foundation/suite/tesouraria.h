// Treasury server: the treasury's entries (money in and money out of the bank accounts) and the
// marking of each side of an entry as reconciled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// One treasury entry (174 bytes).
struct tagREG_TESOURARIA_CONCILIACAO {
    char cNumeroDocumento[16];
    CURRENCY vValor;
    CURRENCY vValorMoeda;
    int32_t lPosicaoReg;  // with the month-year of iDataLancamento, names the entry
    int32_t lDocumentoContabil;
    int32_t lPonteiroComplementoHistorico;
    int32_t lPonteiroApontaBaixa;
    int32_t lPonteiroCheque;
    int32_t lPonteiroEmpresaCFRT;
    int32_t lPonteiroPedidoContaPR;
    int32_t lPonteiroQuemGerou;
    int32_t lNumeroConciliacaoEnt;  // 0 = money-in side open
    int32_t lNumeroConciliacaoSai;  // 0 = money-out side open
    int32_t lPonteiroRecibo;
    int32_t lPonteiroAdiantamentoViagem;
    int32_t lPonteiroDuplicata;
    uint16_t iPonteiroContaEnt;  // bank account receiving the money; 0 = none
    uint16_t iPonteiroContaSai;  // bank account paying the money; 0 = none
    uint16_t iDataLancamento;
    uint16_t iDataVencimento;
    uint16_t iDataDisponibilidade;
    uint16_t iDataContabil;
    uint16_t iDataAnterior;
    uint16_t iDataVencimentoAplicacao;
    uint16_t iPonteiroFilial;
    uint16_t iPonteiroFilialSaida;  // 0 = same as iPonteiroFilial
    uint16_t iDataRegistro;
    uint16_t iHoraRegistro;
    uint16_t iPonteiroHistorico;
    uint16_t iPonteiroGradeContabil;
    uint16_t lPonteiroContas;
    uint16_t iPonteiroContaContabil;
    uint16_t iPonteiroContaGerencial;
    uint16_t iQtdContasContabeis;
    uint16_t iQtdContasGerenciais;
    uint16_t iPonteiroFilialConta;
    uint8_t cPonteiroTipoDocumentoTransacao;  // 2 or 3: the entry has items
    uint8_t cPonteiroTipoDocumento;
    uint8_t cPonteiroTipoDocFormaPagamento;  // payment-form document number
    uint8_t cPonteiroIndice;
    uint8_t cProcesso;
    uint8_t cStatusExcluido;  // 'S' = deleted
    uint8_t cStatusSomounoSaldo;
    uint8_t cStatusIncideCPMF;
    uint8_t cStatusPrevisao;  // 'S' = forecast
    uint8_t cStatusCliFor;
    uint8_t cStatusTitPed;
    uint8_t cVersao;
    uint8_t cLancadoConciliadoAuto;
    uint8_t cTipoConciliacaoE;  // 0 open, 'A' automatic, 'M' manual
    uint8_t cTipoConciliacaoS;
    uint8_t cStatusImportacao;
    uint8_t cVariosTitulosAdiantamento;
    char cTipoAdiantamentoViagem;
    char cTipoRetencao;
    char cPossuiRetencao;
    char cTemValores;
    char cGerouChequeTerceiro;
    char cMovimentouChequeTerceiro;
    char cModuloQuemGerou;
    uint8_t cQtdImpressoesRecibo;
    char cTipoAutorizacao;
    char bEmailAutorizacaoEnviado;
    char cFiller[23];
};

// The query filter, passed by value (132 bytes).
struct REG_FILTRO_TESOURARIA {
    uint8_t cReservado[64];
    uint32_t lDataInicial;  // date number; 0 = no lower bound
    uint32_t lDataFinal;    // date number; 0 = no upper bound
    uint8_t cReservado2[34];
    char cSeletorData;  // 'D' window on the availability date, otherwise on the posting date
    uint8_t cReservado3[2];
    char cSomenteAbertos;  // 'A': only entries with an open side (see BuscaQuantidadeLancamentos)
    uint8_t cReservado4[8];
    char cSemPrevisao;  // 'S': leave out forecast entries
    uint8_t cResto[13];
};

// Names one treasury entry in a query's result (6 bytes).
struct REG_PONTEIRO_TESOURARIA {
    uint16_t iMesAno;  // month-year number of the posting date
    int32_t lPosicaoReg;
};
#pragma pack(pop)
static_assert(sizeof(tagREG_TESOURARIA_CONCILIACAO) == 174);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, vValor) == 16);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, lPosicaoReg) == 32);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, lPonteiroCheque) == 48);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, lNumeroConciliacaoEnt) == 64);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, lNumeroConciliacaoSai) == 68);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroContaEnt) == 84);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroContaSai) == 86);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iDataLancamento) == 88);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iDataDisponibilidade) == 92);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroFilial) == 100);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroFilialSaida) == 102);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroHistorico) == 108);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cPonteiroTipoDocumentoTransacao) == 124);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cStatusExcluido) == 129);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cStatusPrevisao) == 132);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cTipoConciliacaoE) == 137);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cTipoConciliacaoS) == 138);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cFiller) == 151);
static_assert(sizeof(REG_FILTRO_TESOURARIA) == 132);
static_assert(offsetof(REG_FILTRO_TESOURARIA, lDataInicial) == 64);
static_assert(offsetof(REG_FILTRO_TESOURARIA, lDataFinal) == 68);
static_assert(offsetof(REG_FILTRO_TESOURARIA, cSeletorData) == 106);
static_assert(offsetof(REG_FILTRO_TESOURARIA, cSomenteAbertos) == 109);
static_assert(offsetof(REG_FILTRO_TESOURARIA, cSemPrevisao) == 118);
static_assert(sizeof(REG_PONTEIRO_TESOURARIA) == 6);

// The day the entry's money is available: its availability date, or its posting date when it has
// none (0), as the treasury reads an entry without that date.
inline uint16_t DataDisponivel(const tagREG_TESOURARIA_CONCILIACAO& r) {
    return r.iDataDisponibilidade != 0 ? r.iDataDisponibilidade : r.iDataLancamento;
}

// GravaConciliacao's origin codes.
inline constexpr int32_t kOrigemConciliacaoAutomatica = 11;  // kind 'A'
inline constexpr int32_t kOrigemConciliacaoManual = 12;      // kind 'M'

class ITreasury : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Tesouraria";

    // 1st method.
    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // 6th method: one entry and its history complement text (UTF-8).
    virtual HRESULT BuscaComplementoLancamento(int32_t lPosicaoReg, uint16_t iMesAno,
                                               tagREG_TESOURARIA_CONCILIACAO* reg,
                                               std::string* bsComplemento) = 0;
    // 15th method: runs the query and gives the number of entries found. Deleted entries never
    // match. The window applies to the date the selector names, bounds included. `bsBancos`
    // holds account numbers in decimal, each followed by a line feed ("3\n"); an entry matches
    // when one of its two accounts is listed, and an empty list takes every account. With 'A'
    // at offset 109 an entry matches only when one of its sides with a listed (or, with an
    // empty list, any) account is still open. E_INVALIDARG for a list that is not numbers.
    virtual HRESULT BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA filtro,
                                               const std::string& bsBancos, int32_t lReservado,
                                               int32_t* lQuantidade) = 0;
    // 16th method: the first `lQuantidade` entries of the last query, ordered by posting date
    // and then by month and position.
    virtual HRESULT BuscaApenasPonteirosLancamentos(int32_t lQuantidade,
                                                    REG_PONTEIRO_TESOURARIA* ponteiros) = 0;
    // 17th method: the entries the pointers name, in their order; SUITE_E_NAOENCONTRADO when one
    // does not exist.
    virtual HRESULT BuscaRegistrosLancamentos(int32_t lQuantidade,
                                              const REG_PONTEIRO_TESOURARIA* ponteiros,
                                              tagREG_TESOURARIA_CONCILIACAO* registros) = 0;
    // 29th method: with `lMarca` 1, marks side 'E' (money in) or 'S' (money out) of the entry
    // reconciled with `lNumero` and the kind of `lOrigem` (11 'A', 12 'M'); with `lMarca` 0,
    // opens that side again. A nonzero `iDataDisponibilidade` becomes the entry's availability
    // date. E_INVALIDARG for another side, origin or mark, or a mark with number 0.
    virtual HRESULT GravaConciliacao(uint16_t iMesAno, int32_t lPosicaoReg, int32_t lMarca,
                                     int32_t lNumero, int32_t lOrigem, char cLado,
                                     uint16_t iDataDisponibilidade) = 0;
};
