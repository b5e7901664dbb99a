/*
 * Reads and writes the client's settings as named values under per-section keys of the current
 * user's hive; reads open the key and fall back to the caller's default, writes create it, and
 * each call opens its own key.
 */
#include "client/razuda/app/perfil.h"

#include "foundation/registry.h"

namespace {

std::string ChaveDaSecao(const std::string& secao) {
    // A section becomes a subkey of the application key.
    return std::string(kChaveAplicacao) + "\\" + secao;
}

}  // namespace

int PerfilAplicacao::LeInteiro(const std::string& secao, const std::string& nome, int padrao) {
    CRegistro chave;
    uint32_t valor = 0;
    if (chave.Abre(HKEY_CURRENT_USER, ChaveDaSecao(secao)) != 0 ||
        chave.LeNumero(nome, valor) != 0) {
        return padrao;
    }
    // GravaInteiro stores the int's 32-bit pattern, so a negative value such as -1 reads back as
    // itself.
    return static_cast<int>(valor);
}

bool PerfilAplicacao::GravaInteiro(const std::string& secao, const std::string& nome, int valor) {
    CRegistro chave;
    // True only when both the key and the value were written.
    return chave.Cria(HKEY_CURRENT_USER, ChaveDaSecao(secao)) == 0 &&
           chave.GravaNumero(nome, static_cast<uint32_t>(valor)) == 0;
}

std::string PerfilAplicacao::LeTexto(const std::string& secao, const std::string& nome,
                                     const std::string& padrao) {
    CRegistro chave;
    if (chave.Abre(HKEY_CURRENT_USER, ChaveDaSecao(secao)) != 0) {
        return padrao;
    }
    return chave.LeTextoPadrao(nome, padrao);
}

bool PerfilAplicacao::GravaTexto(const std::string& secao, const std::string& nome,
                                 const std::string& valor) {
    CRegistro chave;
    return chave.Cria(HKEY_CURRENT_USER, ChaveDaSecao(secao)) == 0 &&
           chave.GravaTexto(nome, valor) == 0;
}

std::string PerfilAplicacao::LeBinario(const std::string& secao, const std::string& nome) {
    CRegistro chave;
    std::string bytes;
    if (chave.Abre(HKEY_CURRENT_USER, ChaveDaSecao(secao)) != 0 ||
        chave.LeBinario(nome, bytes) != 0) {
        // A missing value and an empty stored value both read as empty.
        return {};
    }
    return bytes;
}

bool PerfilAplicacao::GravaBinario(const std::string& secao, const std::string& nome,
                                   const std::string& bytes) {
    CRegistro chave;
    return chave.Cria(HKEY_CURRENT_USER, ChaveDaSecao(secao)) == 0 &&
           chave.GravaBinario(nome, bytes) == 0;
}
