/*
 * Writes report lines through the builder in the order the header sets out: Escreve reads the
 * model's chosen columns, opens a line, hands over the plain columns and then the descriptions
 * through Passada, appends each subordinate line through Subordinada, and closes the line. The
 * flags primeira_ and primeiraSubordinada_ let column declarations go along with the first
 * successful line and the first successful subordinate line only. A failure leaves its flag set
 * and returns the builder's HRESULT at once.
 */
#include "server/reports/tesouraria/linhas_tesouraria.h"

#include <algorithm>

namespace {

// Declared sizes of columns 101 to 109; a date outside 1969-2068 carries its four-digit year.
constexpr std::array<int32_t, 9> kTamanhos = {11, 128, 512, 10, 32, 10, 2, 11, 512};

// Maps an identifier to its array index: 101 gives 0, 109 gives 8.
constexpr size_t Indice(int32_t id) {
    return static_cast<size_t>(id - kPrimeiraColunaTesouraria);
}

bool ColunaDoRelatorio(int32_t id) {
    return id >= kPrimeiraColunaTesouraria && Indice(id) < kTamanhos.size();
}

bool Descricao(int32_t id) {
    return id == kDescricaoTesouraria || id == kHistoricoTesouraria;
}

}  // namespace

std::vector<int32_t> LinhasTesouraria::Escolhidas() const {
    // A negative field count from the model gives no columns. A slot that the read does not write
    // stays 0, which matches no report column, so Passada skips it.
    std::vector<int32_t> ids(static_cast<size_t>(std::max(relatorio_.GetQtdeCampos(), 0)));
    for (size_t i = 0; i < ids.size(); ++i) {
        relatorio_.GetCampoEscolhido(static_cast<int32_t>(i), &ids[i]);
    }
    return ids;
}

bool LinhasTesouraria::TemDescricao() const {
    const std::vector<int32_t> ids = Escolhidas();
    return std::any_of(ids.begin(), ids.end(), Descricao);
}

HRESULT LinhasTesouraria::Passada(const ColunasTesouraria& colunas,
                                  const std::vector<int32_t>& escolhidas, bool descricoes) {
    for (const int32_t id : escolhidas) {
        // Example: chosen columns 103, 101, 109, 105 give 101 and 105 on the first pass, then 103
        // and 109 on the second. Identifiers outside 101 to 109 are never handed over.
        if (!ColunaDoRelatorio(id) || Descricao(id) != descricoes) {
            continue;
        }
        const std::string& texto = colunas[Indice(id)];
        // The length handed over counts the terminating NUL.
        HRESULT hr = relatorio_.Adiciona(texto.c_str(), static_cast<int32_t>(texto.size() + 1));
        if (SUCCEEDED(hr) && primeira_) {
            hr =
                relatorio_.AdicionaDetalhe(id, kTipoCampoTexto, kTamanhos[Indice(id)], 0, "", true);
        }
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT LinhasTesouraria::Subordinada(const DescricaoTesouraria& d,
                                      const std::vector<int32_t>& escolhidas) {
    if (HRESULT hr = relatorio_.InicializaLinhaSubordinada(); FAILED(hr)) {
        return hr;
    }
    for (const int32_t id : escolhidas) {
        // Every chosen column gets a value on a subordinate line. Any column other than the two
        // descriptions is empty and declared with size 1.
        const std::string& texto = id == kDescricaoTesouraria   ? d.descricao
                                   : id == kHistoricoTesouraria ? d.historico
                                                                : std::string();
        const auto tamanho = static_cast<int32_t>(texto.size() + 1);
        HRESULT hr = relatorio_.AdicionaSubordinada(texto.c_str(), tamanho);
        if (SUCCEEDED(hr) && primeiraSubordinada_) {
            hr = relatorio_.AdicionaDetalheSubordinada(
                id, kTipoCampoTexto, Descricao(id) ? kTamanhos[Indice(id)] : 1, 0, true);
        }
        if (FAILED(hr)) {
            return hr;
        }
    }
    primeiraSubordinada_ = false;
    return relatorio_.FinalizaLinhaSubordinada();
}

HRESULT LinhasTesouraria::Escreve(const ColunasTesouraria& colunas,
                                  const std::vector<DescricaoTesouraria>& subordinadas) {
    const std::vector<int32_t> escolhidas = Escolhidas();
    HRESULT hr = relatorio_.InicializaLinha();
    if (SUCCEEDED(hr)) {
        hr = Passada(colunas, escolhidas, false);
    }
    if (SUCCEEDED(hr)) {
        hr = Passada(colunas, escolhidas, true);
    }
    for (size_t i = 0; SUCCEEDED(hr) && i < subordinadas.size(); ++i) {
        hr = Subordinada(subordinadas[i], escolhidas);
    }
    if (FAILED(hr)) {
        return hr;
    }
    primeira_ = false;
    return relatorio_.FinalizaLinha();
}

HRESULT LinhasTesouraria::ImprimeLinhaPendenciasTesouraria(
    const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4,
    const std::string& s5, const std::string& s6) {
    return Escreve({s1, "\xF2" + s2, s3, s4, s5, s6, {}, {}, {}});
}
