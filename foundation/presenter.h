// Where messages meant for a person go: a message box in the desktop client, standard error
// elsewhere. Non-GUI code shows every message through the installed presenter.
#pragma once

#include <cstdint>
#include <string>

// Buttons (low four bits) and icons of a message box.
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x02;
inline constexpr uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_RETRYCANCEL = 0x05;
inline constexpr uint32_t MB_ICONHAND = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONASTERISK = 0x40;
inline constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class IApresentador {
  public:
    virtual ~IApresentador() = default;
    // Shows a UTF-8 text with its caption and returns the button chosen. `comDono`: the box
    // belongs to the program's main window (when it has one).
    virtual int Mostra(const std::string& texto, const std::string& titulo, uint32_t estilo,
                       bool comDono) = 0;
};

// Writes the caption and text to standard error and, with nobody to ask, gives the cautious
// answer: OK for a lone OK button, otherwise No, Cancel or Abort.
class ApresentadorErroPadrao : public IApresentador {
  public:
    int Mostra(const std::string& texto, const std::string& titulo, uint32_t estilo,
               bool comDono) override;
};

// The presenter in use; the standard-error one until another is installed. The caller keeps the
// installed object alive; nullptr restores the default.
IApresentador& Apresentador();
void DefineApresentador(IApresentador* apresentador);

inline int MostraCaixa(const std::string& texto, const std::string& titulo, uint32_t estilo,
                       bool comDono = false) {
    return Apresentador().Mostra(texto, titulo, estilo, comDono);
}
