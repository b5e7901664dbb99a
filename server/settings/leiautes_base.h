// CImportacaoCBNBase: the import layouts of the installation, shared by every company, kept in the
// "Relatorios" folder: CLEXTLAY.DAT (one 48-byte record per layout) and CLEXTLFX.DAT (one 16-byte
// record per field). The fields of a layout form a chain that starts at the layout's
// iPosRegLayFixo; the store alone writes the links, so a new field always ends its layout's chain
// and a rewritten field or layout keeps the links stored. Layout names are unique among live
// layouts without regard to letter case.
//
// Methods return S_OK, 0x80040000 | record-file code, kExcluiSemPosicao for Exclui(0) and
// ExcluiLeiaute(0), E_INVALIDARG for a record number below 1 or a name without its terminator,
// 0x80040000 | 16098 for a chain that loops or leads past the end of CLEXTLFX.DAT, and
// 0x80040000 | 16136 when CLEXTLFX.DAT holds as many fields as a 16-bit link can name. A failure
// leaves the stored records as they were.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/session_base.h"
#include "server/host/typelib/records_settings.h"
#include "server/settings/settings_records.h"
#include "server/storage/record_file.h"

class CImportacaoCBNBase : public CCNSBase {
  public:
    // Finds the installation's "Relatorios" folder; 0x80040000 | 16217 when it cannot be read.
    HRESULT Inicializa();
    // Uses the layouts of that folder.
    HRESULT InicializaNaPasta(const std::string& pasta);
    HRESULT Finaliza();

    HRESULT BuscaQuantidadeLeiautes(uint16_t* iQuantidade);
    HRESULT BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros);
    HRESULT BuscaRegistrosLeiaute(int32_t lTamanho, const int32_t* pListaPosicao,
                                  _REGEXTNOMEPS* pListaRegExtNomeps);
    HRESULT LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps);
    // A new layout (lPosicaoIn 0) whose name a live layout already has is not written: that
    // layout's number comes back.
    HRESULT GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                             int32_t* lPosicaoOut);
    // Leaves the layout's fields in place.
    HRESULT ExcluiLeiaute(int32_t lPosicao);
    // The first live layout, in record order, whose name equals bsCodigo (UTF-8) without regard to
    // letter case; lPosicaoOut 0 when there is none. S_OK either way.
    HRESULT ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                         _REGEXTNOMEPS* pRegExtratops);

    HRESULT BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute, uint16_t* iQuantidade);
    // The live fields of the layout in chain order.
    HRESULT BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                        int32_t* plPonteiros);
    HRESULT BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho,
                                  const int32_t* pListaPosicao,
                                  _REGEXTLAYFIXOPS* pListaRegLayFixops);
    HRESULT Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops);
    // lPosicaoIn 0 appends a field to the end of layout lPosLeiaute's chain.
    HRESULT Grava(int32_t lPosLeiaute, int32_t lPosicaoIn, const _REGEXTLAYFIXOPS& RegLayFixops,
                  int32_t* lPosicaoOut);
    // Leaves the field in its chain.
    HRESULT Exclui(int32_t lPosicao);

  private:
    // The live layouts, in record order, with their numbers. With `recriando`, a file registered
    // but missing is created again first.
    HRESULT LeiautesVivos(bool recriando,
                          std::vector<std::pair<uint32_t, RegistroLeiaute>>& leiautes);
    // The live layout of that Windows-1252 name, without regard to case; 0 when none.
    HRESULT BuscaPorNome(const std::string& nome, uint32_t* posicao, RegistroLeiaute* registro);
    HRESULT LeRegistroLeiaute(int32_t lPosicao, RegistroLeiaute* registro);
    HRESULT CamposVivos(int32_t lPosLeiaute, std::vector<uint32_t>& posicoes);
    HRESULT AcrescentaCampo(int32_t lPosLeiaute, RegistroCampo registro, uint32_t* posicao);
    HRESULT RegravaCampo(uint32_t posicao, RegistroCampo registro);

    std::string m_sPasta;
    std::string m_sCaminhoLeiautes;
    std::string m_sCaminhoCampos;
};
