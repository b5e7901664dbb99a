// The module's message file as the build found it in share/mensagens: what new installations
// receive and what a machine without an installation reads (CDEVuzeagem).
#pragma once

#include <string_view>

// The bytes of TQCLMens.txt (Windows-1252).
std::string_view ArquivoMensagensEmbutido();
