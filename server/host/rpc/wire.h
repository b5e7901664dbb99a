// Checked conversions between the business records and their form on the wire: a record is its
// packed bytes and must arrive with exactly its size; a list must hold exactly the count its call
// names; a text must be UTF-8.
#pragma once

#include <capnp/blob.h>
#include <capnp/list.h>

#include "foundation/hresult.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rivedu {

// The most records one call may carry (about 50 MB of the largest records). A longer list of
// records read by position is read in several calls (EmPartes).
inline constexpr int64_t kMaiorLista = 400000;

// The most positions a call that lists them may carry (32 MB of 8-byte pointer records): the
// server computes such a list whole, so it travels in one call.
inline constexpr int64_t kMaiorListaPonteiros = 4000000;

// The most entries of one side of a manual reconciliation group that one call carries: a longer
// side goes in parts of this many (GrupoManual). kMaiorLista, or less when the environment's
// VOZ_RIVEDU_MAIOR_LISTA_MANUAL says less (for tests, which would otherwise write hundreds of
// thousands of entries; it never raises the bound). Client and server read it each from its own
// environment; a server started on demand has its client's.
int64_t MaiorListaManual();

bool TextoUtf8Valido(std::string_view texto);

inline bool LeTexto(capnp::Text::Reader texto, std::string* saida) {
    const std::string_view v(texto.cStr(), texto.size());
    if (!TextoUtf8Valido(v)) {
        return false;
    }
    saida->assign(v);
    return true;
}

template <class T>
bool LeRegistro(capnp::Data::Reader dados, T* saida) {
    if (dados.size() != sizeof(T)) {
        return false;
    }
    std::memcpy(saida, dados.begin(), sizeof(T));
    return true;
}

template <class T>
kj::ArrayPtr<const kj::byte> BytesDe(const T& registro) {
    return kj::arrayPtr(reinterpret_cast<const kj::byte*>(&registro), sizeof(T));
}

inline kj::ArrayPtr<const kj::byte> BytesDeTexto(const std::string& texto) {
    return kj::arrayPtr(reinterpret_cast<const kj::byte*>(texto.data()), texto.size());
}

inline std::string TextoDeBytes(capnp::Data::Reader dados) {
    return std::string(reinterpret_cast<const char*>(dados.begin()), dados.size());
}

// A count argument as a list size: negative counts carry nothing.
inline size_t Contagem(int64_t n) {
    return n < 0 ? 0 : static_cast<size_t>(n);
}

// A call's null pointer arguments: bit i stands for the i-th pointer argument in declaration order.
// A null pointer travels as its bit alone (no list or record goes with it), so that the object
// behind the server sees the null its caller passed.
inline uint32_t Nulos(std::initializer_list<const void*> ponteiros) {
    uint32_t nulos = 0;
    uint32_t bit = 1;
    for (const void* ponteiro : ponteiros) {
        if (!ponteiro) {
            nulos |= bit;
        }
        bit <<= 1;
    }
    return nulos;
}

inline bool Nulo(uint32_t nulos, unsigned indice) {
    return ((nulos >> indice) & 1U) != 0;
}

// Server side: the pointer argument the object receives, null when its caller's was.
template <class T>
T* Argumento(uint32_t nulos, unsigned indice, T* valor) {
    return Nulo(nulos, indice) ? nullptr : valor;
}

// A list argument is never null unless its caller's was, even when it is empty.
template <class T>
T* Argumento(uint32_t nulos, unsigned indice, std::vector<T>* lista) {
    if (Nulo(nulos, indice)) {
        return nullptr;
    }
    lista->reserve(1);
    return lista->data();
}

// Server side: the list a call carries, which must hold exactly `contagem` elements.
inline bool LeLista(capnp::List<int32_t>::Reader lista, int64_t contagem,
                    std::vector<int32_t>* saida, int64_t maior = kMaiorLista) {
    if (contagem > maior || lista.size() != Contagem(contagem)) {
        return false;
    }
    saida->clear();
    for (int32_t valor : lista) {
        saida->push_back(valor);
    }
    return true;
}

