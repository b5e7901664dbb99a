/*
 * Builds the exception's text on demand from the message table, then copies it into C buffers or
 * hands it to the presenter.
 */
#include "foundation/exception.h"

#include <algorithm>
#include <cstring>

#include "foundation/messages.h"
#include "foundation/presenter.h"
#include "foundation/systems_table.h"

CTQException::CTQException(uint32_t codigo, uint32_t sistema, uint32_t erroSO)
    : codigo_(codigo), sistema_(sistema), erroSO_(erroSO) {}

CTQException::CTQException(std::string texto, uint32_t sistema, uint32_t erroSO)
    : codigo_(0), sistema_(sistema), erroSO_(erroSO), mensagem_(std::move(texto)) {}

const std::string& CTQException::GetMensagem() const {
    // An empty text means it has not been looked up yet, so a lookup that finds nothing is
    // repeated on the next call.
    if (mensagem_.empty()) {
        mensagem_ = CDEVuzeagem::BuscaTextoMensagem(codigo_, sistema_);
    }
    return mensagem_;
}

// With no buffer the text is not looked up, so the result only tells whether a text is already
// held. For example, size 5 and the text "Arquivo" copy "Arqu" and one zero.
bool CTQException::GetErrorMessage(char* buffer, unsigned tamanho, unsigned*) const {
    if (buffer && tamanho > 0) {
        const std::string& texto = GetMensagem();
        const size_t n = std::min<size_t>(texto.size(), tamanho - 1);
        std::memset(buffer, 0, tamanho);
        std::memcpy(buffer, texto.data(), n);
    }
    return !mensagem_.empty();
}

int CTQException::ReportError(uint32_t estilo, uint32_t) const {
    std::string texto = GetMensagem();
    if (texto.empty()) {
        texto = TextoErroDesconhecido(codigo_);
    }
    texto += SufixoErroSO(erroSO_);
    // 0x70 covers the icon bits, so the exclamation icon is added only when the caller chose no
    // icon.
    if ((estilo & 0x70) == 0) {
        estilo |= MB_ICONEXCLAMATION;
    }
    // The box's title is the product of the system that raised the exception.
    return MostraCaixa(texto, Sistema(sistema_).produto, estilo, true);
}

const char* CTQException::what() const noexcept {
    // No lookup is done here, so a numbered exception whose text has not been fetched shows the
    // class name.
    return mensagem_.empty() ? "CTQException" : mensagem_.c_str();
}
