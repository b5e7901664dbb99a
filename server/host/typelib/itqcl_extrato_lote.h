// ITQCL_ExtratoLote: writing many new statement entries in one call, our own extension beside
// ITQCL_Extrato (whose slots stay as they are). The in-process statement object and the client's
// proxy of the server's one both offer it; a caller finds it with ExtensaoLote and, when an
// object does not offer it, writes the entries one by one with GravaUmAUm, which gives the same
// results.
#pragma once

#include <cstdint>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_extrato.h"

// The most entries one GravaLote call takes.
inline constexpr int32_t kMaiorLoteGravacao = 10000;

class ITQCL_ExtratoLote {
  public:
    virtual ~ITQCL_ExtratoLote() = default;

    // Writes the `lQuantidade` entries into the statement of (iFilial, iConta), in order, as that
    // many GravaEx(iFilial, iConta, 0, entry, lNumeroSessao) calls would (the statement is then
    // the one selected): each entry gets the result GravaEx would give in phrResultados[i] and,
    // when written, its record number in plPosicoes[i] (0 otherwise). The statement files are
    // opened once for the whole list. The call's own result is S_OK when every entry has its
    // result, or E_INVALIDARG for a count below 0 or above kMaiorLoteGravacao or a missing array
    // (nothing is then written).
    virtual HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                              const tagREGEXT_BANPS* pRegExtratops, int32_t lNumeroSessao,
                              HRESULT* phrResultados, int32_t* plPosicoes) = 0;
};

// The object's batch extension, or nullptr when it has none.
inline ITQCL_ExtratoLote* ExtensaoLote(ITQCL_Extrato& extrato) {
    return dynamic_cast<ITQCL_ExtratoLote*>(&extrato);
}

// GravaLote's results through the object's own calls: the statement selected with
// InicializaExtrato, then Grava entry by entry (what GravaEx does).
inline HRESULT GravaUmAUm(ITQCL_Extrato& extrato, uint16_t iFilial, uint16_t iConta,
                          int32_t lQuantidade, const tagREGEXT_BANPS* pRegExtratops,
                          int32_t lNumeroSessao, HRESULT* phrResultados, int32_t* plPosicoes) {
    if (lQuantidade < 0 || lQuantidade > kMaiorLoteGravacao ||
        (lQuantidade > 0 && (!pRegExtratops || !phrResultados || !plPosicoes))) {
        return E_INVALIDARG;
    }
    const HRESULT selecao = extrato.InicializaExtrato(iConta, iFilial);
    for (int32_t i = 0; i < lQuantidade; ++i) {
        plPosicoes[i] = 0;
        phrResultados[i] = FAILED(selecao)
                               ? selecao
                               : extrato.Grava(0, pRegExtratops[i], lNumeroSessao, &plPosicoes[i]);
        if (FAILED(phrResultados[i])) {
            plPosicoes[i] = 0;
        }
    }
    return S_OK;
}
