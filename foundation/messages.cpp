/*
 * Looks up numbered texts in the suite's per-module message files and shows them.
 * BuscaTextoMensagem picks the file from the system's module name and opens either the installed
 * file or the copy compiled into the program. It scans the file line by line with NumeroDaLinha,
 * cuts the text with TextoDaLinha, and converts the text from Windows-1252. MostraMensagem adds
 * the unknown-error fallback and the OS error's text before handing everything to MostraCaixa.
 */
#include "foundation/messages.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "foundation/mensagens_embutidas.h"
#include "foundation/paths.h"
#include "foundation/presenter.h"
#include "foundation/systems_table.h"
#include "foundation/text.h"

namespace {

// The message file compiled into the program.
constexpr std::string_view kArquivoMensagensDoModulo = "TQCLMens.txt";

// The number in the first eight columns: blanks, an optional sign, digits; 0 when none.
long NumeroDaLinha(std::string_view linha) {
    // Only the first eight columns count, so at most eight digits accumulate and a long cannot
    // overflow; "   42   Texto" gives 42 and a line without digits gives 0.
    linha = linha.substr(0, std::min<size_t>(linha.size(), 8));
    size_t i = 0;
    while (i < linha.size() && (linha[i] == ' ' || linha[i] == '\t')) {
        ++i;
    }
    bool negativo = false;
    if (i < linha.size() && (linha[i] == '+' || linha[i] == '-')) {
        negativo = linha[i] == '-';
        ++i;
    }
    long valor = 0;
    for (; i < linha.size() && linha[i] >= '0' && linha[i] <= '9'; ++i) {
        valor = valor * 10 + (linha[i] - '0');
    }
    return negativo ? -valor : valor;
}

// The text starts at column nine; a line of eight characters or fewer has none.
std::string TextoDaLinha(std::string_view linha) {
    std::string texto;
    if (linha.size() > 8) {
        linha.remove_prefix(8);
        for (size_t i = 0; i < linha.size(); ++i) {
            // A backslash followed by n becomes a real line break; any other backslash is kept.
            if (linha[i] == '\\' && i + 1 < linha.size() && linha[i + 1] == 'n') {
                texto += '\n';
                ++i;
            } else {
                texto += linha[i];
            }
        }
    }
    // fgets keeps the newline, and CRLF files leave a carriage return before it; both are removed,
    // in that order.
    if (!texto.empty() && texto.back() == '\n') {
        texto.pop_back();
    }
    if (!texto.empty() && texto.back() == '\r') {
        texto.pop_back();
    }
    return texto;
}

}  // namespace

std::string TextoErroDesconhecido(uint32_t codigo) {
    return "Erro desconhecido encontrado. Código (" + std::to_string(static_cast<int>(codigo)) +
           ")";
}

std::string SufixoErroSO(uint32_t erroSO) {
    if (erroSO == 0) {
        return {};
    }
    const std::string texto = CDEVuzeagem::TextoErroSO(erroSO);
    if (texto.empty()) {
        return {};
    }
    return "\nErro do SO: " + std::to_string(static_cast<int>(erroSO)) + " - " + texto;
}

std::string CDEVuzeagem::BuscaTextoMensagem(uint32_t codigo, uint32_t sistema) {
    std::string pasta;
    // A zero result from CaminhoMensagens is taken to mean the messages folder exists and pasta
    // holds it.
    const bool instalada = CaminhoMensagens(pasta) == 0;
    const std::string nome = std::string("TQ") + Sistema(sistema).modulo + "Mens.txt";
    const std::string caminho = JuntaCaminho(pasta, nome);
    FILE* arquivo = nullptr;
    // The built-in copy serves only the module whose file name matches kArquivoMensagensDoModulo;
    // other modules still try the path built from pasta.
    if (!instalada && nome == kArquivoMensagensDoModulo) {
        // A machine without an installation (an office's desktop) reads the module's own copy.
        const std::string_view bytes = ArquivoMensagensEmbutido();
        // fmemopen takes a non-const pointer, but the stream is opened read-only.
        arquivo = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    } else {
        arquivo = std::fopen(caminho.c_str(), "r");
    }
    if (!arquivo) {
        MostraCaixa("Não foi possível abrir o arquivo texto de Mensagens " + caminho +
                        ". Caso o caminho esteja correto, atualize o arquivo.",
                    "Erro", 0x30);
        return {};
    }
    char buffer[1024];
    std::string texto;
    // Lines are read in pieces of at most 1023 characters; a longer line goes on as the next.
    while (std::fgets(buffer, sizeof buffer, arquivo)) {
        const std::string_view linha(buffer, std::strlen(buffer));
        if (NumeroDaLinha(linha) == static_cast<long>(codigo)) {
            texto = TextoDaLinha(linha);
            break;
        }
    }
    std::fclose(arquivo);
    // Conversion runs once on the chosen line; an empty result means no line had that number.
    return Cp1252ParaUtf8(texto);
}

void CDEVuzeagem::MostraMensagem(uint32_t codigo, uint32_t sistema, uint32_t erroSO,
                                 uint32_t estilo) {
    std::string texto = BuscaTextoMensagem(codigo, sistema);
    if (texto.empty()) {
        texto = TextoErroDesconhecido(codigo);
    }
    if (erroSO != 0) {
        // Unlike SufixoErroSO, this adds the suffix whenever erroSO is nonzero, even when
        // TextoErroSO returns empty.
        texto += "\nErro do SO: " + std::to_string(static_cast<int>(erroSO)) + " - " +
                 TextoErroSO(erroSO);
    }
    MostraCaixa(texto, Sistema(sistema).produto, estilo);
}

std::string CDEVuzeagem::TextoErroSO(uint32_t erroSO) {
    char buffer[256];
    // This form of strerror_r returns a pointer to either buffer or a static string; unknown
    // numbers come back as "Unknown error ...", which is treated as no text.
    const char* texto = strerror_r(static_cast<int>(erroSO), buffer, sizeof buffer);
    if (!texto || std::strncmp(texto, "Unknown error", 13) == 0) {
        return {};
    }
    return std::string(texto).substr(0, 255);
}
