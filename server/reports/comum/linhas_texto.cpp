/*
 * Writes one report line of text fields. Each column the report has chosen gets its given text, or
 * an empty one, provided the column has a declared size; columns without a size are skipped. On
 * the first line each such column is also declared with its size.
 */
#include "server/reports/comum/linhas_texto.h"

#include <algorithm>

HRESULT LinhasDeTexto::Escreve(std::initializer_list<std::pair<int32_t, std::string>> valores) {
    if (HRESULT hr = relatorio_.InicializaLinha(); FAILED(hr)) {
        return hr;
    }
    const int32_t campos = relatorio_.GetQtdeCampos();
    for (int32_t i = 0; i < campos; ++i) {
        int32_t id = 0;
        relatorio_.GetCampoEscolhido(i, &id);
        const auto tamanho = tamanhos_.find(id);
        if (tamanho == tamanhos_.end()) {
            continue;
        }
        const auto valor = std::find_if(valores.begin(), valores.end(),
                                        [id](const auto& par) { return par.first == id; });
        const std::string texto = valor != valores.end() ? valor->second : std::string();
        // The length passed includes the terminating zero.
        HRESULT hr = relatorio_.Adiciona(texto.c_str(), static_cast<int32_t>(texto.size() + 1));
        if (SUCCEEDED(hr) && primeira_) {
            hr = relatorio_.AdicionaDetalhe(id, kTipoCampoTexto, tamanho->second, 0, "", true);
        }
        if (FAILED(hr)) {
            return hr;
        }
    }
    // This flag is cleared only after every column succeeded, so a failed first line leaves the
    // declarations to be made by the next line.
    primeira_ = false;
    return relatorio_.FinalizaLinha();
}
