// Numbered messages of the suite's message files ("TQ<module>Mens.txt" in the "Mensagens" folder).
//
// A line holds the number in its first eight columns and the text from the ninth on, in
// Windows-1252, with "\n" (backslash, n) for a line break. Texts come back in UTF-8.
#pragma once

#include <cstdint>
#include <string>

class CDEVuzeagem {
  public:
    virtual ~CDEVuzeagem() = default;

    // The text of the first line with that number in the system's message file; empty when there
    // is none. A file that cannot be opened is reported in a message box of its own. A machine
    // without an installation (no messages folder) reads the module's copy built into the program.
    static std::string BuscaTextoMensagem(uint32_t codigo, uint32_t sistema);
    // Shows the message (or the unknown-error text) in a box without owner, with the OS error's
    // text appended when it is not 0.
    static void MostraMensagem(uint32_t codigo, uint32_t sistema, uint32_t erroSO, uint32_t estilo);
    // The operating system's text for an error number; empty when it has none.
    static std::string TextoErroSO(uint32_t erroSO);
};

// "Erro desconhecido encontrado. Código (n)".
std::string TextoErroDesconhecido(uint32_t codigo);
// "\nErro do SO: n - text" for a nonzero OS error with a text; empty otherwise.
std::string SufixoErroSO(uint32_t erroSO);
