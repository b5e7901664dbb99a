// Listing of the branches and accounts that have statement files.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "server/statements/extrato_base.h"
#include "server/storage/folder_listing.h"

namespace {

// The number formed by the leading digits of the text (0 when it starts with none).
unsigned NumeroInicial(std::string_view texto) {
    // Reads digits from the front and stops at the first non-digit, so "001" gives 1, "12a" gives
    // 12 and "a12" gives 0; callers pass slices of at most five characters.
    unsigned n = 0;
    for (char c : texto) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

// Statement files of the folder that fit the pattern, sorted by name without regard to case so
// that the order does not depend on the file system.
std::vector<std::string> ArquivosExtrato(const std::string& pasta, const std::string& padrao) {
    std::vector<std::string> nomes = ListaArquivos(pasta, padrao);
    // The comparison upper-cases each character, so "cle00003.001" and "CLE00004.001" are ordered
    // by their digits and not by the letter case a copied folder left behind.
    std::sort(nomes.begin(), nomes.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::toupper(static_cast<unsigned char>(x)) <
                                                       std::toupper(static_cast<unsigned char>(y));
                                            });
    });
    return nomes;
}

}  // namespace

std::vector<uint16_t> CExtratoBase::FiliaisComExtrato() const {
    std::vector<uint16_t> filiais;
    // The branch is read from the last three characters, the extension: "CLE00003.001" gives
    // "001", that is branch 1.
    for (const auto& nome : ArquivosExtrato(m_sDiretorio, "CLE?????.???")) {
        // Names shorter than four characters are skipped, so the three-character slice below
        // always exists.
        if (nome.size() < 4) {
            continue;
        }
        const std::string_view ramo = std::string_view(nome).substr(nome.size() - 3);
        // An extension that does not start with a digit, such as ".bak", is not a branch and is
        // skipped.
        if (!std::isdigit(static_cast<unsigned char>(ramo[0]))) {
            continue;
        }
        filiais.push_back(static_cast<uint16_t>(NumeroInicial(ramo)));
    }
    // Every account of a branch yields the same number, so CLE00001.001 and CLE00002.001 both give
    // 1; sorting and then removing neighbouring duplicates leaves each branch once, in ascending
    // order.
    std::sort(filiais.begin(), filiais.end());
    filiais.erase(std::unique(filiais.begin(), filiais.end()), filiais.end());
    return filiais;
}

std::vector<uint16_t> CExtratoBase::ContasDaFilial(uint16_t iFilial) const {
    char padrao[16];
    std::snprintf(padrao, sizeof padrao, "CLE?????.%03u", unsigned{iFilial});
    std::vector<uint16_t> contas;
    for (const auto& nome : ArquivosExtrato(m_sDiretorio, padrao)) {
        // The five characters after "CLE" hold the account: "CLE00003.001" gives "00003", that is
        // account 3.
        const std::string_view digitos = std::string_view(nome).substr(3, 5);
        if (!std::isdigit(static_cast<unsigned char>(digitos[0]))) {
            continue;
        }
        const auto conta = static_cast<uint16_t>(NumeroInicial(digitos));
        // A linear search removes duplicates while keeping the sorted order, so "cle00003.001" and
        // "CLE00003.001" give account 3 only once.
        if (std::find(contas.begin(), contas.end(), conta) == contas.end()) {
            contas.push_back(conta);
        }
    }
    return contas;
}

HRESULT CExtratoBase::BuscaQuantidadeFiliais(uint16_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaQuantidadeFiliais");
    if (!iQuantidade) {
        return E_POINTER;
    }
    *iQuantidade = static_cast<uint16_t>(FiliaisPesquisadas(0).size());
    return S_OK;
}

// A size of zero returns S_OK before the pointer is checked, so a null list is accepted then. At
// most iTamanho slots are filled, each with a branch and the number of its account files; slots
// past the number of branches are left as they were.
HRESULT CExtratoBase::BuscaPonteirosFilial(uint16_t iTamanho,
                                           _REG_INDEX_FILIALPS* pListaIndexFilialps) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaPonteirosFilial");
    if (iTamanho == 0) {
        return S_OK;
    }
    if (!pListaIndexFilialps) {
        return E_POINTER;
    }
    uint16_t escritos = 0;
    for (uint16_t f : FiliaisPesquisadas(0)) {
        if (escritos >= iTamanho) {
            break;
        }
        pListaIndexFilialps[escritos++] = {f, static_cast<uint16_t>(ContasDaFilial(f).size())};
    }
    return S_OK;
}

HRESULT CExtratoBase::BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaQuantidadeContas");
    if (!iQuantidade) {
        return E_POINTER;
    }
    *iQuantidade = static_cast<uint16_t>(ContasDaFilial(iFilial).size());
    return S_OK;
}

HRESULT CExtratoBase::BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                          _REG_INDEX_CONTAPS* pListaIndexContaps) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaPonteirosConta");
    if (iTamanho == 0) {
        return S_OK;
    }
    if (!pListaIndexContaps) {
        return E_POINTER;
    }
    // Only accounts whose scan reports at least one entry are kept; the first scan failure returns
    // at once, before anything is written to the caller's list.
    std::vector<uint16_t> comLancamentos;
    for (uint16_t conta : ContasDaFilial(iFilial)) {
        int32_t quantidade = 0;
        if (HRESULT hr = VarreExtrato(iFilial, conta, 0, 0, nullptr, &quantidade); FAILED(hr)) {
            return hr;
        }
        if (quantidade > 0) {
            comLancamentos.push_back(conta);
        }
    }
    // ContasDaFilial gives accounts in ascending order, so after the reversal the highest account
    // is written first. Only the Conta field of each slot is set.
    std::reverse(comLancamentos.begin(), comLancamentos.end());
    for (size_t i = 0; i < comLancamentos.size() && i < iTamanho; ++i) {
        pListaIndexContaps[i].Conta = comLancamentos[i];
    }
    return S_OK;
}
