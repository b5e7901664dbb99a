/*
 * Places the values of one report line into model columns. Values arrive by position through Valor
 * and may be declared before or after through Declara, which ties a position to a column
 * identifier and a type; a value is converted once both are known. Fecha moves the values into the
 * line's cells and, on its first call, fixes the slot layout, after which Declara is ignored and
 * later lines reuse the same slots.
 */
#include "server/reports/builder/value_slots.h"

#include <cstring>

#include "server/reports/builder/monta_relatorio.h"

namespace {

// Not yet typed: the raw bytes of a value that arrived before its declaration.
constexpr int32_t kTipoPendente = -1;

// The size of a typed value; 0 for a text.
int32_t TamanhoDoTipo(int32_t tipo) {
    switch (tipo) {
        case kTipoCampoInteiro:
            return 4;
        case kTipoCampoValor:
            return 8;
        case kTipoCampoData:
            return 2;
        default:
            return 0;
    }
}

bool TipoConhecido(int32_t tipo) {
    return tipo == kTipoCampoTexto || TamanhoDoTipo(tipo) > 0;
}

}  // namespace

VagasLinha::VagasLinha(std::vector<int32_t> colunas)
    : colunas_(std::move(colunas)), vagas_(colunas_.size()) {}

void VagasLinha::Inicia() {
    valores_.clear();
    declaracoes_ = 0;
}

int VagasLinha::ColunaDe(int32_t identificador) const {
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i] == identificador) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool VagasLinha::Converte(CelulaRelatorio& valor, int32_t tipo) {
    if (tipo == kTipoCampoTexto) {
        // A text keeps only the bytes before its first NUL, so "abc\0" of size 4 becomes "abc".
        valor.bytes.resize(std::strlen(valor.bytes.c_str()));
    } else if (valor.bytes.size() != static_cast<size_t>(TamanhoDoTipo(tipo))) {
        valor = {};
        return false;
    }
    valor.tipo = tipo;
    return true;
}

HRESULT VagasLinha::Valor(const void* valor, int32_t tamanho) {
    if (tamanho < 0 || tamanho > kTamanhoMaximoValor) {
        return E_INVALIDARG;
    }
    if (valor == nullptr && tamanho > 0) {
        return E_POINTER;
    }
    if (valores_.size() >= vagas_.size()) {
        return E_INVALIDARG;
    }
    const size_t indice = valores_.size();
    CelulaRelatorio& celula = valores_.emplace_back();
    celula.bytes.assign(static_cast<const char*>(valor), static_cast<size_t>(tamanho));
    celula.tipo = kTipoPendente;
    const Vaga& vaga = vagas_[indice];
    // A value is converted at once when its slot's declaration has already come or the layout is
    // fixed, an undeclared fixed slot taking it as text; otherwise it waits as pending.
    if (fixas_ || indice < declaracoes_) {
        return Converte(celula, vaga.declarada ? vaga.tipo : kTipoCampoTexto) ? S_OK : E_INVALIDARG;
    }
    return S_OK;
}

HRESULT VagasLinha::Declara(int32_t identificador, int32_t tipo, int32_t tamanho) {
    if (fixas_) {
        return S_OK;
    }
    if (declaracoes_ >= vagas_.size()) {
        return E_INVALIDARG;
    }
    Vaga& vaga = vagas_[declaracoes_];
    const size_t indice = declaracoes_++;
    // The slot is marked declared before the checks, so a refused declaration still takes its
    // position and leaves that slot without a column.
    vaga = Vaga{-1, kTipoCampoTexto, true};
    const int coluna = ColunaDe(identificador);
    bool repetida = false;
    for (size_t i = 0; i < indice; ++i) {
        repetida = repetida || (coluna >= 0 && vagas_[i].coluna == coluna);
    }
    // A text declares its maximum size, 1 to kTamanhoMaximoValor; a typed value must declare
    // exactly its type's size, 8 for kTipoCampoValor.
    const bool tamanhoCerto = tipo == kTipoCampoTexto
                                  ? tamanho > 0 && tamanho <= kTamanhoMaximoValor
                                  : tamanho == TamanhoDoTipo(tipo);
    if (coluna < 0 || repetida || !TipoConhecido(tipo) || !tamanhoCerto) {
        return E_INVALIDARG;
    }
    vaga.coluna = coluna;
    vaga.tipo = tipo;
    if (indice < valores_.size() && !Converte(valores_[indice], tipo)) {
        return E_INVALIDARG;
    }
    return S_OK;
}

void VagasLinha::Fecha(LinhaRelatorio* linha) {
    if (!fixas_) {
        // An undeclared slot falls back to the column at its own position unless a declaration
        // took that column: with three columns and only slot 0 declared for column 2, slot 1 gets
        // column 1 and slot 2 does not get column 2.
        std::vector<bool> tomada(colunas_.size(), false);
        for (const Vaga& v : vagas_) {
            if (v.declarada && v.coluna >= 0) {
                tomada[static_cast<size_t>(v.coluna)] = true;
            }
        }
        for (size_t i = 0; i < vagas_.size(); ++i) {
            if (!vagas_[i].declarada && !tomada[i]) {
                vagas_[i] = Vaga{static_cast<int>(i), kTipoCampoTexto, false};
            }
        }
        fixas_ = true;
    }
    linha->celulas.assign(colunas_.size(), CelulaRelatorio{});
    for (size_t i = 0; i < valores_.size(); ++i) {
        CelulaRelatorio& valor = valores_[i];
        const Vaga& vaga = vagas_[i];
        // Values still pending at closing are taken as text; columns left without a value stay as
        // empty cells of type 0.
        if (vaga.coluna >= 0 && (valor.tipo != kTipoPendente || Converte(valor, kTipoCampoTexto))) {
            linha->celulas[static_cast<size_t>(vaga.coluna)] = std::move(valor);
        }
    }
    valores_.clear();
}
