/*
 * Writes a fixed table of ready import layouts into the layout store of a reports folder.
 * CriaLeiautesProntos opens the store on the folder, passes each entry in table order to
 * CriaLeiaute, then calls Finaliza, and returns the first failing HRESULT at once. CriaLeiaute
 * leaves a layout whose name the store already finds. Otherwise it writes the name record first,
 * then the field records under the position that write returned.
 */
#include "server/settings/leiautes_prontos.h"

#include <cstring>
#include <vector>

#include "foundation/text.h"
#include "server/settings/leiautes_base.h"

namespace {

using FlagDoCampo = int32_t _REGEXTLAYFIXOPS::*;

// One field of a ready layout: the flag member that is set to 1 to give the field's kind, and its
// Tamanho.
struct CampoPronto {
    FlagDoCampo tipo;
    uint8_t tamanho;
};

struct LeiautePronto {
    const char* nome;  // UTF-8
    uint8_t tipo;      // layout kind
    uint16_t linhasCabecalho;
    std::vector<CampoPronto> campos;
};

const std::vector<LeiautePronto>& Prontos() {
    static const std::vector<LeiautePronto> prontos = {
        {"OFX/OFC", 6, 0, {}},
        {"Febraban 240", 7, 0, {}},
        {"Texto separado por ; (CSV)",
         2,
         1,
         {{&_REGEXTLAYFIXOPS::EhData, 10},
          {&_REGEXTLAYFIXOPS::EhDocumento, 12},
          {&_REGEXTLAYFIXOPS::EhSinal, 1},
          {&_REGEXTLAYFIXOPS::EhValor, 15},
          {&_REGEXTLAYFIXOPS::EhHistoricoMovimento, 49}}},
        {"Texto em colunas fixas",
         0,
         0,
         {{&_REGEXTLAYFIXOPS::EhData, 10},
          {&_REGEXTLAYFIXOPS::EhDocumento, 10},
          {&_REGEXTLAYFIXOPS::EhHistoricoMovimento, 40},
          {&_REGEXTLAYFIXOPS::EhValor, 15},
          {&_REGEXTLAYFIXOPS::EhSinal, 1}}},
    };
    return prontos;
}

HRESULT CriaLeiaute(CImportacaoCBNBase& leiautes, const LeiautePronto& pronto) {
    int32_t posicao = 0;
    // A nonzero position means a layout of that name exists. hr is returned as it stands, so that
    // layout counts as success and is not touched.
    if (HRESULT hr = leiautes.ExisteLayout(pronto.nome, &posicao, nullptr);
        FAILED(hr) || posicao != 0) {
        return hr;
    }
    _REGEXTNOMEPS leiaute{};
    const std::string nome = Utf8ParaCp1252(pronto.nome);
    // The record starts zeroed and at most size - 1 bytes are copied, so the description always
    // ends in a zero byte; a longer name is cut.
    std::strncpy(leiaute.cDescricao, nome.c_str(), sizeof leiaute.cDescricao - 1);
    leiaute.cSeparador = pronto.tipo;
    leiaute.iLinhasIniDesc = pronto.linhasCabecalho;
    if (HRESULT hr = leiautes.GravaNomeLeiaute(0, leiaute, &posicao); FAILED(hr)) {
        return hr;
    }
    uint8_t ordem = 0;
    for (const CampoPronto& pc : pronto.campos) {
        _REGEXTLAYFIXOPS campo{};
        // Fields are numbered from 1 in table order; for example, the CSV layout's date is field 1
        // and its description field 5.
        campo.NumeroCampo = ++ordem;
        campo.Tamanho = pc.tamanho;
        campo.*pc.tipo = 1;
        int32_t gravado = 0;
        if (HRESULT hr = leiautes.Grava(posicao, 0, campo, &gravado); FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

}  // namespace

HRESULT CriaLeiautesProntos(const std::string& pastaRelatorios) {
    CImportacaoCBNBase leiautes;
    if (HRESULT hr = leiautes.InicializaNaPasta(pastaRelatorios); FAILED(hr)) {
        return hr;
    }
    for (const LeiautePronto& pronto : Prontos()) {
        if (HRESULT hr = CriaLeiaute(leiautes, pronto); FAILED(hr)) {
            return hr;
        }
    }
    return leiautes.Finaliza();
}
