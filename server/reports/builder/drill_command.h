// Drill-down commands: a column's command template filled for one value, and the link that
// carries it in the PDF.
#pragma once

#include <string>
#include <string_view>

// The link scheme the desktop client answers: "razuda-comando:" and the command percent-encoded.
inline constexpr std::string_view kEsquemaComando = "razuda-comando:";

// The template with %1 the company, %2 the user, %3 the session and %4 the value; "%%" is one
// "%", and any other "%" stays as it is. Each placeholder is replaced once, so a value that holds
// "%1" stays as it is.
std::string PreencheComando(std::string_view modelo, std::string_view empresa,
                            std::string_view usuario, std::string_view sessao,
                            std::string_view valor);

// kEsquemaComando followed by the command with every byte other than A-Z a-z 0-9 - . _ ~ written
// as %XX.
std::string LinkDoComando(std::string_view comando);
