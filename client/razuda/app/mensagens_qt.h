// Messages of the desktop client: the presenter that shows the system's message boxes as Qt
// message boxes over the main window, and the helpers the windows use to show numbered messages
// of the module and plain warnings. Every box goes through the installed presenter, so tests can
// answer them.
#pragma once

#include <QString>

#include <cstdint>

#include "foundation/presenter.h"

class QWidget;

// The caption of the client's message boxes.
inline constexpr const char* kTituloMensagens = "Conciliação Bancária";

class ApresentadorQt : public IApresentador {
  public:
    int Mostra(const std::string& texto, const std::string& titulo, uint32_t estilo,
               bool comDono) override;
};

// Message `numero` of the module's message file ("CL").
void MostraMensagemCL(uint32_t numero, uint32_t estilo = MB_ICONEXCLAMATION);
// A warning with an OK button; the caption defaults to the client's.
void MostraAviso(const QString& texto, const QString& titulo = QString());
