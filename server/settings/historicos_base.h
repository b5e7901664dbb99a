// CPropriedadesCBNBase: the statement history codes of a company (CLEXTHIS.Dat in its data
// folder): the histories of the suite's register picked for statement reconciliation, each with a
// complement number, and the module-wide positive-check option. Picks are returned with the code
// and description the history source gives at that moment. Methods return S_OK, 0x80040000 |
// record-file code, the history source's failure, kExcluiSemPosicao for Exclui(0), E_INVALIDARG
// for a record number below 1 where a pick is named, or E_FAIL before Inicializa.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/session_base.h"
#include "server/host/typelib/records_settings.h"
#include "server/settings/fonte_historicos.h"
#include "server/settings/settings_records.h"
#include "server/storage/record_file.h"

class CPropriedadesCBNBase : public CCNSBase {
  public:
    explicit CPropriedadesCBNBase(FabricaFonteHistoricos fabrica);
    ~CPropriedadesCBNBase() override;

    // Starts the session and creates and starts the history source for the company.
    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario, int32_t lNumeroSessao);
    // Releases the history source.
    HRESULT Finaliza();

    HRESULT BuscaQuantidadeHistoricos(uint16_t* iQuantidade);
    HRESULT BuscaApenasPonteirosHistoricos(int32_t iTamanho, int32_t* plPonteiros);
    HRESULT BuscaRegistrosHistorico(int32_t lTamanho, const int32_t* pListaPosicao,
                                    _REGEXTHISPS* pListaRegExtHisps);
    // Writes a live pick at lPosicaoIn (0 appends); lNumeroSessao is not used.
    HRESULT Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut);
    HRESULT Exclui(int32_t lPosicao);
    // The option: 1 on, 0 off.
    HRESULT LePropriedade(int32_t* bVerificarPositivos);
    HRESULT GravaPropriedade(int32_t bVerificarPositivos);

  private:
    // The pick with the code and description of its history as the source gives them now.
    _REGEXTHISPS Converte(const RegistroHistorico& registro);
    // Record numbers of the live picks. The count recreates a missing file whatever the control
    // file says; the other reads create it only when it was never registered.
    HRESULT PicksVivos(bool recriando, std::vector<uint32_t>& posicoes);
    // Opens the file in that mode and reads record 0, which holds the option.
    HRESULT LeOpcao(CArquivoDados& arquivo, char modo, RegistroHistorico* zero);

    FabricaFonteHistoricos m_fabrica;
    std::unique_ptr<IFonteHistoricos> m_pFonte;
    std::string m_sCaminho;
    bool m_bIniciado = false;
};
