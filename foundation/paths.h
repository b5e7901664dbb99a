// Installation folders and company data folders, read from the machine hive on every call.
//
// Installation folders are values of "SOFTWARE\VO Zerovire\"; each company has the key
// "SOFTWARE\VO Zerovire\Empresas\<name>" whose values "CL", "CN" and "DF" name the data folders of
// this module, of accounting and of the shared financial data. Folders come back ending in "/".
#pragma once

#include <string>
#include <string_view>

// The code for a registry key or value that cannot be read.
inline constexpr int kErroRegistro = 16217;

// The installation folder of that value name, ending in "/"; empty when missing.
std::string CaminhoInstalacao(std::string_view valor);

// 0 and the folder ending in "/", or 16217 when the key or value cannot be read.
int CaminhoMensagens(std::string& pasta);
int CaminhoRelatorios(std::string& pasta);
int CaminhoAjuda(std::string& pasta);
int CaminhoCadastros(std::string& pasta);
int CaminhoImagens(std::string& pasta);

// The company's folder for a module code ("CL", "CN", "DF"), ending in "/"; false when the company
// key or the value cannot be read.
bool CaminhoEmpresa(std::string_view valor, std::string_view empresa, std::string& pasta);

// folder + name with exactly one "/" between them; the other side alone when one is empty.
std::string JuntaCaminho(std::string_view pasta, std::string_view nome);

// The text with a final "/" added when it is not empty and does not end in one.
std::string ComBarraFinal(std::string texto);
