// The client's profile in the current user's hive: sections under the application key
// "Software\VO Zerovire\Conciliação Bancária". A missing key or value reads as the default.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kChaveAplicacao = "Software\\VO Zerovire\\Conciliação Bancária";

class PerfilAplicacao {
  public:
    static int LeInteiro(const std::string& secao, const std::string& nome, int padrao);
    static bool GravaInteiro(const std::string& secao, const std::string& nome, int valor);
    static std::string LeTexto(const std::string& secao, const std::string& nome,
                               const std::string& padrao = {});
    static bool GravaTexto(const std::string& secao, const std::string& nome,
                           const std::string& valor);
    // Empty when missing.
    static std::string LeBinario(const std::string& secao, const std::string& nome);
    static bool GravaBinario(const std::string& secao, const std::string& nome,
                             const std::string& bytes);
};
