// The foundation's exception: a message number or a text, the raising system's position in
// TABELA_SISTEMAS and an operating-system error code. It is thrown by value and caught by
// reference; business objects catch it at their boundary and return an HRESULT instead.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class CTQException : public std::exception {
  public:
    CTQException(uint32_t codigo, uint32_t sistema, uint32_t erroSO);
    CTQException(std::string texto, uint32_t sistema, uint32_t erroSO);

    // The text; looked up in the system's message file (once) when raised with a number.
    const std::string& GetMensagem() const;
    // Copies at most size - 1 bytes of the text and a terminating zero, zero-filling the rest;
    // true when the text is not empty.
    bool GetErrorMessage(char* buffer, unsigned tamanho, unsigned* contextoAjuda = nullptr) const;
    // Shows the text (or the unknown-error text) with the OS error's text, adding the exclamation
    // icon when the style names none; returns the answer.
    int ReportError(uint32_t estilo = 0, uint32_t idMensagem = 0) const;

    uint32_t Codigo() const { return codigo_; }
    uint32_t SistemaOrigem() const { return sistema_; }
    uint32_t GetErroSO() const { return erroSO_; }

    const char* what() const noexcept override;

  private:
    uint32_t codigo_;
    uint32_t sistema_;
    uint32_t erroSO_;
    mutable std::string mensagem_;
};
