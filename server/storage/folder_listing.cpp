/*
 * Lists and resolves names in a folder without regard to case. Lista opens the folder (the current
 * one when the path is empty) and keeps each regular or unknown-type entry that a predicate
 * accepts, in readdir order. ListaArquivos passes it the '?' pattern test of NomeCombina.
 * ResolveCaixa passes it a whole-name, case-blind comparison to find an existing entry for a path
 * that stat cannot find.
 */
#include "server/storage/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values, which
// lie outside its defined range.
bool MesmoCaractere(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
}

// Names of the folder's regular files for which `aceita` holds.
template <class Predicado>
std::vector<std::string> Lista(const std::string& pasta, Predicado aceita) {
    std::vector<std::string> nomes;
    DIR* dir = ::opendir(pasta.empty() ? "." : pasta.c_str());
    if (!dir) {
        return nomes;
    }
    while (const dirent* e = ::readdir(dir)) {
        // DT_UNKNOWN entries are kept because some file systems leave d_type unfilled, so such
        // entries, directories included, still reach the predicate.
        if ((e->d_type == DT_REG || e->d_type == DT_UNKNOWN) &&
            aceita(std::string_view(e->d_name))) {
            nomes.emplace_back(e->d_name);
        }
    }
    ::closedir(dir);
    return nomes;
}

}  // namespace

bool NomeCombina(std::string_view nome, std::string_view padrao) {
    // Lengths must match exactly, since no wildcard stands for several characters: "A?.DAT" fits
    // "ab.dat" but not "abc.dat".
    if (nome.size() != padrao.size()) {
        return false;
    }
    for (size_t i = 0; i < nome.size(); ++i) {
        if (padrao[i] != '?' && !MesmoCaractere(nome[i], padrao[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> ListaArquivos(const std::string& pasta, std::string_view padrao) {
    return Lista(pasta, [padrao](std::string_view nome) { return NomeCombina(nome, padrao); });
}

std::string ResolveCaixa(const std::string& caminho) {
    struct stat st {};
    if (::stat(caminho.c_str(), &st) == 0) {
        return caminho;
    }
    const size_t barra = caminho.rfind('/');
    const std::string pasta = barra == std::string::npos ? "" : caminho.substr(0, barra + 1);
    const std::string nome = barra == std::string::npos ? caminho : caminho.substr(barra + 1);
    const auto iguais = Lista(pasta, [&nome](std::string_view existente) {
        return existente.size() == nome.size() &&
               std::equal(existente.begin(), existente.end(), nome.begin(), MesmoCaractere);
    });
    // When several entries differ only in case, the first one readdir returns is used.
    return iguais.empty() ? caminho : pasta + iguais.front();
}
