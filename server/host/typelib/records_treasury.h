// Treasury entries as the treasury hands them over, and the result of a reconciliation query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/currency.h"
#include "server/host/typelib/records_statement.h"

#pragma pack(push, 2)

struct tagREG_TESOURARIA_CONCILIACAO {
    char cNumeroDocumento[16];
    CURRENCY vValor;
    CURRENCY vValorMoeda;
    int32_t lPosicaoReg;
    int32_t lDocumentoContabil;
    int32_t lPonteiroComplementoHistorico;
    int32_t lPonteiroApontaBaixa;
    int32_t lPonteiroCheque;
    int32_t lPonteiroEmpresaCFRT;
    int32_t lPonteiroPedidoContaPR;
    int32_t lPonteiroQuemGerou;
    int32_t lNumeroConciliacaoEnt;
    int32_t lNumeroConciliacaoSai;
    int32_t lPonteiroRecibo;
    int32_t lPonteiroAdiantamentoViagem;
    int32_t lPonteiroDuplicata;
    uint16_t iPonteiroContaEnt;
    uint16_t iPonteiroContaSai;
    uint16_t iDataLancamento;
    uint16_t iDataVencimento;
    uint16_t iDataDisponibilidade;
    uint16_t iDataContabil;
    uint16_t iDataAnterior;
    uint16_t iDataVencimentoAplicacao;
    uint16_t iPonteiroFilial;
    uint16_t iPonteiroFilialSaida;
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
    uint8_t cPonteiroTipoDocumentoTransacao;
    uint8_t cPonteiroTipoDocumento;
    uint8_t cPonteiroTipoDocFormaPagamento;
    uint8_t cPonteiroIndice;
    uint8_t cProcesso;
    uint8_t cStatusExcluido;
    uint8_t cStatusSomounoSaldo;
    uint8_t cStatusIncideCPMF;
    uint8_t cStatusPrevisao;
    uint8_t cStatusCliFor;
    uint8_t cStatusTitPed;
    uint8_t cVersao;
    uint8_t cLancadoConciliadoAuto;
    uint8_t cTipoConciliacaoE;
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

#pragma pack(pop)

static_assert(sizeof(tagREG_TESOURARIA_CONCILIACAO) == 174);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, vValor) == 16);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, lPosicaoReg) == 32);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, lNumeroConciliacaoEnt) == 64);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroContaEnt) == 84);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iDataLancamento) == 88);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iDataDisponibilidade) == 92);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroFilial) == 100);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, iPonteiroFilialSaida) == 102);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cPonteiroTipoDocumentoTransacao) == 124);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cTipoConciliacaoE) == 137);
static_assert(offsetof(tagREG_TESOURARIA_CONCILIACAO, cFiller) == 151);

// The statement entries and treasury entries of a reconciliation query; the caller owns both.
struct tagARRAY_CONCILIACAO {
    std::vector<tagREGEXT_BANPS> pListaExtratos;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> pListaTesouraria;
};