template <class T>
bool LeLista(capnp::Data::Reader dados, int64_t contagem, std::vector<T>* saida,
             int64_t maior = kMaiorLista) {
    if (contagem > maior || dados.size() != Contagem(contagem) * sizeof(T)) {
        return false;
    }
    saida->resize(Contagem(contagem));
    if (!saida->empty()) {
        std::memcpy(saida->data(), dados.begin(), dados.size());
    }
    return true;
}

inline void DevolveInteiros(const std::vector<int32_t>& valores,
                            capnp::List<int32_t>::Builder lista) {
    for (size_t i = 0; i < valores.size(); ++i) {
        lista.set(static_cast<unsigned>(i), valores[i]);
    }
}

template <class T>
void DevolveRegistros(const std::vector<T>& registros, capnp::Data::Builder dados) {
    if (!registros.empty()) {
        std::memcpy(dados.begin(), registros.data(), registros.size() * sizeof(T));
    }
}

// Client side: what the caller's array holds goes with the call (an output array is sent too,
// so that elements the server leaves alone come back as they were); a null array sends nothing.
template <class T>
unsigned TamanhoInteiros(const T* valores, int64_t contagem, int64_t maior = kMaiorLista) {
    return valores ? static_cast<unsigned>(std::min<size_t>(Contagem(contagem), maior + 1)) : 0;
}

inline void EnviaInteiros(const int32_t* valores, int64_t contagem,
                          capnp::List<int32_t>::Builder lista) {
    for (unsigned i = 0; valores && i < lista.size() && i < Contagem(contagem); ++i) {
        lista.set(i, valores[i]);
    }
}

template <class T>
size_t TamanhoRegistros(const T* registros, int64_t contagem, int64_t maior = kMaiorLista) {
    return registros ? std::min<size_t>(Contagem(contagem), maior + 1) * sizeof(T) : 0;
}

// Client side: a call over the first `total` elements of its lists made as consecutive calls
// `parte(inicio, quantidade)` of at most kMaiorLista elements. The first failure ends it and is
// the answer, as the object in process stops at the first element it cannot read, leaving the
// elements before it read.
template <class Parte>
HRESULT EmPartes(int32_t total, const Parte& parte) {
    if (total <= kMaiorLista) {
        return parte(0, total);
    }
    HRESULT hr = S_OK;
    for (int32_t inicio = 0; inicio < total && SUCCEEDED(hr); inicio += kMaiorLista) {
        hr = parte(inicio, static_cast<int32_t>(std::min<int64_t>(kMaiorLista, total - inicio)));
    }
    return hr;
}

// The part of a caller's list from `inicio` on (null stays null).
template <class T>
T* Desde(T* lista, int32_t inicio) {
    return lista ? lista + inicio : nullptr;
}

template <class T>
void EnviaRegistros(const T* registros, int64_t, capnp::Data::Builder dados) {
    if (registros && dados.size() > 0) {
        std::memcpy(dados.begin(), registros, dados.size());
    }
}

// The answer's list: as long as the call's, or empty for a null array.
inline bool RecebeInteiros(capnp::List<int32_t>::Reader lista, int64_t contagem, int32_t* saida) {
    if (lista.size() != (saida ? Contagem(contagem) : 0)) {
        return false;
    }
    for (unsigned i = 0; saida && i < lista.size(); ++i) {
        saida[i] = lista[i];
    }
    return true;
}

template <class T>
bool RecebeRegistros(capnp::Data::Reader dados, int64_t contagem, T* saida) {
    if (dados.size() != (saida ? Contagem(contagem) : 0) * sizeof(T)) {
        return false;
    }
    if (saida && dados.size() > 0) {
        std::memcpy(saida, dados.begin(), dados.size());
    }
    return true;
}

// A list whose length the answer alone gives (a whole number of records).
template <class T>
bool LeListaCompleta(capnp::Data::Reader dados, std::vector<T>* saida) {
    if (dados.size() % sizeof(T) != 0) {
        return false;
    }
    saida->resize(dados.size() / sizeof(T));
    if (!saida->empty()) {
        std::memcpy(saida->data(), dados.begin(), dados.size());
    }
    return true;
}

}  // namespace rivedu
