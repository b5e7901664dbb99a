// Checked conversions between the business records and their form on the wire: a record is its
// packed bytes and must arrive with exactly its size; a list must hold exactly the count its call
// names; a text must be UTF-8.
#pragma once

#include <capnp/blob.h>
#include <capnp/list.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rivedu {

// The most records one call may carry (about 50 MB of the largest records).
inline constexpr int64_t kMaiorLista = 400000;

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

// Server side: the list a call carries, which must hold exactly `contagem` elements.
inline bool LeLista(capnp::List<int32_t>::Reader lista, int64_t contagem,
                    std::vector<int32_t>* saida) {
    if (contagem > kMaiorLista || lista.size() != Contagem(contagem)) {
        return false;
    }
    saida->clear();
    for (int32_t valor : lista) {
        saida->push_back(valor);
    }
    return true;
}

template <class T>
bool LeLista(capnp::Data::Reader dados, int64_t contagem, std::vector<T>* saida) {
    if (contagem > kMaiorLista || dados.size() != Contagem(contagem) * sizeof(T)) {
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
// so that elements the server leaves alone come back as they were).
template <class T>
unsigned TamanhoInteiros(const T*, int64_t contagem) {
    return static_cast<unsigned>(std::min<size_t>(Contagem(contagem), kMaiorLista + 1));
}

inline void EnviaInteiros(const int32_t* valores, int64_t contagem,
                          capnp::List<int32_t>::Builder lista) {
    for (unsigned i = 0; valores && i < lista.size() && i < Contagem(contagem); ++i) {
        lista.set(i, valores[i]);
    }
}

template <class T>
size_t TamanhoRegistros(const T*, int64_t contagem) {
    return std::min<size_t>(Contagem(contagem), kMaiorLista + 1) * sizeof(T);
}

template <class T>
void EnviaRegistros(const T* registros, int64_t, capnp::Data::Builder dados) {
    if (registros && dados.size() > 0) {
        std::memcpy(dados.begin(), registros, dados.size());
    }
}

inline bool RecebeInteiros(capnp::List<int32_t>::Reader lista, int64_t contagem, int32_t* saida) {
    if (lista.size() != Contagem(contagem)) {
        return false;
    }
    for (unsigned i = 0; saida && i < lista.size(); ++i) {
        saida[i] = lista[i];
    }
    return true;
}

template <class T>
bool RecebeRegistros(capnp::Data::Reader dados, int64_t contagem, T* saida) {
    if (dados.size() != Contagem(contagem) * sizeof(T)) {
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
