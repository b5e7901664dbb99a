/*
 * Implements the history field. Inicializa loads the company's histories from the suite into a map
 * from history number to code and name, with trailing spaces trimmed. Indhis matches the typed
 * code against that map: first as exact text, then by numeric value ignoring leading zeros. Nome,
 * Codigo and SetIndice look a number up in the same map, so all of them know nothing until
 * Inicializa succeeds.
 */
#include "client/razuda/conciliacao/campo_historico.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/suite/historico.h"
#include "foundation/text.h"

namespace {

std::string Campo(const char* texto, size_t tamanho) {
    std::string campo(texto, strnlen(texto, tamanho));
    // An all-space field makes find_last_not_of return npos; npos + 1 wraps to 0 and the whole
    // text is erased.
    campo.erase(campo.find_last_not_of(' ') + 1);
    return campo;
}

// The digits of a code without its leading zeros; empty for a code that is not all digits.
std::string NumeroDoCodigo(const std::string& codigo) {
    if (codigo.empty() ||
        !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    const size_t inicio = codigo.find_first_not_of('0');
    // "0042" gives "42"; "000" gives "0" rather than empty.
    return inicio == std::string::npos ? "0" : codigo.substr(inicio);
}

}  // namespace

CampoHistorico::CampoHistorico(QWidget* pai) : QLineEdit(pai) {
    setMaxLength(5);
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
}

HRESULT CampoHistorico::Inicializa(const std::string& empresa, uint16_t usuario, int32_t sessao) {
    // Cleared first, so a failure leaves the field with no histories.
    historicos_.clear();
    std::unique_ptr<ITQCN_Historico> servidor;
    HRESULT hr = CriaEInicializa(
        servidor, [&](ITQCN_Historico& h) { return h.Inicializa(empresa, usuario, sessao); });
    int32_t quantidade = 0;
    if (SUCCEEDED(hr)) {
        hr = servidor->GetQuantidadeHistoricos(&quantidade);
    }
    // Stops at the first failing call and never asks for a number beyond 16 bits.
    for (int32_t i = 1; SUCCEEDED(hr) && i <= quantidade && i <= UINT16_MAX; ++i) {
        REG_HISTORICO reg{};
        // A history that does not read is left out of the map.
        if (servidor->Le(static_cast<uint16_t>(i), reg) == S_OK) {
            historicos_[i] = {Campo(reg.cCodigo, sizeof reg.cCodigo),
                              Campo(reg.cDescricao, sizeof reg.cDescricao)};
        }
    }
    return hr;
}

int32_t CampoHistorico::Indhis() const {
    // Compared in Windows-1252, the encoding of the stored codes.
    const std::string digitado = Utf8ParaCp1252(text().trimmed().toStdString());
    if (digitado.empty()) {
        return 0;
    }
    // An exact code match wins over a numeric one.
    for (const auto& [indice, h] : historicos_) {
        if (h.codigo == digitado) {
            return indice;
        }
    }
    const std::string numero = NumeroDoCodigo(digitado);
    for (const auto& [indice, h] : historicos_) {
        // A typed "42" finds a history whose code is "0042"; a code with non-digits never matches
        // this way.
        if (!numero.empty() && NumeroDoCodigo(h.codigo) == numero) {
            return indice;
        }
    }
    return 0;
}

std::string CampoHistorico::Nome(int32_t indice) const {
    const auto h = historicos_.find(indice);
    return h == historicos_.end() ? std::string() : h->second.nome;
}

std::string CampoHistorico::Codigo(int32_t indice) const {
    const auto h = historicos_.find(indice);
    return h == historicos_.end() ? std::string() : h->second.codigo;
}

void CampoHistorico::SetIndice(int32_t indice) {
    setText(QString::fromStdString(Cp1252ParaUtf8(Codigo(indice))));
}
