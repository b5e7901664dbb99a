/*
 * Builds the display texts of the statement tree's branch, account and month nodes, and the
 * fixed-width index keys derived from those texts. The keys are cut out of the node texts.
 * ChaveFilial and ChaveConta depend on TextoNoFilial padding the branch code to 5 characters, and
 * CodigoDoNoConta depends on the account code ending at its first blank. Months are month-year
 * numbers from the dates library.
 */
#include "client/razuda/extratos/textos_arvore.h"

#include <cstdio>

#include "foundation/dates.h"

namespace {

// Pads with blanks to `largura` characters (UTF-8 aware); longer texts stay whole.
std::string Preenche(const std::string& texto, std::size_t largura) {
    std::size_t caracteres = 0;
    for (unsigned char c : texto) {
        // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so an accented
        // letter counts once.
        caracteres += (c & 0xC0) != 0x80;
    }
    return caracteres >= largura ? texto : texto + std::string(largura - caracteres, ' ');
}

}  // namespace

std::string TextoNoFilial(uint16_t codigo, const std::string& nome) {
    return Preenche(std::to_string(codigo), 5) + " " + nome;
}

std::string TextoNoConta(const std::string& codigo, const std::string& nome,
                         const std::string& terceiro, const std::string& agencia,
                         const std::string& numero) {
    std::string texto =
        Preenche(codigo, 10) + " " + Preenche(nome, nome.size() > 20 ? 28 : 20) + " " + terceiro;
    if (!agencia.empty()) {
        texto += "   Ag." + agencia + "   C/C - " + numero;
    }
    return texto;
}

std::string ChaveFilial(const std::string& textoFilial) {
    // The branch key is 5 characters of branch text, then "0" and 9 blanks: 15 characters, the
    // same length as an account key (5 + 10).
    return textoFilial.substr(0, 5) + "0" + std::string(9, ' ');
}

std::string ChaveConta(const std::string& textoFilial, const std::string& textoConta) {
    return textoFilial.substr(0, 5) + Preenche(CodigoDoNoConta(textoConta), 10);
}

std::string CodigoDoNoConta(const std::string& textoConta) {
    // With no blank in the text, find gives npos and the whole text is the code.
    return textoConta.substr(0, textoConta.find(' '));
}

std::vector<uint16_t> MesesDoPeriodo(uint16_t inicio, uint16_t fim) {
    std::vector<uint16_t> meses;
    if (inicio == 0 || fim == 0) {
        return meses;
    }
    uint16_t dia = 0;
    DecodificaData(inicio, &dia, nullptr, nullptr);
    uint16_t mes = MesAnoDaData(inicio);
    // A month counts only when its first day is in the period, so a start after day 1 begins with
    // the following month.
    if (dia != 1) {
        ++mes;
    }
    // The loop stops at the first month whose first day falls after fim, or when DataDoMesAno
    // gives 0. Inserting at the front puts the latest month first.
    for (; !DataAntes(fim, DataDoMesAno(1, mes)) && DataDoMesAno(1, mes) != 0; ++mes) {
        meses.insert(meses.begin(), mes);
    }
    return meses;
}

std::string TextoNoMes(uint16_t mesAno) {
    uint16_t mes = 0, ano = 0;
    DecodificaMesAno(mesAno, &mes, &ano);
    char texto[16];
    // Two-digit years are used only from 1969 to 2068; outside that range all four digits are
    // shown.
    if (ano >= 1969 && ano <= 2068) {
        std::snprintf(texto, sizeof texto, "%02u/%02u", unsigned(mes), unsigned(ano % 100));
    } else {
        std::snprintf(texto, sizeof texto, "%02u/%04u", unsigned(mes), unsigned(ano));
    }
    return texto;
}
