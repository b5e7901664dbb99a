/*
 * Finds reconciliation dates branch by branch. The caller's store serves the first branch asked
 * for, and each further branch gets its own store on demand. Whether a branch has a statement is
 * checked once and cached. The destructor finalises only the extra stores.
 */
#include "server/reports/tesouraria/datas_conciliacao.h"

DatasConciliacao::~DatasConciliacao() {
    for (auto& [filial, loja] : outras_) {
        loja->Finaliza();
    }
}

HRESULT DatasConciliacao::Loja(uint16_t filial, CExtratoBase** loja) {
    // The caller's store is bound to whichever branch asks first and stays with that branch.
    if (!lojaUsada_ || filial == filialDaLoja_) {
        lojaUsada_ = true;
        filialDaLoja_ = filial;
        *loja = &loja_;
        return S_OK;
    }
    std::unique_ptr<CExtratoBase>& outra = outras_[filial];
    if (!outra) {
        auto nova = std::make_unique<CExtratoBase>();
        if (HRESULT hr =
                nova->Inicializa(loja_.NomeEmpresa(), loja_.Usuario(), loja_.NumeroSessao());
            FAILED(hr)) {
            // A store that fails to initialise is removed, so a later call for that branch tries
            // again.
            outras_.erase(filial);
            return hr;
        }
        outra = std::move(nova);
    }
    *loja = outra.get();
    return S_OK;
}

HRESULT DatasConciliacao::Data(const tagREG_TESOURARIA_CONCILIACAO& t, bool entrada,
                               uint16_t* data) {
    *data = 0;
    const uint16_t filial =
        !entrada && t.iPonteiroFilialSaida != 0 ? t.iPonteiroFilialSaida : t.iPonteiroFilial;
    CExtratoBase* loja = nullptr;
    if (HRESULT hr = Loja(filial, &loja); FAILED(hr)) {
        return hr;
    }
    // SetNomeArquivo and ExisteExtrato run only on a branch's first lookup.
    auto [existe, nova] = existeExtrato_.try_emplace(filial);
    if (nova) {
        loja->SetNomeArquivo(conta_, filial);
        existe->second = loja->ExisteExtrato();
    }
    if (!existe->second) {
        return S_OK;
    }
    tagREGEXT_BANPS extrato{};
    const auto numero =
        static_cast<uint32_t>(entrada ? t.lNumeroConciliacaoEnt : t.lNumeroConciliacaoSai);
    if (HRESULT hr = loja->GetExtrato(filial, conta_, numero, &extrato); FAILED(hr)) {
        return hr;
    }
    *data = extrato.iDataConciliacao;
    return S_OK;
}
